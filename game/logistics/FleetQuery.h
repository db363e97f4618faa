#pragma once
// What the camera and the main screen ask of the vehicle fleet. The fleet
// (CarMgr) plugs in here: until it exists no vehicle stands in the port, so
// none can be upgraded and there is no first truck or forklift to follow.
#include <optional>

#include "engine/core/Math.h"
#include "game/economy/CarType.h"

struct FleetQuery {
    // CarMgr.HasCanUpgrade(): some vehicle of the current factory can be upgraded now.
    static bool HasCanUpgrade() { return false; }
    // World position of CarMgr.GetFirstCar(type)'s view object; none without such a vehicle.
    static std::optional<engine::Vector3> FirstCarPosition(CarType) { return std::nullopt; }
};
