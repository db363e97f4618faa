#pragma once
// What the camera and the main screen ask of the vehicle fleet. Whether a
// vehicle can be upgraded is the fleet's own answer (CarMgr). The vehicles'
// scene objects plug in here: until the forklift and truck views exist no
// vehicle stands in the port, so there is no first truck or forklift to follow.
#include <optional>

#include "engine/core/Math.h"
#include "game/economy/CarType.h"
#include "game/logistics/CarMgr.h"

struct FleetQuery {
    // CarMgr.HasCanUpgrade(): some vehicle kind of the current factory can be upgraded now.
    static bool HasCanUpgrade() { return CarMgr::HasInstance() && CarMgr::Instance().HasCanUpgrade(); }
    // World position of CarMgr.GetFirstCar(type)'s view object; none without such a vehicle view.
    static std::optional<engine::Vector3> FirstCarPosition(CarType) { return std::nullopt; }
};
