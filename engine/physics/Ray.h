#pragma once
// Ray and RaycastHit: a ray for Physics::Raycast and what it met.
#include "engine/core/Math.h"

namespace engine {

class Collider;

// A ray from `origin` along `direction` (unit length).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;   // where the ray meets the surface, world space
    Vector3 normal;  // of the surface there, unit length
    float distance = 0;
};

}  // namespace engine
