#pragma once
// A truck: loaded at the head of the truck line, it drives to a floor and
// unloads there. Levels 1 to 16, carrying 3 to 18 containers.
#include "game/logistics/CarInfo.h"

class TruckInfo : public CarInfo {
public:
    static constexpr int MAX_LEVEL = 16;
    // A full truck leaves this long after its last container came on board.
    static constexpr float FULL_LEAVE_DELAY = 0.8f;

    explicit TruckInfo(int index) : CarInfo(index, CarType::Truck) { max_level = MAX_LEVEL; }

    // None; when unlocked, Move toward the truck line (Truck_LineToGetContainer).
    void SetBeginState() override;
    // One more container unless full; the one that fills the truck sends it
    // off to a floor (Move, next Truck_PutContainer) FULL_LEAVE_DELAY later.
    // Containers offered in between are refused, the truck being full.
    void AddContainer() override;
};
