#pragma once
// The extra truck of a rewarded video: index -1, always unlocked and at the
// top level (the largest load); never counted among the fleet.
#include "game/logistics/CarInfoSaveData.h"
#include "game/logistics/TruckInfo.h"

class ADTruckInfo : public TruckInfo {
public:
    ADTruckInfo() : TruckInfo(AD_INDEX) {}

    void SetADData() override {
        saveData->IsUnlock = true;
        saveData->Level = max_level;
    }
};
