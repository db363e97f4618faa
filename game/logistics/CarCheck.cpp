/*
 * Turns trigger overlaps into stop and go orders for one truck. Enter and stay events both go
 * through Check, which finds the other truck through its CarBody and records it in targetCar
 * before stopping. The exit event releases the truck only when it concerns that same target.
 */
#include "game/logistics/CarCheck.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/logistics/CarBody.h"
#include "game/logistics/VehicleView.h"

VehicleView* CarCheck::View() const {
    // The handle is locked on each use, so a view that is gone yields null instead of a stale
    // pointer.
    const std::shared_ptr<VehicleView*> view = carview.lock();
    return view ? *view : nullptr;
}

void CarCheck::SetData(VehicleView* carView) {
    carview = carView ? carView->Handle() : std::weak_ptr<VehicleView*>();
    targetCar = nullptr;
    // Written directly rather than through Stop, so binding sends no order to the view.
    isStop = false;
    selfBody = nullptr;
    if (const engine::Transform* parent = transform().parent())
        if (engine::GameObject* truck = parent->gameObject()) selfBody = truck->Find("TrailRoot/TruckTrail");
}

void CarCheck::Stop(bool _isStop) {
    if (isStop == _isStop) return;
    isStop = _isStop;
    if (VehicleView* view = View()) view->Stop(isStop);
}

CarCheck* CarCheck::OwnerOf(engine::Collider& other) {
    if (other.gameObject()->layer != CarBody::LAYER) return nullptr;
    const CarBody* body = other.gameObject()->GetComponent<CarBody>();
    return body ? body->carCheck : nullptr;
}

void CarCheck::Check(engine::Collider& other) {
    if (isStop || other.gameObject() == selfBody) return;
    const VehicleView* view = View();
    const engine::Transform* truck = view ? view->GetTransform() : nullptr;
    // The limit itself is outside the zone: z -81 can stop, z -80 cannot.
    if (!truck || truck->position().z >= CHECK_ZONE_Z) return;
    CarCheck* owner = OwnerOf(other);
    if (!owner || owner == this) return;
    if (owner->isStop && owner->targetCar == this) {
        // It already waits for this truck: this one goes on.
        Stop(false);
        return;
    }
    targetCar = owner;
    Stop(true);
}

void CarCheck::OnTriggerEnter(engine::Collider& self, engine::Collider& other) {
    if (self.gameObject() == gameObject()) Check(other);
}

void CarCheck::OnTriggerStay(engine::Collider& self, engine::Collider& other) {
    // Repeating the check catches a truck that was already overlapping when it drove into the
    // zone.
    if (self.gameObject() == gameObject()) Check(other);
}

void CarCheck::OnTriggerExit(engine::Collider& self, engine::Collider& other) {
    if (self.gameObject() != gameObject()) return;
    if (!targetCar || OwnerOf(other) != targetCar) return;
    targetCar = nullptr;
    Stop(false);
}
