/*
 * Drives a uniform scale from a sine of accumulated time.
 */
#include "game/view/ScaleProxy.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void ScaleProxy::Update() {
    timer += engine::Time::deltaTime() * Speed;
    // The sine's -1..1 becomes 0..1; at timer 0 the default limits give 1.0.
    const float s = MinScale + (MaxScale - MinScale) * (std::sin(timer) + 1) / 2;
    transform().SetLocalScale({s, s, s});
}
