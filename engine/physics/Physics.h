#pragma once
// Physics: rays against the colliders of the current scene, and the ray
// through a screen point of a camera, for taps on 3D objects. The colliders
// and the trigger overlaps live in the scene's PhysicsWorld.
//
// Layers: a collider is on its object's layer (0 to 31); a mask has bit
// 1 << layer set for each layer it takes. The nearest hit wins; when two are
// equally near, the one of the object made first. Trigger volumes are not
// hit by rays.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Camera;

class Physics {
public:
    static constexpr uint32_t kAllLayers = Collider::kAllLayers;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider `ray` enters within `maxDistance` on the layers
    // of `layerMask`; false when none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers);
    // Every such collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers);

    // The ray from `camera` through `screenPoint` (pixels, origin bottom-left,
    // see Screen) of a screen of `screenSize` pixels, starting on the near
    // plane: what the renderer shows at that pixel lies along it.
    static Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint, Vector2 screenSize);
    // The same on the current screen.
    static Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);

    // Colliders of the current scene that are active and enabled.
    static size_t ColliderCount();
};

// Registers BoxCollider ("center", "size") and SphereCollider ("center",
// "radius") for templates, both with "isTrigger" and "triggerLayers" (an
// array of layer numbers; every layer when absent).
void RegisterPhysicsComponents();

}  // namespace engine
