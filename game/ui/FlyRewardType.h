#pragma once
// What a reward bubble or an ad-vehicle offer grants; the main screen's timer
// column names its four timed rewards with the same values.
#include <cstdint>

enum class FlyRewardType : int32_t {
    Coin = 0,
    AutoCollect = 1,
    Boost = 2,
    AD_Forklift = 3,
    AD_Truck = 4,
    FarmDiamond = 5,
};
