#pragma once
// CarCheck: a truck's stop volume, on its child "CarCheck" (a trigger box in
// front of the cab taking the "CarBody" layer). Inside the check zone (the
// truck's z below -80) a truck whose volume overlaps another truck's bed or
// trailer stops and waits for that truck; when the overlap ends it drives on.
//
//   ignored   while already stopped; the truck's own first bed (and any of
//             its own trailers); a collider off the CarBody layer or with no
//             owner; outside the check zone
//   no deadlock  when the other truck is itself stopped for this one, this
//             one releases itself and goes on instead of waiting: of two
//             trucks meeting, the one that stopped first waits and the
//             other passes
//   release   the overlap with a bed of the truck waited for ends
//
// Stop(isStop) acts only on a change and hands it to the view (speed 0 at
// once, or the normal speed again); while stopped the view ignores speed
// refreshes and taps.
#include <memory>

#include "engine/physics/TriggerHandler.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class VehicleView;

class CarCheck : public engine::Component, public engine::TriggerHandler {
public:
    static constexpr float CHECK_ZONE_Z = -80;

    // Bound to a truck (none to unbind): no target, not stopped; the truck's
    // first bed is "TrailRoot/TruckTrail" under the volume's parent.
    void SetData(VehicleView* carView);
    void Stop(bool isStop);

    void OnTriggerEnter(engine::Collider& self, engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& self, engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& self, engine::Collider& other) override;

    // The truck's view while it lives and is not cleared; none otherwise.
    VehicleView* View() const;

    engine::GameObject* selfBody = nullptr;
    bool isStop = false;
    CarCheck* targetCar = nullptr;  // the truck this one waits for

private:
    void Check(engine::Collider& other);

    // The volume lives on the pooled truck object, which outlives the view.
    std::weak_ptr<VehicleView*> carview;
    static CarCheck* OwnerOf(engine::Collider& other);
};
