/*
 * Moves a transform along a spline or to a point on the ground and calls back on arrival. The two
 * Start methods replace any move in progress, whose callback is dropped uncalled, and m_Update
 * carries the new one on each frame. A nav agent with a path drives itself and only its arrival is
 * watched; without one the transform is driven straight by DriveTo. Arrive ends a finished move,
 * and its callback may start the next.
 */
#include "game/logistics/MoveProxy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
// Leaves height out, so a target above or below the vehicle still counts as reached.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void Face(engine::Transform* t, engine::Vector3 direction) {
    direction.y = 0;
    // A direction this short or purely vertical gives no heading, so the present one is kept.
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f) return;
    t->LookAt(t->position() + direction);
}
}  // namespace

MoveProxy::MoveProxy(engine::Transform* trans) : m_trans(trans) {
    if (m_trans && m_trans->gameObject())
        m_agent = m_trans->gameObject()->GetOrAddComponent<engine::NavAgent>();
}

void MoveProxy::StartMoveBySpline(std::shared_ptr<const engine::Spline> spline, float _speed, float percent,
                                  std::function<void()> callback, bool needTween, bool _isForward,
                                  bool autoStartPos) {
    Clear();
    if (!spline || spline->empty() || !m_trans) return;
    m_spline = std::move(spline);
    speed = _speed;
    isForward = _isForward;
    moveEndCallback = std::move(callback);
    const float length = m_spline->length();
    // The percent is a place on the path, not a share of the way left: 0.8 of a path of 50 ends at
    // 40, whichever end the move starts from.
    m_target = std::clamp(percent, 0.f, 1.f) * length;
    // Entering at the nearest point needs the approach drive. Without needTween the transform is
    // set on the path at the starting end, whatever autoStartPos says.
    if (autoStartPos && needTween)
        m_distance = m_spline->Project(m_trans->position()).distance;
    else
        m_distance = isForward ? 0 : length;
    m_approach = needTween;
    if (!needTween) m_trans->SetPosition(m_spline->EvaluateAtDistance(m_distance));
    moveType = MoveType::Spline;
    isMoveing = true;
}

void MoveProxy::StartMoveByAI(engine::Vector3 target, float _speed, float angleSpeed,
                              std::function<void()> callback, float endReachDis) {
    Clear();
    if (!m_trans) return;
    speed = _speed;
    moveEndCallback = std::move(callback);
    m_aiTarget = target;
    // The arrival test in m_Update is a strict "less than", which a distance of 0 could never
    // meet, so the value has a lower bound here; the agent gets it as passed.
    m_endReachDis = std::max(endReachDis, MIN_END_REACH);
    moveType = MoveType::AI;
    isMoveing = true;
    m_straight = !m_agent;
    if (!m_agent) return;
    m_agent->turningSpeed = angleSpeed;
    m_agent->endReachedDistance = endReachDis;
    m_agent->speed = speed;
    // Switched on before the destination is set, since an earlier SetAIActive(false) may have left
    // the agent disabled.
    SetAIActive(true);
    m_agent->SetDestination(target);
    // Asked right after SetDestination, so this relies on the path being found within that call.
    if (!m_agent->hasPath()) {
        engine::Log::Warning("MoveProxy: no way on the ground graph to (" + std::to_string(target.x) + ", " +
                             std::to_string(target.z) + "), driving straight");
        m_agent->ResetPath();
        m_straight = true;
    }
}

void MoveProxy::ChangeSpeed(float _speed) {
    speed = _speed;
    if (m_agent) m_agent->speed = speed;
}

void MoveProxy::DoChangeSpeed(float _speed, float changeTime) {
    // Applied at once, which also keeps SpeedUpdate from dividing by zero.
    if (changeTime <= 0) {
        isSpeedChanging = false;
        ChangeSpeed(_speed);
        return;
    }
    // Starts from the present speed, so a change made during another one goes on without a jump.
    startSpeed = speed;
    targetSpeed = _speed;
    speedChangeTime = changeTime;
    speedChangeRate = 0;
    isSpeedChanging = true;
}

void MoveProxy::SpeedUpdate(float dt) {
    if (!isSpeedChanging) return;
    speedChangeRate += dt / speedChangeTime;
    if (speedChangeRate >= 1) {
        isSpeedChanging = false;
        ChangeSpeed(targetSpeed);
        return;
    }
    // From 10 to 20 over 2 s, the rate after 0.5 s is 0.25 and the speed 12.5. The last step sets
    // the target speed itself, free of rounding.
    ChangeSpeed(startSpeed + std::clamp(speedChangeRate, 0.f, 1.f) * (targetSpeed - startSpeed));
}

void MoveProxy::ChangeAIAngleSpeed(float angleSpeed) {
    if (m_agent) m_agent->turningSpeed = angleSpeed;
}

void MoveProxy::SetAIActive(bool active) {
    if (!m_agent) return;
    m_agent->isStopped = !active;
    m_agent->SetEnabled(active);
    if (!active) {
        const float inf = std::numeric_limits<float>::infinity();
        m_agent->SetDestination(engine::Vector3(inf, inf, inf));
    }
}

void MoveProxy::StopAIMove() {
    if (m_agent) m_agent->ResetPath();
}

void MoveProxy::Clear() {
    moveType = MoveType::None;
    isMoveing = false;
    // A running speed change ends with the move, so it cannot overwrite the speed the next move
    // sets.
    isSpeedChanging = false;
    moveEndCallback = nullptr;
    m_spline.reset();
    m_approach = false;
    m_straight = false;
    StopAIMove();
}

// Takes one straight step and returns true once the target is reached. A target within the step is
// landed on exactly, not overshot; otherwise, with a step of 0.4 and a distance of 1, 0.4 of the
// way is covered. The tiny distance check also prevents a division by zero when the step is 0.
bool MoveProxy::DriveTo(engine::Vector3 target, float step) {
    const engine::Vector3 pos = m_trans->position();
    const engine::Vector3 delta = target - pos;
    const float dist = delta.magnitude();
    if (dist <= step || dist < 1e-5f) {
        if (dist > 1e-5f) Face(m_trans, delta);
        m_trans->SetPosition(target);
        return true;
    }
    Face(m_trans, delta);
    m_trans->SetPosition(pos + delta * (step / dist));
    return false;
}

void MoveProxy::Arrive() {
    if (moveType == MoveType::AI) StopAIMove();
    // All state of the finished move is reset before the callback runs; done afterwards, it would
    // wipe out a move started by the callback.
    moveType = MoveType::None;
    isMoveing = false;
    m_spline.reset();
    // The callback may start the next move at once.
    std::function<void()> callback = std::move(moveEndCallback);
    moveEndCallback = nullptr;
    if (callback) callback();
}

void MoveProxy::m_Update(float dt) {
    SpeedUpdate(dt);
    if (!m_trans || !isMoveing) return;
    // A negative speed counts as 0, so the vehicle stands still rather than backing up.
    float step = std::max(speed, 0.f) * dt;
    if (moveType == MoveType::AI) {
        // The agent drives in the engine's update; here only its arrival is seen.
        if (GroundDistance(m_trans->position(), m_aiTarget) < m_endReachDis ||
            (!m_straight && m_agent && m_agent->hasArrived())) {
            Arrive();
            return;
        }
        if (!m_straight) return;
        DriveTo(m_aiTarget, step);
        if (GroundDistance(m_trans->position(), m_aiTarget) < m_endReachDis) Arrive();
        return;
    }
    if (moveType != MoveType::Spline || !m_spline) return;
    if (m_approach) {
        const engine::Vector3 entry = m_spline->EvaluateAtDistance(m_distance);
        const float before = (entry - m_trans->position()).magnitude();
        if (!DriveTo(entry, step)) return;
        m_approach = false;
        // What the approach used up is taken off the step: with a step of 1 and the entry 0.4
        // away, 0.6 is left for the path in the same frame.
        step = std::max(0.f, step - before);
    }
    // Already at or past the target in the direction of travel: straight to it.
    const bool passed = isForward ? m_distance >= m_target : m_distance <= m_target;
    if (passed) {
        if (DriveTo(m_spline->EvaluateAtDistance(m_target), step)) Arrive();
        return;
    }
    const float next =
        isForward ? std::min(m_distance + step, m_target) : std::max(m_distance - step, m_target);
    m_distance = next;
    const engine::Vector3 pos = m_spline->EvaluateAtDistance(m_distance);
    Face(m_trans, pos - m_trans->position());
    m_trans->SetPosition(pos);
    // The exact comparison works because next is limited to m_target itself: from 39.5 with a step
    // of 1 and a target of 40, it becomes exactly 40.
    if (m_distance == m_target) Arrive();
}
