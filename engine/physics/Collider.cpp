#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"

namespace engine {

Collider::~Collider() {
    Physics::Remove(this);
}

void Collider::OnEnable() {
    Physics::Add(this);
}

void Collider::OnDisable() {
    Physics::Remove(this);
}

}  // namespace engine
