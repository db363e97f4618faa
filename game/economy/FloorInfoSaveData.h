#pragma once
// The saved record of one floor: the containers stacked at its crane. Kept by
// SaveMgr under "Factory_{factory}_Floor_{floor number}" and written by it.
#include <nlohmann/json.hpp>

#include "game/save/BaseSaveData.h"
#include "game/save/LocalSave.h"

class FloorInfoSaveData : public BaseSaveData {
public:
    int ContainerCount = 6;

    void ApplySaveData(const nlohmann::json& saveData) override {
        // A negative stack cannot be shown or lifted; a damaged record starts empty instead.
        ApplyField(saveData, "ContainerCount", ContainerCount, 0, LocalSave::MAX_COUNT);
    }
    nlohmann::json ToJson() const override { return nlohmann::json{{"ContainerCount", ContainerCount}}; }
};
