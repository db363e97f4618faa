#pragma once
// BottomPanelProxy: the main screen's bottom bar ("Root/Bottom"): the collect
// button with the dock's pile, the dock arrows, and the shop, missions,
// research and achievements buttons with their badges.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/core/Subscription.h"
#include "game/ui/Control.h"

class BottomPanelProxy : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    Control<engine::Button> btnShop{this, "btnShop"};
    Control<engine::Button> btnMission{this, "btnMisson"};
    Control<engine::Button> btnCollect{this, "btnCollect"};
    Control<engine::Button> btnNext{this, "btnNext"};
    Control<engine::Button> btnPre{this, "btnPre"};
    Control<engine::Button> btnUpgrade{this, "btnUpgrade"};
    Control<engine::Button> btnAchievement{this, "btnAchievement"};
    Control<engine::Text> txtCoin{this, "btnCollect/txtGold"};
    Control<engine::UiParticleEmitter> psCoin{this, "btnCollect/FX_box_ui"};
    Control<engine::GameObject> missionTipTR{this, "btnMisson/tip"};
    Control<engine::Text> txtMissionTip{this, "btnMisson/tip/Text"};
    Control<engine::GameObject> achTipTR{this, "btnAchievement/tip"};
    Control<engine::Text> txtAchTip{this, "btnAchievement/tip/Text"};
    Control<engine::GameObject> imgResetWorldTR{this, "btnCollect/imgResetWorld"};
    Control<engine::Text> txtRestWorldLevel{this, "btnCollect/imgResetWorld/Text"};

    void OnOpen();
    void OnClose();
    void Refresh();
    // Shows or hides the shop, missions, research and achievements buttons; the arrows follow their own rule.
    void ShowBtn(bool isShow);

    // The collect button: announces the collection, moves the dock's pile to
    // the balance (with the burst) when there is one, announces the new pile.
    void OnCollectClick();

    void RefreshResetWorld();
    void RefreshMissionTip();
    void RefreshFactoryCoin();
    // The next arrow needs the next dock shown and the whole tutorial done;
    // the previous one a dock before this one and the tutorial done.
    void RefreshWorldBtn();
    void RefreshAchievement();

private:
    void OnFactoryChange();
    void OnUnlockAllView();
    void OnShowNextWorld();
    void OnResetWorldLevelChange();

    Subscriptions m_subs;
};
