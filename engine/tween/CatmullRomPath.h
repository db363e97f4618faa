#pragma once
// CatmullRomPath: a smooth curve through a list of points (a Catmull-Rom
// spline; the ends are extended by mirroring their neighbours), measured by
// arc length so that travelling along it at an even rate gives an even speed.
// `resolution` samples per segment build the length table.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    CatmullRomPath(std::vector<Vector3> points, int resolution = 10);

    // The point at fraction `u` (0..1, clamped) of the curve's length.
    Vector3 Evaluate(float u) const;
    float length() const { return m_length; }
    const std::vector<Vector3>& points() const { return m_points; }

private:
    Vector3 SegmentPoint(size_t segment, float t) const;

    std::vector<Vector3> m_points;
    int m_resolution = 10;
    std::vector<float> m_distances;  // distance at each sample
    float m_length = 0;
};

}  // namespace engine
