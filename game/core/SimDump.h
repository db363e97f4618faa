#pragma once
// The state dump of quayside-sim: game state, balances, current world and
// factory, the vehicles, the open windows, the camera (target, position,
// zoom), and the saved values of every manager.
#include <nlohmann/json.hpp>

nlohmann::json SimDump();
