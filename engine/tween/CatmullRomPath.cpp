/*
 * Samples the spline once at construction into a table of cumulative distances, then answers
 * queries from it. Evaluate turns a length fraction into a distance, finds the samples around it,
 * and hands the matching segment and parameter to SegmentPoint. Points and table never change
 * separately, so they stay in step.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : m_points(std::move(points)), m_resolution(std::max(1, resolution)) {
    if (m_points.size() < 2) return;
    const size_t segments = m_points.size() - 1;
    // Three points at resolution 10 give 2 * 10 + 1 = 21 entries, the first being 0.
    m_distances.reserve(segments * m_resolution + 1);
    m_distances.push_back(0);
    Vector3 prev = m_points.front();
    for (size_t s = 0; s < segments; ++s)
        for (int i = 1; i <= m_resolution; ++i) {
            const Vector3 p = SegmentPoint(s, static_cast<float>(i) / m_resolution);
            m_length += Vector3::Distance(prev, p);
            m_distances.push_back(m_length);
            prev = p;
        }
}

Vector3 CatmullRomPath::SegmentPoint(size_t s, float t) const {
    const size_t n = m_points.size();
    const Vector3 p1 = m_points[s];
    const Vector3 p2 = m_points[s + 1];
    // Mirroring the missing neighbours makes a path of two points a straight line.
    const Vector3 p0 = s > 0 ? m_points[s - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = s + 2 < n ? m_points[s + 2] : p2 * 2.0f - p1;
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 CatmullRomPath::Evaluate(float u) const {
    if (m_points.empty()) return Vector3::zero();
    if (m_points.size() == 1) return m_points.front();
    u = Mathf::Clamp01(u);
    // All samples coincide, so there is no length to divide by.
    if (m_length <= 0) return u < 1 ? m_points.front() : m_points.back();
    const float target = u * m_length;
    const auto it = std::lower_bound(m_distances.begin(), m_distances.end(), target);
    size_t i = static_cast<size_t>(it - m_distances.begin());
    if (i == 0) return m_points.front();
    if (i >= m_distances.size()) return m_points.back();
    const float d0 = m_distances[i - 1], d1 = m_distances[i];
    const float local = d1 > d0 ? (target - d0) / (d1 - d0) : 0.0f;
    // Sample i lies in segment (i - 1) / resolution.
    const size_t segment = (i - 1) / m_resolution;
    // At resolution 10, i = 14 means segment 1 starting at 0.3; a local of 0.5 gives t = 0.35.
    const float t0 = static_cast<float>((i - 1) % m_resolution) / m_resolution;
    return SegmentPoint(segment, t0 + local / m_resolution);
}

}  // namespace engine
