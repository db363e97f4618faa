/*
 * Keeps a time-ordered list of world positions and turns it into camera-facing triangles. Enabling
 * empties the list and joins the scene's renderables; disabling leaves them. LateUpdate refreshes
 * m_now, drops old points and then may add one, while AppendRibbon only reads that state, so ages
 * in the ribbon are as of the last LateUpdate.
 */
#include "engine/scene/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void TrailRenderer::OnEnable() {
    m_points.clear();
    m_now = Time::time();
    gameObject()->scene()->renderables().Join(this);
}

void TrailRenderer::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

void TrailRenderer::LateUpdate() {
    m_now = Time::time();
    // Points are in time order, so the first one still young enough ends the expired prefix; if
    // none is, the whole list goes.
    const auto expired = std::find_if(m_points.begin(), m_points.end(),
                                      [&](const Point& p) { return m_now - p.time <= time; });
    m_points.erase(m_points.begin(), expired);
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (m_points.empty() || Vector3::Distance(m_points.back().position, here) >= minVertexDistance)
        m_points.push_back({here, m_now});
}

void TrailRenderer::AppendRibbon(Vector3 eye, std::vector<Vertex>& out) const {
    // The recorded points, then the object where it is now unless it is on the last one.
    std::vector<Point> line(m_points);
    const Vector3 head = transform().position();
    if (line.empty() || (line.back().position - head).sqrMagnitude() > 1e-12f) line.push_back({head, m_now});
    if (line.size() < 2) return;
    const size_t n = line.size();
    std::vector<Vertex> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = line[i].position;
        const Vector3 along = line[std::min(i + 1, n - 1)].position - line[i > 0 ? i - 1 : 0].position;
        // Seen end-on, the cross product is zero and gives no width direction, so world up stands
        // in for the view direction.
        Vector3 side = Vector3::Cross(along, eye - p).normalized();
        if (side == Vector3::zero()) side = Vector3::Cross(along, Vector3::up()).normalized();
        // With time 0.5, a point 0.25 s old has age 0.5, halfway between the start and end values.
        const float age = time > 0 ? Mathf::Clamp01(static_cast<float>((m_now - line[i].time) / time)) : 1.0f;
        const float half = Mathf::Lerp(startWidth, endWidth, age) * 0.5f;
        const Color c = Color::Lerp(startColor, endColor, age);
        left[i] = {p - side * half, c};
        right[i] = {p + side * half, c};
    }
    out.reserve(out.size() + (n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i)
        out.insert(out.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
}

}  // namespace engine
