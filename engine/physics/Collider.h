#pragma once
// Collider: the shape of a scene object for taps and rays, on its object's
// layer. BoxCollider and SphereCollider give the shapes; Physics::Raycast
// asks every collider that is active and enabled, which join and leave the
// physics world in OnEnable and OnDisable (a freed collider leaves too), so a
// ray never walks the scene.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    // Where `ray` first enters this shape within `maxDistance`, in world
    // space. A ray that starts inside the shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    size_t m_slot = 0;  // place in the physics world's list while listed
    bool m_listed = false;
};

}  // namespace engine
