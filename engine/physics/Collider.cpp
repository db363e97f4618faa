/*
 * Keeps a collider's place in its scene's physics world in step with being enabled, and supplies
 * the layer test and world-box size.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Vector3 ColliderShape::Extents() const {
    if (kind == Kind::Sphere) return {radius, radius, radius};
    Vector3 e;
    // Each world axis adds up the box axes' absolute shares: half sizes of 1 turned 45 degrees
    // about y reach about 1.41 along x.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) e[k] += std::fabs(axes[i][k]) * half[i];
    return e;
}

Collider::~Collider() {
    // Freed without OnDisable (a scene freed whole): leave without callbacks.
    if (m_world) m_world->Forget(this);
}

bool Collider::OnLayers(uint32_t mask) const {
    const int layer = gameObject()->layer;
    // The range is tested first because shifting by a negative count or by 32 is undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

void Collider::OnEnable() {
    gameObject()->scene()->physics().Add(this);
}

void Collider::OnDisable() {
    if (m_world) m_world->Remove(this);
}

}  // namespace engine
