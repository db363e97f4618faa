#include "game/logistics/MoveProxy.h"

#include <algorithm>
#include <cmath>

#include "engine/motion/Spline.h"
#include "engine/scene/Transform.h"

namespace {
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void Face(engine::Transform* t, engine::Vector3 direction) {
    direction.y = 0;
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f) return;
    t->LookAt(t->position() + direction);
}
}  // namespace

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
    m_target = std::clamp(percent, 0.f, 1.f) * length;
    if (autoStartPos && needTween)
        m_distance = m_spline->Project(m_trans->position()).distance;
    else
        m_distance = isForward ? 0 : length;
    m_approach = needTween;
    if (!needTween) m_trans->SetPosition(m_spline->EvaluateAtDistance(m_distance));
    moveType = MoveType::Spline;
    isMoveing = true;
}

void MoveProxy::StartMoveByAI(engine::Vector3 target, float _speed, std::function<void()> callback,
                              float endReachDis) {
    Clear();
    if (!m_trans) return;
    speed = _speed;
    moveEndCallback = std::move(callback);
    m_aiTarget = target;
    m_endReachDis = std::max(endReachDis, MIN_END_REACH);
    moveType = MoveType::AI;
    isMoveing = true;
}

void MoveProxy::Clear() {
    moveType = MoveType::None;
    isMoveing = false;
    moveEndCallback = nullptr;
    m_spline.reset();
    m_approach = false;
}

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
    moveType = MoveType::None;
    isMoveing = false;
    m_spline.reset();
    // The callback may start the next move at once.
    std::function<void()> callback = std::move(moveEndCallback);
    moveEndCallback = nullptr;
    if (callback) callback();
}

void MoveProxy::m_Update(float dt) {
    if (!m_trans || !isMoveing) return;
    float step = std::max(speed, 0.f) * dt;
    if (moveType == MoveType::AI) {
        if (GroundDistance(m_trans->position(), m_aiTarget) < m_endReachDis) {
            Arrive();
            return;
        }
        engine::Vector3 target = m_aiTarget;
        // The last bit is driven to just inside the arrival circle.
        DriveTo(target, step);
        if (GroundDistance(m_trans->position(), m_aiTarget) < m_endReachDis) Arrive();
        return;
    }
    if (moveType != MoveType::Spline || !m_spline) return;
    if (m_approach) {
        const engine::Vector3 entry = m_spline->EvaluateAtDistance(m_distance);
        const float before = (entry - m_trans->position()).magnitude();
        if (!DriveTo(entry, step)) return;
        m_approach = false;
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
    if (m_distance == m_target) Arrive();
}
