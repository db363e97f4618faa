#pragma once
// What a vehicle model asks of its view. The model (CarInfo) forwards its
// state changes, its per-frame tick, its unlock and upgrade here while a view
// is attached, and clears the view when the factory is left; the registry
// (CarMgr) asks every view to re-read its speed when the speed boost changes.
//
// The forklift and truck views (pooled scene objects with their motion, queue
// and tap components) derive from this. Every operation but RefreshSpeed and
// Clear does nothing unless a view gives it something to do.
#include "game/logistics/CarState.h"

namespace engine {
class Transform;
}
class CarInfo;

class CarView {
public:
    virtual ~CarView() = default;

    // Driving speed and turning speed from the boost state (the speed boost,
    // and for an extra vehicle its place in its queue).
    virtual void RefreshSpeed() = 0;
    // Every frame while the factory is shown, before StateUpdate.
    virtual void m_Update() {}
    virtual void StateEnter(CarState state) { (void)state; }
    virtual void StateUpdate() {}
    virtual void StateExit(CarState state) { (void)state; }
    // The model was unlocked (an effect, then the begin state) or upgraded.
    virtual void Unlock() {}
    virtual void Upgrade() {}
    // The factory is left: stop moving, leave any queue, give the scene object back.
    virtual void Clear() = 0;
    // Where the vehicle stands in the scene; null without a scene object.
    virtual const engine::Transform* GetTransform() const { return nullptr; }
    // A floor was unlocked: a truck with nowhere to deliver tries again.
    virtual void OnFloorUnlock() {}
    // Containers this vehicle holds: on a forklift's forks, on a truck's beds.
    virtual int CarriedCount() const { return 0; }
    // Containers this vehicle has let go of that are still in the air (a
    // truck's, flying onto a floor's stack).
    virtual int InFlightCount() const { return 0; }
};
