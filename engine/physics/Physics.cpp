#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Every enabled collider of the process. A cast looks only at the colliders of
// the current scene, so two engine contexts never hit each other's objects.
std::vector<Collider*>& Listed() {
    static std::vector<Collider*> colliders;
    return colliders;
}

bool OnLayers(const Collider* c, uint32_t mask) {
    if (c->gameObject()->scene() != &Scene::Current()) return false;
    const int layer = c->gameObject()->layer;
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Nearer first; equally near, the object made first.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->gameObject()->instanceId() < b.collider->gameObject()->instanceId();
}

}  // namespace

void Physics::Add(Collider* c) {
    if (!c || c->m_listed) return;
    c->m_slot = Listed().size();
    c->m_listed = true;
    Listed().push_back(c);
}

void Physics::Remove(Collider* c) {
    if (!c || !c->m_listed) return;
    auto& list = Listed();
    Collider* last = list.back();
    list[c->m_slot] = last;
    last->m_slot = c->m_slot;
    list.pop_back();
    c->m_listed = false;
}

size_t Physics::ColliderCount() {
    return Listed().size();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    bool found = false;
    RaycastHit h;
    for (const Collider* c : Listed()) {
        if (!OnLayers(c, layerMask) || !c->Raycast(ray, maxDistance, h)) continue;
        if (!found || Nearer(h, hit)) hit = h;
        found = true;
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    RaycastHit h;
    for (const Collider* c : Listed())
        if (OnLayers(c, layerMask) && c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vector2 sp, Vector2 size) {
    // The renderer's camera: looking along its +z, fieldOfView vertical,
    // the aspect of the screen; screen points run from the bottom-left.
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    const float tanY = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local{(2 * sp.x / w - 1) * tanY * (w / h), (2 * sp.y / h - 1) * tanY, 1};
    const Transform& t = camera.gameObject()->transform();
    const Quaternion r = t.rotation();
    return Ray(t.position() + r * (local * camera.nearClip), r * local);
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vector2 sp) {
    return ScreenPointToRay(camera, sp, Screen::size());
}

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
        f.Read("center", c.center);
        f.Read("size", c.size);
    });
    ComponentRegistry::Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
        f.Read("center", c.center);
        f.Read("radius", c.radius);
    });
}

}  // namespace engine
