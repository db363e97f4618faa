/*
 * Gives the position of the top container in a stack standing on this point, starting from an
 * empty count whenever an object is attached.
 */
#include "game/logistics/ContainerPoint.h"

#include "engine/scene/GameObject.h"

void ContainerPoint::SetGO(engine::GameObject* obj) {
    ComponentItem::SetGO(obj);
    containerCount = 0;
}

engine::Vector3 ContainerPoint::GetPutPos() const {
    if (!ItemGO) return engine::Vector3::zero();
    // Count 1 adds no height; count 3 adds two STACK_HEIGHT.
    return ItemGO->transform().position() +
           engine::Vector3::up() * (STACK_HEIGHT * static_cast<float>(containerCount - 1));
}
