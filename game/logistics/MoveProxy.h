#pragma once
// The motion of one vehicle, advanced by its view every frame:
//
//   spline move .. along a curve to a target percent, forward or backward;
//                  with `needTween` the vehicle first drives straight to its
//                  entry point (its own projection on the curve with
//                  autoStartPos, else the end it starts from); it ends exactly
//                  at the target, then calls back
//   agent move ... straight over the ground to a target, facing the way it
//                  drives, until within endReachDis (at least 0.2) on the
//                  ground plane, then calls back
//
// One move at a time: every start replaces the move before and its callback.
// The vehicle faces the way it travels (yaw only, the ground is level).
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Spline;
class Transform;
}  // namespace engine

enum class MoveType : int32_t { None = 0, Trans = 1, Spline = 2, AI = 3 };

class MoveProxy {
public:
    static constexpr float MIN_END_REACH = 0.2f;

    explicit MoveProxy(engine::Transform* trans) : m_trans(trans) {}

    // `percent` is the target on the curve (0 start, 1 end) whichever way it runs.
    void StartMoveBySpline(std::shared_ptr<const engine::Spline> spline, float speed, float percent,
                           std::function<void()> callback, bool needTween, bool isForward, bool autoStartPos);
    void StartMoveByAI(engine::Vector3 target, float speed, std::function<void()> callback,
                       float endReachDis);
    void ChangeSpeed(float _speed) { speed = _speed; }
    // Stops the move where it is and forgets its callback.
    void Clear();
    void m_Update(float dt);

    MoveType moveType = MoveType::None;
    bool isMoveing = false;
    float speed = 0;
    bool isForward = true;

private:
    // One step of at most `step` toward `target`; true on arrival.
    bool DriveTo(engine::Vector3 target, float step);
    void Arrive();

    engine::Transform* m_trans = nullptr;
    std::function<void()> moveEndCallback;
    std::shared_ptr<const engine::Spline> m_spline;
    bool m_approach = false;  // driving to the entry point
    float m_distance = 0;     // on the curve
    float m_target = 0;       // distance of the target
    engine::Vector3 m_aiTarget;
    float m_endReachDis = MIN_END_REACH;
};
