#pragma once
// UITipView: the main screen's off-screen hint ("Root/UITip"). While some
// vehicle can be upgraded and the forklift unlock sign of the dock lies off
// the right edge of the screen, a button at the edge points at it; a tap flies
// the camera there with a wide view.
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Control.h"

class UITipView : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    Control<engine::Button> btnTruckTip{this, "TipTruck"};
    Control<engine::RectTransform> truckTipRT{this, "TipTruck"};
    engine::Tween scaleTW;
    // Margin from the screen's edges, canvas units.
    float boardOffset = 50;

    void InitCtrl();
    void OnOpen() { RefreshTip(); }
    // Every frame: shows, hides and places the hint.
    void RefreshTip();
    void OnTruckTipClick();
    // Wires and unwires the hint's button (with the window's messages).
    void InitMsg();
    void ClearMsg();
};
