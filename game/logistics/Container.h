#pragma once
// Container: one pooled box of the port (a "Container/container" object whose
// ten children are the looks, one per floor position). Its frame-driven
// flights are advanced by their owner, never by tweens: the crane moves the
// container it reaches for, the ship the containers it is loading.
//
//   SetLevel ...... look k shows child k - 1 only
//   FlyToCrane .... from the floor's stack to the crane's box, then a callback
//   ToPutPoint .... from the crane's box into a ship slot (following the ship)
//   m_Update(m) ... one step of the current flight at speed x m
#include <functional>

#include "engine/core/Math.h"
#include "game/core/ComponentItem.h"

namespace engine {
class Transform;
}

class ContainerPoint;

enum class ContainerState : int32_t {
    None = 0,
    OnForklift = 1,
    ToTruck = 2,
    OnTruck = 3,
    ToShip = 4,
    ToCrane = 5,
    ToCranePoint = 6,
};

class Container : public ComponentItem {
public:
    static constexpr const char* PATH = "Container";
    static constexpr const char* NAME = "container";

    ContainerPoint* putPoint = nullptr;
    float speed = 5;
    ContainerState State = ContainerState::None;
    engine::Vector3 startPos;
    engine::Vector3 endPos;
    float rate = 0;
    std::function<void()> callback;
    engine::Transform* toCranePoint = nullptr;

    void ClearData() override;

    void SetLevel(int level);
    int Level() const { return m_level; }
    void FlyToCrane(std::function<void()> _callback, engine::Transform* targetPoint);
    void ToPutPoint(ContainerPoint* _putPoint);
    void m_Update(float speedMul);

private:
    void Begin();
    int m_level = 1;
};
