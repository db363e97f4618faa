/*
 * Builds the ball in world space and solves the ray's quadratic against that same shape, so rays
 * and trigger overlaps agree even under uneven scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = t.localToWorldMatrix().MultiplyPoint3x4(center);
    // Absolute values keep mirrored objects valid: radius 0.5 under scale (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return shape;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const ColliderShape shape = WorldShape();
    const Vector3 c = shape.center;
    const float r = shape.radius;
    const Vector3 oc = ray.origin - c;
    const float b = Vector3::Dot(oc, ray.direction);
    const float outside = oc.sqrMagnitude() - r * r;
    if (outside <= 0) return false;  // the ray starts inside
    // This relies on a unit direction. Starting 5 away and aimed at the centre of a ball of radius
    // 1, b is -5, outside 24 and disc 1, so the distance is 4.
    const float disc = b * b - outside;
    if (disc < 0) return false;
    const float distance = -b - std::sqrt(disc);
    if (distance < 0 || distance > maxDistance) return false;  // behind the origin, or too far
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    // A ball of zero radius has no outward direction, so its normal faces back along the ray
    // instead of dividing by zero.
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return true;
}

}  // namespace engine
