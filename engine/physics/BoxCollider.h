#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's own
// space, so it turns, stretches and moves with the object's transform.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // Its object's rotation and scale applied to the box (a skewed parent is taken as unskewed).
    ColliderShape WorldShape() const override;
};

}  // namespace engine
