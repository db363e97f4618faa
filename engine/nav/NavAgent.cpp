#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

float GroundDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavAgent::SetDestination(Vector3 destination) {
    if (!Finite(destination)) {
        ResetPath();
        return;
    }
    m_destination = destination;
    m_hasDestination = true;
    Plan();
}

void NavAgent::ResetPath() {
    m_hasDestination = false;
    m_arrived = false;
    m_path.clear();
    m_next = 0;
}

std::vector<Vector3> NavAgent::remainingPath() const {
    return {m_path.begin() + static_cast<std::ptrdiff_t>(std::min(m_next, m_path.size())), m_path.end()};
}

void NavAgent::Plan() {
    const Navigation& navigation = Navigation::Current();
    m_plannedOn = navigation.version();
    m_path = navigation.FindPath(transform().position(), m_destination);
    m_next = 0;
    m_arrived = GroundDistance(transform().position(), m_destination) <= endReachedDistance;
}

void NavAgent::Update() {
    if (!m_hasDestination) return;
    if (m_plannedOn != Navigation::Current().version()) Plan();
    if (m_arrived || isStopped || m_path.empty()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;

    Transform& t = transform();
    Vector3 position = t.position();
    // Points passed count as reached; the destination only within the end distance.
    while (m_next + 1 < m_path.size() && GroundDistance(position, m_path[m_next]) <= nextWaypointDistance)
        ++m_next;
    const Vector3 target = m_path[m_next];
    const bool last = m_next + 1 == m_path.size();
    const float distance = GroundDistance(position, target);

    // Turn towards the target by at most the turning rate.
    const Vector3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    const float wanted = std::atan2(target.x - position.x, target.z - position.z) * Mathf::Rad2Deg;
    const float turnRate = std::max(turningSpeed, 0.0f);
    const float gap = Mathf::DeltaAngle(yaw, wanted);
    const float turn = Mathf::Clamp(gap, -turnRate * dt, turnRate * dt);
    const float heading = yaw + turn;
    const float left = std::fabs(gap - turn) * Mathf::Deg2Rad;  // still to turn after this frame

    // Only as fast as lets the turn reach the target: the circle through the
    // target tangent to the heading has radius d / (2 sin a); one behind the
    // agent needs a circle no wider than the distance.
    float v = std::max(speed, 0.0f);
    const float omega = turnRate * Mathf::Deg2Rad;
    if (omega > 0 && left > 1e-4f) {
        const float s = left >= Mathf::PI / 2 ? 1.0f : std::sin(left);
        v = std::min(v, omega * distance / (2 * s));
    }
    float step = v * dt;
    if (last && left <= 1e-4f) step = std::min(step, distance);  // stop on the destination, not past it

    const Vector3 dir{std::sin(heading * Mathf::Deg2Rad), 0, std::cos(heading * Mathf::Deg2Rad)};
    position += dir * step;
    if (distance > 0) position.y += (target.y - position.y) * std::min(1.0f, step / distance);
    t.SetPositionAndRotation(position, Quaternion::FromEuler(0, heading, 0));
    if (GroundDistance(position, m_destination) <= endReachedDistance) m_arrived = true;
}

}  // namespace engine
