#pragma once
// A forklift: loads containers at the warehouse and hands them to the truck at
// the head of the truck line. Levels 1 to 9, carrying 3 to 11 containers.
#include "game/logistics/CarInfo.h"

class ForkliftInfo : public CarInfo {
public:
    static constexpr int MAX_LEVEL = 9;

    explicit ForkliftInfo(int index) : CarInfo(index, CarType::Forklift) { max_level = MAX_LEVEL; }

    // None; when unlocked, Move toward the warehouse (Forklift_GetContainer).
    void SetBeginState() override;
};
