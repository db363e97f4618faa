#pragma once
// ShipSpeedUpMgr: the harbour's tap area ("ShipSpeedUp" of a dock, beside its
// ClickSpeedUpProxy). While the area is pressed, and for 2 s after the last
// press, the factory manager's IsClickBoost is set and the ships sail twice
// as fast.
#include "engine/scene/Component.h"

class ClickSpeedUpProxy;

class ShipSpeedUpMgr : public engine::Component {
public:
    ClickSpeedUpProxy* clickSpeedUp = nullptr;

    void Awake() override;
    // A dock going out of view leaves no speed-up behind.
    void OnDisable() override;

    static void Register();
};
