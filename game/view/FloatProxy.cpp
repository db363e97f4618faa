/*
 * Swings an object's local height around the value Start read, keeping the x and z it finds each
 * frame.
 */
#include "game/view/FloatProxy.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void FloatProxy::Start() {
    start_y = transform().localPosition().y;
}

void FloatProxy::Update() {
    timer += engine::Time::deltaTime() * FloatSpeed;
    engine::Vector3 p = transform().localPosition();
    p.y = start_y + FloatMul * std::sin(timer);
    transform().SetLocalPosition(p);
}
