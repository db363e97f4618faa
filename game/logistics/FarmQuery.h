#pragma once
// What the main screen asks of the salvage farm. The farm (FarmMgr) plugs in
// here: until it exists the port has no farm, so there is no camera point to
// fly to and the farm shortcut stays hidden.
#include <optional>

#include "engine/core/Math.h"

struct FarmQuery {
    // World position of FarmMgr.View.cameraPoint; none without a farm view.
    static std::optional<engine::Vector3> CameraPoint() { return std::nullopt; }
};
