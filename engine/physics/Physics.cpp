/*
 * Answers ray queries with a linear pass over the colliders listed in the current scene's physics
 * world, and turns screen points into world rays. Both queries share one filter and one ordering,
 * so they agree on what is nearest. The registration at the end fills colliders from template
 * fields, including the layer mask that decides which colliders a trigger reacts to.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The colliders of the current scene.
const std::vector<Collider*>& Listed() {
    return Scene::Current().physics().colliders();
}

// Trigger volumes are not solid: rays pass through them.
bool Takes(const Collider* c, uint32_t mask) {
    return !c->isTrigger && c->OnLayers(mask);
}

// Nearer first; equally near, the object made first.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    // Two colliders of one object at the same distance compare as equal, so their order is left
    // open.
    return a.collider->gameObject()->instanceId() < b.collider->gameObject()->instanceId();
}

}  // namespace

size_t Physics::ColliderCount() {
    return Listed().size();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    bool found = false;
    // Each test writes to this scratch hit, so a farther collider can't overwrite the best one,
    // and the caller's `hit` stays untouched on a miss.
    RaycastHit h;
    for (const Collider* c : Listed()) {
        if (!Takes(c, layerMask) || !c->Raycast(ray, maxDistance, h)) continue;
        if (!found || Nearer(h, hit)) hit = h;
        found = true;
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    RaycastHit h;
    for (const Collider* c : Listed())
        if (Takes(c, layerMask) && c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vector2 sp, Vector2 size) {
    // The renderer's camera: looking along its +z, fieldOfView vertical,
    // the aspect of the screen; screen points run from the bottom-left.
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    const float tanY = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With a 90 degree field of view tanY is 1, so on an 800 by 600 screen the point (800, 300)
    // becomes (1.333, 0, 1).
    const Vector3 local{(2 * sp.x / w - 1) * tanY * (w / h), (2 * sp.y / h - 1) * tanY, 1};
    const Transform& t = camera.gameObject()->transform();
    const Quaternion r = t.rotation();
    // As local z is 1, multiplying by nearClip lands on the near plane. Hit distances therefore
    // count from that plane, not from the camera's position.
    return Ray(t.position() + r * (local * camera.nearClip), r * local);
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vector2 sp) {
    return ScreenPointToRay(camera, sp, Screen::size());
}

namespace {

// "isTrigger" and "triggerLayers" (the layer numbers a trigger reacts to; all when absent).
void ReadTrigger(Collider& c, FieldReader& f) {
    f.Read("isTrigger", c.isTrigger);
    std::vector<int> layers;
    if (!f.Read("triggerLayers", layers)) return;
    // Cleared only once a list was read, so an absent field keeps the existing mask. Layers 0 and
    // 3 give 1 | 8 = 9; an empty list leaves 0, which takes no layer.
    c.triggerMask = 0;
    for (int layer : layers) {
        if (layer < 0 || layer > 31) {
            f.Problem("triggerLayers", "layer " + std::to_string(layer) + " is not in 0..31");
            // A bad number is reported and skipped, and the remaining layers still count.
            continue;
        }
        c.triggerMask |= 1u << layer;
    }
}

}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
        f.Read("center", c.center);
        f.Read("size", c.size);
        ReadTrigger(c, f);
    });
    ComponentRegistry::Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
        f.Read("center", c.center);
        f.Read("radius", c.radius);
        ReadTrigger(c, f);
    });
}

}  // namespace engine
