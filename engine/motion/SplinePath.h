#pragma once
// SplinePath: a curve authored on a scene object (the named paths of a
// factory map), its points in the object's own space. spline() gives the
// curve in world space, made again when the object has moved or the points
// changed; a follower keeps the curve it was handed (give it the new one
// after moving a path something runs on).
//
// Template fields: "points" (array of [x, y, z]), "closed" (boolean),
// "samplesPerSegment" (whole number, 16).
#include <memory>
#include <vector>

#include "engine/motion/Spline.h"
#include "engine/scene/Component.h"

namespace engine {

class SplinePath : public Component {
public:
    const std::vector<Vector3>& points() const { return m_points; }
    bool closed() const { return m_closed; }
    int samplesPerSegment() const { return m_samples; }
    void SetPoints(std::vector<Vector3> localPoints, bool closed = false, int samplesPerSegment = 16);

    // The curve in world space (never null).
    std::shared_ptr<const Spline> spline() const;

private:
    std::vector<Vector3> m_points;
    bool m_closed = false;
    int m_samples = 16;
    mutable std::shared_ptr<const Spline> m_world;
    mutable Matrix4 m_builtWith;
};

// Registers SplinePath and SplineFollower for templates.
void RegisterMotionComponents();

}  // namespace engine
