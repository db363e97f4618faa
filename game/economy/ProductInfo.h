#pragma once
// A product travelling along a floor's line, with its own progress timer.
// Records are pooled by their factory and reused once their State is None.
#include <cstdint>
#include <string>

#include "game/data/RefEnums.h"

class FloorInfo;

enum class ItemState : int32_t { None = 0, InUse = 1 };

class ProductInfo {
public:
    explicit ProductInfo(std::string _sid) : SID(std::move(_sid)) {}

    // Attaches the record to `_floorInfo` and starts its 3-second run.
    void SetData(FloorInfo* _floorInfo);
    // Detaches it and returns it to the pool.
    void ClearData();
    // Advances the run; at the end the floor earns once and the record is freed.
    void Update(float speedMul);
    bool IsComplete() const { return Progress >= 1; }

    std::string SID;
    ItemState State = ItemState::None;
    FloorInfo* floorInfo = nullptr;
    float Progress = 0;
    LineProductType ProductType = LineProductType{};
    float curTime = 0;
    float productMoveTime = 3;
};
