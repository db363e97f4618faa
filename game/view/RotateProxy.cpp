/*
 * Multiplies the speed by the frame time, keeping the turn rate independent of the frame rate.
 */
#include "game/view/RotateProxy.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void RotateProxy::Update() {
    transform().Rotate(speed * engine::Time::deltaTime());
}
