#pragma once
// Collider: the shape of a scene object for taps, rays and trigger volumes,
// on its object's layer. BoxCollider and SphereCollider give the shapes.
// While active and enabled a collider is listed in its scene's physics world
// (joined in OnEnable, left in OnDisable; a freed collider leaves too), so a
// ray or the trigger step never walks the scene.
//
// A trigger (isTrigger) is a volume that reports overlaps instead of being
// hit by rays: the physics world tells the TriggerHandler components of both
// objects when it starts, goes on and stops overlapping a collider on one of
// the layers of its triggerMask (see PhysicsWorld.h).
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// A collider's shape in world space: a box (centre, unit axes, half sizes
// along them) or a ball (centre, radius).
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;      // box
    float radius = 0;  // sphere
    // Half the size of the world box that holds the shape.
    Vector3 Extents() const;
};

class Collider : public Component {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    bool isTrigger = false;
    // The layers (bit 1 << layer) whose colliders a trigger reacts to.
    uint32_t triggerMask = kAllLayers;

    ~Collider() override;

    // Where `ray` first enters this shape within `maxDistance`, in world
    // space. A ray that starts inside the shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // The shape as it stands in the world now.
    virtual ColliderShape WorldShape() const = 0;

    // On a layer of `mask`.
    bool OnLayers(uint32_t mask) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;  // the world it is listed in, if any
    size_t m_slot = 0;                // its place in that world's list
};

}  // namespace engine
