#pragma once
// The saved record of one vehicle of one factory: its level and whether it is
// unlocked. Kept by SaveMgr in the factory's group under
// "Factory_{factory}_CarType_{Forklift|Truck}_Index_{index}" (the extra
// vehicles of the rewarded videos use index -1).
#include <nlohmann/json.hpp>

#include "game/save/BaseSaveData.h"

class CarInfoSaveData : public BaseSaveData {
public:
    int Level = 1;
    bool IsUnlock = false;

    void ApplySaveData(const nlohmann::json& saveData) override {
        ApplyField(saveData, "Level", Level);
        ApplyField(saveData, "IsUnlock", IsUnlock);
        // Levels start at 1; the top is the vehicle's own (CarInfo clamps to it).
        if (Level < 1) Level = 1;
    }
    nlohmann::json ToJson() const override {
        return nlohmann::json{{"Level", Level}, {"IsUnlock", IsUnlock}};
    }
};
