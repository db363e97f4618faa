#pragma once
// Spline: a smooth curve through a list of points, measured by arc length.
//
//   the curve     centripetal Catmull-Rom (knots spaced by the square root of
//                 the distance between points), which never forms cusps or
//                 loops inside a segment however unevenly the points are
//                 spaced; it passes through every point. An open curve's ends
//                 are continued by mirroring their neighbours; a closed one
//                 joins its last point back to its first.
//   parameter t   0..1 over the whole curve, each segment an equal share
//                 (segment i spans [i / n, (i + 1) / n]); not even in speed
//   distance      0..length() along the curve, from the arc-length table of
//                 `samplesPerSegment` samples per segment: a point that moves
//                 by distance at an even rate moves at an even speed
//
// Distances outside 0..length are clamped on an open curve and wrapped on a
// closed one. Points closer than a millionth of a unit to the one before are
// dropped. A closed curve needs three points; fewer make an open one.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The point of a curve nearest to some point in space.
struct SplineProjection {
    float distance = 0;   // along the curve
    float parameter = 0;  // t
    Vector3 point;        // on the curve
};

class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool closed = false, int samplesPerSegment = 16);

    const std::vector<Vector3>& points() const { return m_points; }
    bool closed() const { return m_closed; }
    int segmentCount() const { return static_cast<int>(m_segments.size()); }
    float length() const { return m_length; }
    bool empty() const { return m_points.empty(); }

    // The point at parameter t (0..1, clamped); exactly the first and last
    // points at 0 and 1.
    Vector3 Evaluate(float t) const;
    // The point at `distance` along the curve.
    Vector3 EvaluateAtDistance(float distance) const;
    // The unit direction of travel at `distance` (towards growing distance).
    Vector3 TangentAtDistance(float distance) const;

    float DistanceAtParameter(float t) const;
    float ParameterAtDistance(float distance) const;
    // `distance` brought into 0..length: clamped when open, wrapped when closed.
    float Wrap(float distance) const;
    // Where a point at `distance` is after moving `delta` along the curve
    // (negative: backward), clamped or wrapped as above.
    float Travel(float distance, float delta) const { return Wrap(distance + delta); }

    // The point of the curve nearest to `point` (the first one along the
    // curve when several are as near).
    SplineProjection Project(Vector3 point) const;

private:
    // One segment as a cubic: ((a u + b) u + c) u + d for u in 0..1.
    struct Segment {
        Vector3 a, b, c, d, end;
    };
    Vector3 At(int segment, float u) const;
    Vector3 DerivativeAt(int segment, float u) const;
    // Segment and local u of parameter t.
    void Locate(float t, int& segment, float& u) const;

    std::vector<Vector3> m_points;
    std::vector<Segment> m_segments;
    bool m_closed = false;
    int m_samples = 16;                   // per segment
    std::vector<float> m_distances;       // distance at each sample, first 0, last length
    std::vector<Vector3> m_samplePoints;  // the curve at each sample
    float m_length = 0;
};

}  // namespace engine
