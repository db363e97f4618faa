#pragma once
// SphereCollider: a ball of `radius` around `center` in the object's own
// space. It moves with the object and grows with its largest scale (a
// stretched object keeps a round collider).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    ColliderShape WorldShape() const override;
};

}  // namespace engine
