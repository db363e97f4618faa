// Spline: building the segments and the arc-length table, evaluation, and
// projection.
//
//   building     - Spline(points, closed, samples)
//   evaluation   - Evaluate, EvaluateAtDistance, TangentAtDistance
//   measuring    - DistanceAtParameter, ParameterAtDistance, Wrap
//   projection   - Project
#include "engine/motion/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The knot spacing of the centripetal curve: the square root of the distance.
// Coincident points are dropped before, so this only guards rounding.
float Knot(Vector3 a, Vector3 b) {
    return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-4f);
}

}  // namespace

// ---------------------------------------------------------------- building

Spline::Spline(std::vector<Vector3> points, bool closed, int samplesPerSegment)
    : m_samples(std::max(1, samplesPerSegment)) {
    for (const Vector3& p : points)
        if (m_points.empty() || (p - m_points.back()).sqrMagnitude() > 1e-12f) m_points.push_back(p);
    if (m_points.size() > 2 && (m_points.back() - m_points.front()).sqrMagnitude() <= 1e-12f && closed)
        m_points.pop_back();  // a closed curve listed with its first point again at the end
    const int n = static_cast<int>(m_points.size());
    m_closed = closed && n >= 3;
    if (n < 2) {
        if (n == 1) {
            m_distances = {0};
            m_samplePoints = {m_points.front()};
        }
        return;
    }
    // Neighbours past the ends: wrapped when closed, mirrored when open.
    auto point = [&](int i) -> Vector3 {
        if (m_closed) return m_points[static_cast<size_t>((i % n + n) % n)];
        if (i < 0) return m_points[0] * 2.0f - m_points[1];
        if (i >= n) return m_points[n - 1] * 2.0f - m_points[n - 2];
        return m_points[static_cast<size_t>(i)];
    };
    const int segments = m_closed ? n : n - 1;
    m_segments.reserve(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const Vector3 p0 = point(s - 1), p1 = point(s), p2 = point(s + 1), p3 = point(s + 2);
        const float t01 = Knot(p0, p1), t12 = Knot(p1, p2), t23 = Knot(p2, p3);
        // The tangents of the centripetal curve at p1 and p2, scaled to the segment's knot span.
        const Vector3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        const Vector3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        Segment seg;
        seg.a = (p1 - p2) * 2.0f + m1 + m2;
        seg.b = (p2 - p1) * 3.0f - m1 * 2.0f - m2;
        seg.c = m1;
        seg.d = p1;
        seg.end = p2;
        m_segments.push_back(seg);
    }
    const size_t samples = static_cast<size_t>(segments) * static_cast<size_t>(m_samples);
    m_distances.reserve(samples + 1);
    m_samplePoints.reserve(samples + 1);
    m_distances.push_back(0);
    m_samplePoints.push_back(m_points.front());
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= m_samples; ++i) {
            const Vector3 p = At(s, static_cast<float>(i) / static_cast<float>(m_samples));
            m_length += Vector3::Distance(m_samplePoints.back(), p);
            m_distances.push_back(m_length);
            m_samplePoints.push_back(p);
        }
}

// -------------------------------------------------------------- evaluation

Vector3 Spline::At(int segment, float u) const {
    const Segment& s = m_segments[static_cast<size_t>(segment)];
    if (u <= 0) return s.d;
    if (u >= 1) return s.end;  // exact, whatever the rounding of the cubic
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

Vector3 Spline::DerivativeAt(int segment, float u) const {
    const Segment& s = m_segments[static_cast<size_t>(segment)];
    return (s.a * (3 * u) + s.b * 2.0f) * u + s.c;
}

void Spline::Locate(float t, int& segment, float& u) const {
    const int n = segmentCount();
    const float f = Mathf::Clamp01(t) * static_cast<float>(n);
    segment = std::min(static_cast<int>(f), n - 1);
    u = f - static_cast<float>(segment);
}

Vector3 Spline::Evaluate(float t) const {
    if (m_segments.empty()) return m_points.empty() ? Vector3::zero() : m_points.front();
    int segment;
    float u;
    Locate(t, segment, u);
    return At(segment, u);
}

Vector3 Spline::EvaluateAtDistance(float distance) const {
    return Evaluate(ParameterAtDistance(distance));
}

Vector3 Spline::TangentAtDistance(float distance) const {
    if (m_segments.empty()) return Vector3::forward();
    int segment;
    float u;
    Locate(ParameterAtDistance(distance), segment, u);
    const Vector3 d = DerivativeAt(segment, u);
    if (d.sqrMagnitude() > 1e-12f) return d.normalized();
    // A standstill of the cubic (a sharp turn of a nearly straight piece): the sampled chord there.
    const size_t k = std::min(
        static_cast<size_t>(segment * m_samples + static_cast<int>(u * static_cast<float>(m_samples))),
        m_samplePoints.size() - 2);
    return (m_samplePoints[k + 1] - m_samplePoints[k]).normalized();
}

// --------------------------------------------------------------- measuring

float Spline::Wrap(float distance) const {
    if (m_length <= 0) return 0;
    if (m_closed) return Mathf::Repeat(distance, m_length);
    return Mathf::Clamp(distance, 0.0f, m_length);
}

float Spline::DistanceAtParameter(float t) const {
    if (m_segments.empty()) return 0;
    const float f = Mathf::Clamp01(t) * static_cast<float>(m_distances.size() - 1);
    const size_t k = std::min(static_cast<size_t>(f), m_distances.size() - 2);
    const float frac = f - static_cast<float>(k);
    return m_distances[k] + (m_distances[k + 1] - m_distances[k]) * frac;
}

float Spline::ParameterAtDistance(float distance) const {
    if (m_segments.empty() || m_length <= 0) return 0;
    const float d = Wrap(distance);
    if (d >= m_length) return 1;
    // The first sample past d; the parameter runs evenly between samples.
    const auto it = std::upper_bound(m_distances.begin(), m_distances.end(), d);
    const size_t k = static_cast<size_t>(it - m_distances.begin()) - 1;
    const float d0 = m_distances[k], d1 = m_distances[k + 1];
    const float frac = d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f;
    return (static_cast<float>(k) + frac) / static_cast<float>(m_distances.size() - 1);
}

// -------------------------------------------------------------- projection

SplineProjection Spline::Project(Vector3 q) const {
    SplineProjection out;
    if (m_points.empty()) return out;
    if (m_segments.empty()) {
        out.point = m_points.front();
        return out;
    }
    // The nearest chord of the sampled curve...
    size_t best = 0;
    float bestFrac = 0, bestSqr = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k + 1 < m_samplePoints.size(); ++k) {
        const Vector3 a = m_samplePoints[k], ab = m_samplePoints[k + 1] - a;
        const float len2 = ab.sqrMagnitude();
        const float frac = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(q - a, ab) / len2) : 0.0f;
        const float sqr = (a + ab * frac - q).sqrMagnitude();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = k;
            bestFrac = frac;
        }
    }
    // ...then Newton's method on the cubic near it: the nearest point is where
    // the curve's direction is square to the line towards q.
    const int segment = static_cast<int>(best) / m_samples;
    const float step = 1.0f / static_cast<float>(m_samples);
    const float local = static_cast<float>(static_cast<int>(best) % m_samples) * step;
    const float lo = std::max(0.0f, local - step), hi = std::min(1.0f, local + 2 * step);
    float u = local + bestFrac * step;
    const Segment& s = m_segments[static_cast<size_t>(segment)];
    for (int i = 0; i < 6; ++i) {
        const Vector3 off = At(segment, u) - q;
        const Vector3 d1 = DerivativeAt(segment, u);
        const Vector3 d2 = s.a * (6 * u) + s.b * 2.0f;
        const float g = Vector3::Dot(off, d1);
        const float dg = Vector3::Dot(d1, d1) + Vector3::Dot(off, d2);
        if (dg <= 1e-12f) break;  // not a minimum around here: keep the chord's answer
        const float next = Mathf::Clamp(u - g / dg, lo, hi);
        if (std::fabs(next - u) < 1e-7f) break;
        u = next;
    }
    float chordU = local + bestFrac * step;
    if ((At(segment, u) - q).sqrMagnitude() > (At(segment, chordU) - q).sqrMagnitude()) u = chordU;
    out.parameter = (static_cast<float>(segment) + u) / static_cast<float>(segmentCount());
    out.distance = DistanceAtParameter(out.parameter);
    out.point = At(segment, u);
    return out;
}

}  // namespace engine
