#pragma once
// TipUpgradeProxy: the upgrade hint over a floor ("tipUpgrade"): shown while
// the floor's panel is closed and the floor can be upgraded, popping up when
// it appears, and facing the camera every frame.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class FloorView;

class TipUpgradeProxy : public engine::Component {
public:
    FloorView* floorView = nullptr;

    void SetData(FloorView* _floorView) { floorView = _floorView; }
    // Shows or hides the hint when its wanted visibility differs from the current one.
    void RefreshShow();
    void Update() override;

    static void Register();

private:
    // What the last facing was worked out from, and what it set.
    bool m_facingValid = false;
    engine::Quaternion m_camRot;
    engine::Quaternion m_parentRot;
    engine::Quaternion m_facing;
};
