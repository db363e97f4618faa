#pragma once
// The tutorial's steps, in order; the value is also the step's index.
#include <cstdint>

enum class GuideType : int32_t {
    UnlockFloor = 0,
    FollowCrane = 1,
    UnlockForklift = 2,
    FollowForklift = 3,
    UnlockTruck = 4,
    FollowTruck = 5,
    ClickWarehouse = 6,
    UpgradeTruck = 7,
    ScaleScreen = 8,
};
