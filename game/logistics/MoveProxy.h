#pragma once
// The motion of one vehicle, advanced by its view every frame:
//
//   spline move .. along a curve to a target percent, forward or backward;
//                  with `needTween` the vehicle first drives straight to its
//                  entry point (its own projection on the curve with
//                  autoStartPos, else the end it starts from); it ends exactly
//                  at the target, then calls back
//   agent move ... the object's navigation agent drives it over the ground
//                  graph to a target (the path is planned once, when the move
//                  starts, and again only when the graph or its cuts change),
//                  at the move's speed and turning speed, until within
//                  endReachDis (at least 0.2) on the ground plane; then the
//                  agent stops and the move calls back. Where the graph has no
//                  way there, the vehicle drives straight (logged once a move)
//   speed ramp ... DoChangeSpeed: linear from the current speed to a new one
//                  over a time, ticked before the move
//
// One move at a time: every start replaces the move before and its callback.
// The vehicle faces the way it travels (yaw only on curves over level ground).
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class NavAgent;
class Spline;
class Transform;
}  // namespace engine

enum class MoveType : int32_t { None = 0, Trans = 1, Spline = 2, AI = 3 };

class MoveProxy {
public:
    static constexpr float MIN_END_REACH = 0.2f;

    // Finds the navigation agent on the object, adding one when it has none.
    explicit MoveProxy(engine::Transform* trans);

    // `percent` is the target on the curve (0 start, 1 end) whichever way it runs.
    void StartMoveBySpline(std::shared_ptr<const engine::Spline> spline, float speed, float percent,
                           std::function<void()> callback, bool needTween, bool isForward, bool autoStartPos);
    // The agent's turning speed <- angleSpeed (degrees per second), its own
    // end distance <- endReachDis; arrival is checked at max(endReachDis, 0.2).
    void StartMoveByAI(engine::Vector3 target, float speed, float angleSpeed, std::function<void()> callback,
                       float endReachDis);
    // Speed now: the curve's step and the agent's top speed.
    void ChangeSpeed(float _speed);
    // A linear ramp to `_speed` over `changeTime` seconds (at once when not positive).
    void DoChangeSpeed(float _speed, float changeTime);
    // Stops a ramp where it is.
    void KillSpeedChange() { isSpeedChanging = false; }
    void ChangeAIAngleSpeed(float angleSpeed);
    // Agent running, or stopped with its destination forgotten.
    void SetAIActive(bool active);
    void StopAIMove();
    // Stops the move where it is and forgets its callback; stops a ramp and the agent.
    void Clear();
    void m_Update(float dt);

    engine::NavAgent* Agent() const { return m_agent; }
    // The curve of the spline move under way, if any.
    const engine::Spline* CurrentSpline() const { return m_spline.get(); }

    MoveType moveType = MoveType::None;
    bool isMoveing = false;
    float speed = 0;
    bool isForward = true;
    bool isSpeedChanging = false;

private:
    // One step of at most `step` toward `target`; true on arrival.
    bool DriveTo(engine::Vector3 target, float step);
    void Arrive();
    void SpeedUpdate(float dt);

    engine::Transform* m_trans = nullptr;
    engine::NavAgent* m_agent = nullptr;
    std::function<void()> moveEndCallback;
    std::shared_ptr<const engine::Spline> m_spline;
    bool m_approach = false;  // driving to the entry point
    float m_distance = 0;     // on the curve
    float m_target = 0;       // distance of the target
    engine::Vector3 m_aiTarget;
    float m_endReachDis = MIN_END_REACH;
    bool m_straight = false;  // no way on the graph: straight over the ground
    float speedChangeRate = 0, speedChangeTime = 0, startSpeed = 0, targetSpeed = 0;
};
