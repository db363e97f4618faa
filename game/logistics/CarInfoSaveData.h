#pragma once
// The saved record of one vehicle of one factory: its level and whether it is
// unlocked. Kept by SaveMgr in the factory's group under
// "Factory_{factory}_CarType_{Forklift|Truck}_Index_{index}" (the extra
// vehicles of the rewarded videos use index -1).
#include <nlohmann/json.hpp>

#include "game/save/BaseSaveData.h"
#include "game/save/LocalSave.h"

class CarInfoSaveData : public BaseSaveData {
public:
    int Level = 1;
    bool IsUnlock = false;

    void ApplySaveData(const nlohmann::json& saveData) override {
        // Levels start at 1 (held there, logged); the top is the vehicle's own (CarInfo clamps to it).
        ApplyField(saveData, "Level", Level, 1, LocalSave::MAX_COUNT);
        ApplyField(saveData, "IsUnlock", IsUnlock);
    }
    nlohmann::json ToJson() const override {
        return nlohmann::json{{"Level", Level}, {"IsUnlock", IsUnlock}};
    }
};
