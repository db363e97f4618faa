#pragma once
// OfflineWindow: the offer after a long absence. It shows what the port earned
// while the game was closed and takes it once (the collect button, which also
// closes the window), twice after a rewarded video, or three times for
// diamonds; each way flies twenty coins to the balance. The offer itself is
// OfflineMgr's (it pays once); the window opens when OfflineMgr makes one.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ActionResult.h"
#include "game/ui/BaseWindowWrapper.h"

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    static constexpr int kFlyCoins = 20;
    // How many times each way pays the offer.
    static constexpr int kOnceMul = 1;
    static constexpr int kVideoMul = 2;
    static constexpr int kDiamondMul = 3;

    Control<engine::Text> txtTitle{this, "Root/BG/title"};
    Control<engine::Text> txtDesc{this, "Root/BG/txtDesc"};
    Control<engine::Text> txtReward{this, "Root/BG/txtReward"};
    Control<engine::Button> btnClose{this, "Root/BG/btnCollect"};
    Control<engine::Button> btnAD{this, "Root/BG/btnAD"};
    Control<engine::Text> txtADMul{this, "Root/BG/btnAD/layout/txtMul"};
    Control<engine::Button> btnDiamond{this, "Root/BG/btnDiamond"};
    Control<engine::Text> txtDiamondMul{this, "Root/BG/btnDiamond/txtMul"};
    Control<engine::Text> txtDiamondCost{this, "Root/BG/btnDiamond/layout/txtCost"};

    // Cash for the time away, as offered.
    double reward = 0;
    // The triple collection's price in diamonds (the window's layout data).
    int diamondCost = 10;

    // Shows the offer OfflineMgr has just made and opens; stays closed when it is worth nothing.
    void OpenWindow();
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Pays the offer `mul` times and flies coins from the window; refused when it was taken already.
    ActionResult Collect(int mul);
    // Collect once and close.
    void OnCloseClick();
    // A rewarded video of the offline kind; SuccessAD when it was watched.
    void OnADClick();
    void SuccessAD();
    // Three times for diamonds; too few diamonds shows "Not much diamonds" and keeps the window.
    void OnDiamondClick();

    static void Register();
};
