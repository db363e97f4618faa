/*
 * Connects mesh renderers and cameras to the scene's list of renderables, and does the box and
 * projection maths for them. Both join the list in OnEnable and leave it in OnDisable, and
 * Camera::Main picks from that list. World points pass through ViewProjection to viewport and then
 * to screen coordinates. RegisterWorldComponents makes these and related components known to
 * templates, so it must run before a template that names them is read.
 */
#include "engine/scene/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/motion/SplinePath.h"
#include "engine/nav/NavGraph.h"
#include "engine/physics/Physics.h"
#include "engine/render/SceneDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TrailRenderer.h"

namespace engine {

void MeshRenderer::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
}

// OnDisable also runs before an enabled component is destroyed, so the list isn't left with a
// pointer to freed memory.
void MeshRenderer::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

void Camera::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
}

void Camera::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

// The bits of i choose the signs of a corner: 5 is binary 101, giving +x, -y, +z. The result is
// the axis-aligned box around the eight moved corners, so rotation can enlarge it: extents of 1 on
// each axis, turned 45 degrees about y, become about 1.41 in x and z.
Bounds Bounds::Transformed(const Matrix4& m) const {
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{center.x + (i & 1 ? extents.x : -extents.x),
                             center.y + (i & 2 ? extents.y : -extents.y),
                             center.z + (i & 4 ? extents.z : -extents.z)};
        const Vector3 p = m.MultiplyPoint3x4(corner);
        for (size_t k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds MeshRenderer::localBounds() const {
    if (hasMeshBounds) return meshBounds;
    // The primitives are unit-sized about the origin (MeshData); the plane is flat.
    if (mesh == "Plane") return {Vector3::zero(), {0.5f, 0, 0.5f}};
    return {Vector3::zero(), {0.5f, 0.5f, 0.5f}};
}

Bounds MeshRenderer::bounds() const {
    const Bounds local = localBounds();
    // Before the component is attached there is no transform to apply, so the local box is
    // returned.
    return gameObject() ? local.Transformed(transform().localToWorldMatrix()) : local;
}

Camera* Camera::Main() {
    return Main(Scene::Current());
}

Camera* Camera::Main(const Scene& scene) {
    // Listed means enabled; an object marked destroyed stays listed until the end of the frame.
    for (Camera* c : scene.renderables().cameras())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Matrix4 Camera::ViewProjection() const {
    const Transform& t = transform();
    const float aspect = float(Screen::width()) / float(Screen::height());
    return RenderCamera::Perspective(t.position(), t.rotation(), fieldOfView, aspect, nearClip, farClip)
        .ViewProjection();
}

// Dividing by w brings visible x and y into -1..1, which is then mapped to 0..1: clip.x 2 with w 4
// gives 0.5, then 0.75. The returned z is the depth, not a divided value. It is negative behind
// the camera, where x and y come out mirrored, so callers should check its sign before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 clip = ViewProjection() * Vector4(world, 1);
    // A perspective projection's w is the depth in front of the camera.
    const float depth = clip.w;
    // On the camera's own plane a point has no place on the screen.
    const float w = std::fabs(depth) < 1e-8f ? 1e-8f : depth;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, depth};
}

// Only x and y are scaled to pixels: a viewport x of 0.75 on a screen 1920 wide is 1440. The depth
// passes through unchanged.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(Screen::width()), v.y * float(Screen::height()), v.z};
}

void RegisterWorldComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& f) {
        f.Read("mesh", m.mesh);
        f.Read("color", m.color);
        f.Read("shadowRadius", m.shadowRadius);
        f.Read("shadowStrength", m.shadowStrength);
        // A content mesh's own box: "boundsCenter" [x, y, z] and "boundsSize" [x, y, z].
        Vector3 size = Vector3::one();
        const bool center = f.Read("boundsCenter", m.meshBounds.center);
        // The size is read on the left of the || so that it is read even when a centre was found.
        // Either field alone is enough to set the box: a centre by itself keeps size 1 and so
        // extents 0.5, while a size of [2, 4, 2] gives extents 1, 2, 1.
        if (f.Read("boundsSize", size) || center) {
            m.meshBounds.extents = size * 0.5f;
            m.hasMeshBounds = true;
        }
    });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        f.Read("fieldOfView", c.fieldOfView);
        f.Read("nearClip", c.nearClip);
        f.Read("farClip", c.farClip);
        f.Read("backgroundColor", c.backgroundColor);
        f.Read("fog", c.fog);
        f.Read("fogStart", c.fogStart);
        f.Read("fogEnd", c.fogEnd);
    });
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& t, FieldReader& f) {
        f.Read("time", t.time);
        f.Read("minVertexDistance", t.minVertexDistance);
        f.Read("startWidth", t.startWidth);
        f.Read("endWidth", t.endWidth);
        f.Read("startColor", t.startColor);
        f.Read("endColor", t.endColor);
        f.Read("emitting", t.emitting);
    });
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter", [](ParticleEmitter& e, FieldReader& f) {
        // The settings are read with the same reader, so the fields used there count as known when
        // Finish runs.
        ReadParticleSettings(f, e.sim.settings);
    });
    RegisterPhysicsComponents();
    RegisterMotionComponents();
    RegisterNavigationComponents();
}

}  // namespace engine
