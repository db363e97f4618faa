/*
 * Moves a pooled container along a straight line from where it stood to an end point that is read
 * again each frame. FlyToCrane and ToPutPoint start a flight, and the owner must then call
 * m_Update every frame until State returns to None.
 */
#include "game/logistics/Container.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/logistics/ContainerPoint.h"

void Container::ClearData() {
    ComponentItem::ClearData();
    State = ContainerState::None;
    putPoint = nullptr;
    toCranePoint = nullptr;
    callback = nullptr;
    rate = 0;
}

void Container::SetLevel(int level) {
    m_level = level;
    if (!ItemGO) return;
    engine::Transform& t = ItemGO->transform();
    // Level 3 shows child 2; a level outside 1 to childCount hides them all.
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(i == level - 1);
}

void Container::Begin() {
    startPos = ItemGO ? ItemGO->transform().position() : engine::Vector3::zero();
    rate = 0;
}

void Container::FlyToCrane(std::function<void()> _callback, engine::Transform* targetPoint) {
    Begin();
    callback = std::move(_callback);
    toCranePoint = targetPoint;
    State = ContainerState::ToCrane;
}

void Container::ToPutPoint(ContainerPoint* _putPoint) {
    Begin();
    putPoint = _putPoint;
    State = ContainerState::ToShip;
}

void Container::m_Update(float speedMul) {
    if (State != ContainerState::ToCrane && State != ContainerState::ToShip) return;
    // rate is the share of the path covered, so a flight takes the same time over any distance:
    // about 0.2 seconds at speed 5 and speedMul 1.
    rate += engine::Time::deltaTime() * speed * speedMul;
    // The end is read again every frame: the crane's box swings, the ship sails.
    if (State == ContainerState::ToCrane)
        endPos = toCranePoint ? toCranePoint->position() : endPos;
    else if (putPoint)
        endPos = putPoint->GetPutPos();
    if (rate >= 1) rate = 1;
    if (ItemGO) ItemGO->transform().SetPosition(engine::Vector3::Lerp(startPos, endPos, rate));
    if (rate < 1) return;
    const bool toCrane = State == ContainerState::ToCrane;
    // Reset before the callback, which may start a new flight whose state must not be overwritten.
    State = ContainerState::None;
    if (toCrane && callback) {
        // The callback may return this container to its pool.
        std::function<void()> done = std::move(callback);
        // ClearData empties this member, which would destroy the function while it runs; hence the
        // local copy.
        callback = nullptr;
        done();
    }
}
