#pragma once
// The extra forklift of a rewarded video (drawn as a helicopter): index -1,
// always unlocked and at the top level; never counted among the fleet.
#include "game/logistics/CarInfoSaveData.h"
#include "game/logistics/ForkliftInfo.h"

class ADForkliftInfo : public ForkliftInfo {
public:
    ADForkliftInfo() : ForkliftInfo(AD_INDEX) {}

    void SetADData() override {
        saveData->IsUnlock = true;
        saveData->Level = max_level;
    }
};
