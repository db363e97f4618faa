/*
 * Advances a stored distance along a shared curve and writes the resulting pose to the object's
 * transform. The setters and Update both store the distance first and then place the object from
 * it. Update reports an end as its last step, so the callback sees the follower already moved and
 * may safely give it a new curve or distance.
 */
#include "engine/motion/SplineFollower.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SplineFollower::SetSpline(std::shared_ptr<const Spline> spline, float distance) {
    // The curve goes in first because SetDistance wraps against it; a null curve gives distance 0
    // and moves nothing.
    m_spline = std::move(spline);
    SetDistance(distance);
}

float SplineFollower::percent() const {
    return m_spline && m_spline->length() > 0 ? m_distance / m_spline->length() : 0.0f;
}

void SplineFollower::SetDistance(float distance) {
    m_distance = m_spline ? m_spline->Wrap(distance) : 0.0f;
    // Forgetting the end lets the next arrival be reported, even at the same end.
    m_end = End::None;
    Place();
}

void SplineFollower::SetPercent(float percent) {
    SetDistance(m_spline ? Mathf::Clamp01(percent) * m_spline->length() : 0.0f);
}

void SplineFollower::Update() {
    if (!m_spline || speed == 0) return;
    const float length = m_spline->length();
    if (length <= 0) return;
    float d = m_distance + speed * Time::deltaTime();
    // Forward it reaches the finish at the length; backward the start at 0,
    // which a looping follower passes only once it goes below.
    End reached = End::None;
    if (d >= length)
        reached = End::Finish;
    else if (d < 0 || (d == 0 && endMode == EndMode::Clamp))
        reached = End::Start;
    // With length 10, a forward step to 10.5 becomes 0.5 when looping and 10 when clamped.
    if (reached != End::None)
        d = endMode == EndMode::Loop ? Mathf::Repeat(d, length) : Mathf::Clamp(d, 0.0f, length);
    m_distance = d;
    // Set before Place, which multiplies the tangent by it to face backward travel.
    m_lastDirection = speed > 0 ? 1.0f : -1.0f;
    Place();
    // A clamped follower standing at its end reports it once, not every frame.
    if (reached == End::None || (endMode == EndMode::Clamp && reached == m_end)) {
        if (reached == End::None) m_end = End::None;
        return;
    }
    Reach(reached);
}

void SplineFollower::Reach(End end) {
    m_end = end;
    if (onReachedEnd) {
        auto callback = onReachedEnd;  // it may replace itself
        callback(end);
    }
}

void SplineFollower::Place() {
    if (!m_spline || m_spline->empty() || !gameObject()) return;
    const Vector3 p = m_spline->EvaluateAtDistance(m_distance);
    // Without a segment there is no direction to face, so the rotation is left as it is.
    if (!faceTravel || m_spline->segmentCount() == 0) {
        transform().SetPosition(p);
        return;
    }
    const Vector3 dir = m_spline->TangentAtDistance(m_distance) * m_lastDirection;
    transform().SetPositionAndRotation(p, Quaternion::LookRotation(dir));
}

}  // namespace engine
