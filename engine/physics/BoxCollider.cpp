#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // In the box's own space the box is axis-aligned. An affine map keeps the
    // ray's parameter, so distances along the local ray are world distances.
    const Matrix4& toWorld = transform().localToWorldMatrix();
    bool invertible = false;
    const Matrix4 toLocal = toWorld.Inverse(&invertible);
    if (!invertible) return false;  // flattened to nothing
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    const Vector3 half = Vector3::Scale(size, {0.5f, 0.5f, 0.5f});
    float enter = -INFINITY, exit = INFINITY;
    int axis = -1;
    float side = 0;
    for (int k = 0; k < 3; ++k) {
        const float lo = center[k] - std::fabs(half[k]), hi = center[k] + std::fabs(half[k]);
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < lo || o[k] > hi) return false;  // parallel to this slab and outside it
            continue;
        }
        float t0 = (lo - o[k]) / d[k], t1 = (hi - o[k]) / d[k];
        float faceSide = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSide = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = k;
            side = faceSide;
        }
        exit = std::fmin(exit, t1);
    }
    if (axis < 0 || enter < 0 || enter > exit || enter > maxDistance) return false;
    Vector3 localNormal;
    localNormal[axis] = side;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    // Normals go to world space by the inverse transpose.
    hit.normal = toLocal.Transposed().MultiplyVector(localNormal).normalized();
    return true;
}

ColliderShape BoxCollider::WorldShape() const {
    const Matrix4& m = transform().localToWorldMatrix();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = m.MultiplyPoint3x4(center);
    for (int i = 0; i < 3; ++i) {
        const Vector3 column{m.m[i * 4 + 0], m.m[i * 4 + 1], m.m[i * 4 + 2]};
        const float scale = column.magnitude();
        if (scale > 0) shape.axes[i] = column / scale;
        shape.half[i] = std::fabs(size[i]) * 0.5f * scale;
    }
    return shape;
}

}  // namespace engine
