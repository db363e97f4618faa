#pragma once
// CarBody: marks a truck bed or trailer (a solid box on the "CarBody" physics
// layer) as part of a truck, so another truck's stop volume (CarCheck) knows
// whose it is.
#include "engine/scene/Component.h"

class CarCheck;

class CarBody : public engine::Component {
public:
    // The physics layer "CarBody": every bed and trailer is on it, and the stop
    // volumes take only it (tools/port.py writes both).
    static constexpr int LAYER = 8;

    void SetCarCheck(CarCheck* _carCheck) { carCheck = _carCheck; }

    CarCheck* carCheck = nullptr;  // the owning truck's stop volume
};
