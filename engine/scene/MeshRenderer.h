#pragma once
// What a scene object looks like in the 3D world: a mesh by name ("Box",
// "Cylinder", "Cone", "Plane" or a content mesh "Mesh/crane") drawn with the
// object's world transform and a tint, optionally with a blob shadow under it.
// The renderer reads these; nothing here needs a GPU.
//
//   Bounds        - an axis-aligned box (centre and half sizes)
//   MeshRenderer  - the mesh, its tint and shadow, and its box in the world
//   Camera        - the view of the world, and where world points land on screen
//
// While active and enabled each MeshRenderer and Camera is listed in its
// scene's renderables (joined in OnEnable, left in OnDisable): a subclass
// that overrides those calls them too.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

// An axis-aligned box: its centre and half its size along each axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool operator==(const Bounds&) const = default;
    // The box around this box carried through `m` (its eight corners).
    Bounds Transformed(const Matrix4& m) const;
};

class MeshRenderer : public Component {
public:
    std::string mesh = "Box";
    Color color = Color::white();
    // Radius of the soft shadow on the ground under the object; 0 for none.
    float shadowRadius = 0;
    float shadowStrength = 0.35f;

    void OnEnable() override;
    void OnDisable() override;
    // The mesh's own box. The primitives have theirs (a unit box, a flat unit
    // plane); a content mesh states its box in the template ("boundsCenter",
    // "boundsSize"), as the simulation runs without loading mesh data.
    bool hasMeshBounds = false;
    Bounds meshBounds;

    // The mesh's box in its own space.
    Bounds localBounds() const;
    // The box around the mesh as placed in the world.
    Bounds bounds() const;
};

// The camera the 3D world is seen through: its object's position and
// rotation, a vertical field of view, clip planes, the sky colour and fog.
class Camera : public Component {
public:
    float fieldOfView = 40;  // degrees, vertical
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor = {0.62f, 0.80f, 0.93f, 1};
    bool fog = true;
    float fogStart = 60;
    float fogEnd = 220;

    void OnEnable() override;
    void OnDisable() override;

    // The first camera made of those active and enabled in the current scene, or nullptr.
    static Camera* Main();
    // The same in `scene`.
    static Camera* Main(const Scene& scene);

    // The view and projection as the renderer uses them, for a screen of
    // Screen::width() x Screen::height().
    Matrix4 ViewProjection() const;
    // Where a world point lands: x and y from 0 (left, bottom) to 1 (right,
    // top) of the screen, z its distance in front of the camera (negative behind).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The same in screen pixels (origin bottom-left), z as above.
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

// Registers MeshRenderer, Camera, ParticleEmitter, TrailRenderer, the
// colliders (RegisterPhysicsComponents), the paths and followers
// (RegisterMotionComponents) and the ground graph, agents and cuts
// (RegisterNavigationComponents) for templates.
void RegisterWorldComponents();

}  // namespace engine
