#pragma once
// Why a rewarded video is shown; the value's name is also the ad's name.
#include <cstdint>

enum class AdType : int32_t {
    None = 0,
    Offline = 1,
    Prestige = 2,
    Spin = 3,
    TipGift = 4,
    skip_unlock_time = 5,
    FreeUpgrade = 6,
    fly_coin = 7,
    fly_collect = 8,
    fly_boost = 9,
    CEO = 10,
    fly_Forklift = 11,
    fly_Truck = 12,
    fly_Diamond = 13,
};
