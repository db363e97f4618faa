#pragma once
// Where a vehicle is in its round. A forklift goes warehouse -> forklift line
// -> hand-over at the line's head; a truck goes truck line -> loading at the
// line's head -> unloading at a floor. `Move` is the drive between two of
// these stations; the station it heads for is the vehicle's NextState.
#include <cstdint>

enum class CarState : int32_t {
    None = 0,                         // idle: locked, or cleared
    Move = 1,                         // driving to the next station (NextState)
    Forklift_LineToPutContainer = 2,  // queued in the forklift line
    Forklift_GetContainer = 3,        // loading at the warehouse
    Forklift_PutContainer = 4,        // at the head of its line, handing containers to a truck
    Truck_LineToGetContainer = 5,     // queued in the truck line
    Truck_GetContainer = 6,           // at the head of its line, being loaded
    Truck_PutContainer = 7,           // at a floor, unloading
    AD_Back = 8,                      // an extra vehicle leaving the port
};

inline const char* CarStateName(CarState state) {
    switch (state) {
        case CarState::None:
            return "None";
        case CarState::Move:
            return "Move";
        case CarState::Forklift_LineToPutContainer:
            return "Forklift_LineToPutContainer";
        case CarState::Forklift_GetContainer:
            return "Forklift_GetContainer";
        case CarState::Forklift_PutContainer:
            return "Forklift_PutContainer";
        case CarState::Truck_LineToGetContainer:
            return "Truck_LineToGetContainer";
        case CarState::Truck_GetContainer:
            return "Truck_GetContainer";
        case CarState::Truck_PutContainer:
            return "Truck_PutContainer";
        case CarState::AD_Back:
            return "AD_Back";
    }
    return "?";
}
