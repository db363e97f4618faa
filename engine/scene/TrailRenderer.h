#pragma once
// TrailRenderer: a ribbon left behind its object as it moves (a speed trail).
// Each LateUpdate, while emitting, it records the object's world position
// once it has moved minVertexDistance from the last point recorded, and
// drops points older than `time` seconds (scaled time). The renderer draws
// the points and the object's current position as one flat, unlit ribbon
// that turns its face to the camera, `startWidth` wide and `startColor` at
// the object, narrowing and fading to `endWidth` and `endColor` as the
// points age; all trails of a frame are one draw.
//
// While active and enabled it is listed in its scene's renderables (joined
// in OnEnable, left in OnDisable). It starts empty each time it is enabled,
// so a trail shown again never streaks from where it was hidden.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class TrailRenderer : public Component {
public:
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // units moved before a new point
    float startWidth = 0.5f;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    bool emitting = true;  // false: records nothing new, the points recorded still age and go

    struct Point {
        Vector3 position;
        double time;  // when it was recorded
    };
    // Oldest first.
    const std::vector<Point>& points() const { return m_points; }
    // Forgets every point.
    void Clear() { m_points.clear(); }

    // One corner of the ribbon.
    struct Vertex {
        Vector3 position;
        Color color;
    };
    // Appends the ribbon as triangles (six corners per piece), faced to a
    // camera at `eye`; nothing when fewer than two points make it.
    void AppendRibbon(Vector3 eye, std::vector<Vertex>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> m_points;
    double m_now = 0;  // the time of the last LateUpdate: the age of the points is measured from it
};

}  // namespace engine
