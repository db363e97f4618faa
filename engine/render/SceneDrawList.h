#pragma once
// What the scene hands to the renderer for the 3D pass each frame: camera,
// light, fog, mesh instances, blob shadows, trail ribbons, particles and
// world-space canvases. Plain data, no GL, so scene code that also runs
// headless can build it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct RenderCamera {
    Matrix4 view;
    Matrix4 projection;
    Vector3 position;

    // A perspective camera at `position` with `rotation` (looking along its +z).
    static RenderCamera Perspective(Vector3 position, Quaternion rotation, float fovYDegrees, float aspect,
                                    float zNear = 0.3f, float zFar = 1000.0f) {
        RenderCamera cam;
        cam.position = position;
        cam.view =
            Matrix4::LookAt(position, position + rotation * Vector3::forward(), rotation * Vector3::up());
        cam.projection = Matrix4::Perspective(fovYDegrees, aspect, zNear, zFar);
        return cam;
    }
    static RenderCamera LookingAt(Vector3 position, Vector3 target, float fovYDegrees, float aspect,
                                  float zNear = 0.3f, float zFar = 1000.0f) {
        RenderCamera cam;
        cam.position = position;
        cam.view = Matrix4::LookAt(position, target);
        cam.projection = Matrix4::Perspective(fovYDegrees, aspect, zNear, zFar);
        return cam;
    }
    Matrix4 ViewProjection() const { return projection * view; }
    bool operator==(const RenderCamera&) const = default;
};

struct DirectionalLight {
    Vector3 direction = Vector3{0.45f, -1.0f, 0.35f}.normalized();  // the way the light travels
    // Chosen so a face turned straight at a high sun comes out near its own
    // colour, without washing out light colours.
    Color color = {0.62f, 0.60f, 0.56f, 1};
    // Hemisphere ambient: faces pointing up get `sky`, faces pointing down `ground`.
    Color ambientSky = {0.44f, 0.47f, 0.52f, 1};
    Color ambientGround = {0.30f, 0.29f, 0.29f, 1};
    bool operator==(const DirectionalLight&) const = default;
};

struct FogSettings {
    bool enabled = true;
    Color color = {0.70f, 0.84f, 0.93f, 1};
    float start = 60;  // distance from the camera where fog begins
    float end = 220;   // distance where everything is fog colour
    bool operator==(const FogSettings&) const = default;
};

struct MeshDraw {
    std::string mesh;  // "Box", "Cylinder", "Cone", "Plane" or a content mesh path
    Matrix4 world;
    Color tint = Color::white();
    bool operator==(const MeshDraw&) const = default;
};

// The outline of a particle quad, worked out per pixel: a soft round puff,
// a four-pointed sparkle, or a hard square.
enum class ParticleShape : uint8_t { Soft = 0, Star = 1, Square = 2 };

// One particle: a quad of edge `size` facing the camera, turned by `rotation`
// degrees about the line of sight. Additive ones add their light.
struct ParticleDraw {
    Vector3 position;
    float size = 1;
    float rotation = 0;
    Color color = Color::white();
    ParticleShape shape = ParticleShape::Soft;
    bool additive = false;
    bool operator==(const ParticleDraw&) const = default;
};

// A soft dark disc on the ground under an object.
struct BlobShadow {
    Vector3 position;  // centre, on the ground
    float radius = 1;
    float strength = 0.35f;  // darkness at the centre, 0..1
    bool operator==(const BlobShadow&) const = default;
};

// One corner of a trail ribbon's triangles, in world space; unlit, blended.
struct TrailVertex {
    Vector3 position;
    Color color;
    bool operator==(const TrailVertex&) const = default;
};

struct WorldCanvasDraw {
    const UiDrawList* list = nullptr;
    Matrix4 canvasToWorld;    // canvas units to world space
    float pixelsPerUnit = 2;  // how finely its text is rasterised
    // Same placement and the same commands (the lists themselves may be different objects).
    bool operator==(const WorldCanvasDraw& o) const {
        return canvasToWorld == o.canvasToWorld && pixelsPerUnit == o.pixelsPerUnit &&
               (list == o.list || (list && o.list && *list == *o.list));
    }
};

class SceneDrawList {
public:
    RenderCamera camera;
    DirectionalLight light;
    FogSettings fog;

    void Clear() {
        m_meshes.clear();
        m_shadows.clear();
        m_trails.clear();
        m_canvases.clear();
        m_particles.clear();
    }
    void AddMesh(std::string mesh, const Matrix4& world, const Color& tint = Color::white()) {
        m_meshes.push_back({std::move(mesh), world, tint});
    }
    void AddShadow(Vector3 position, float radius, float strength = 0.35f) {
        m_shadows.push_back({position, radius, strength});
    }
    // Triangles of trail ribbons (three corners each), all drawn in one call
    // after the shadows, depth-tested against the meshes, not hiding what lies behind.
    std::vector<TrailVertex>& Trails() { return m_trails; }
    // Drawn after the meshes and shadows, depth-tested, farthest first.
    void AddParticle(const ParticleDraw& p) { m_particles.push_back(p); }
    // Drawn after the meshes, depth-tested against them, in the order added.
    void AddWorldCanvas(const UiDrawList* list, const Matrix4& canvasToWorld, float pixelsPerUnit = 2) {
        m_canvases.push_back({list, canvasToWorld, pixelsPerUnit});
    }

    const std::vector<MeshDraw>& Meshes() const { return m_meshes; }
    const std::vector<BlobShadow>& Shadows() const { return m_shadows; }
    const std::vector<TrailVertex>& Trails() const { return m_trails; }
    const std::vector<ParticleDraw>& Particles() const { return m_particles; }
    const std::vector<WorldCanvasDraw>& Canvases() const { return m_canvases; }
    // Copies the world canvases' commands into `store` and points at the
    // copies: for a list kept across frames, when the canvases' own lists are
    // rebuilt every frame.
    void OwnCanvasLists(std::vector<UiDrawList>& store) {
        store.clear();
        store.reserve(m_canvases.size());
        for (WorldCanvasDraw& c : m_canvases) {
            store.push_back(c.list ? *c.list : UiDrawList{});
            c.list = &store.back();
        }
    }
    // Everything that shows the same: a frame drawn from one equals a frame drawn from the other.
    bool operator==(const SceneDrawList&) const = default;

private:
    std::vector<MeshDraw> m_meshes;
    std::vector<BlobShadow> m_shadows;
    std::vector<TrailVertex> m_trails;
    std::vector<ParticleDraw> m_particles;
    std::vector<WorldCanvasDraw> m_canvases;
};

}  // namespace engine
