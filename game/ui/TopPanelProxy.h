#pragma once
// TopPanelProxy: the main screen's top action panel ("Root/Top"): the spin
// wheel, the boost badge (shown while a boost runs, opens the shop), the
// button that flies to the next floor when its lock panel is out of sight,
// and the left panel with the timers, the CEO block, the tip column and the
// farm shortcut.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Subscription.h"
#include "game/ui/CEOPanelProxy.h"
#include "game/ui/Control.h"
#include "game/ui/TimePanelProxy.h"
#include "game/ui/TipPanelProxy.h"

class TopPanelProxy : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    Control<engine::Button> btnSpin{this, "btnSpin"};
    Control<engine::Button> btnMultiple{this, "btnMultiple"};
    Control<engine::Text> txtMultiple{this, "btnMultiple/txtMultiple"};
    Control<engine::Button> btnNewFloor{this, "btnNewFloor"};
    Control<engine::Button> btnFarm{this, "LeftPanel/Farm/tip/BtnInformation"};
    Control<engine::GameObject> farmBlock{this, "LeftPanel/Farm"};
    Control<engine::RectTransform> leftPanelRT{this, "LeftPanel"};
    TimePanelProxy timePanelProxy{this, "LeftPanel/TimeProgress"};
    CEOPanelProxy ceoPanelProxy{this, "LeftPanel/CEO"};
    TipPanelProxy tipPanelProxy{this, "LeftPanel/Tip"};

    void InitCtrl();
    void OnOpen();
    void OnClose();
    // Every frame while the main window is active.
    void Tick(float deltaTime);
    // Shows or hides the whole panel.
    void ShowBtn(bool isShow);

    // Shown while the next floor can be unlocked and its lock panel is out of the camera's view.
    void RefreshNewFloorTip();
    // Shown with the boost manager's text while a boost runs.
    void RefreshBoost();
    // Shown while the dock has two floors or more and the farm is out of the camera's view.
    void RefreshShowFarmButton();
    void OnFarmClick();

private:
    void SetPanelActive(bool active);
    void OnFloorOrFactoryChange();
    void OnRefreshLeftPanelLayout();
    void RebuildLeftPanel();

    bool m_layoutPending = false;
    Subscriptions m_subs;
};
