#pragma once
// TopDataWindow: the strip at the top of the main screen with the cash and
// diamond balances, their "add" buttons (the shop), the settings button and a
// close button that another window may borrow (the shop closes itself through
// it). It also flies reward coins to the balances.
//
//   balances ...... RefreshCurrency, on opening and on every GoldChange / DiamondChange
//   borrowed close  ShowTopClose (the window it closes), OnCloseClick
//   fly coins ..... ShowFlyCoin: count icons, 0.05 s apart, from a world point to a balance
//   anchor ........ CanvasToPosition: a canvas position as a world position
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyType.h"
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr float kFlyWait = 0.05f;
    static constexpr const char* kFlyFolder = "Particle";
    static constexpr const char* kFlyName = "FxFly";

    Control<engine::Text> txtCurrency{this, "Root/up/BG/Coin/Text"};
    Control<engine::Text> txtDiamond{this, "Root/up/BG/Diamond/Text"};
    Control<engine::Image> imgCoin{this, "Root/up/BG/Coin/imgIcon"};
    Control<engine::Image> imgDiamond{this, "Root/up/BG/Diamond/imgIcon"};
    Control<engine::Button> btnAddMoney{this, "Root/up/BG/Coin/BtnAdd"};
    Control<engine::Button> btnAddDiamond{this, "Root/up/BG/Diamond/BtnAdd"};
    Control<engine::Button> btnSetting{this, "Root/up/btnSetting"};
    Control<engine::Button> btnClose{this, "Root/up/btnClose"};
    Control<engine::GameObject> Point{this, "Point"};

    // The window btnClose closes; empty when none.
    std::string closeWindowName;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Both balances, abbreviated with the unit table (three significant digits).
    void RefreshCurrency();
    // Shows or hides both "add" buttons.
    void ShowButton(bool isShow);
    // Shows btnClose, which will close the window `winName`.
    void ShowTopClose(const std::string& winName);
    void OnCloseClick();
    // `count` coins of `kind` (0 cash, 1 diamonds; any other kind flies cash
    // icons to the world origin) from the world position `start`.
    void ShowFlyCoin(CurrencyType kind, engine::Vector3 start, int count);
    // The world position of the canvas position `canvasPos` (local to the window).
    engine::Vector3 CanvasToPosition(engine::Vector3 canvasPos);

private:
    void OnCurrencyChange();
    engine::Routine FlyCoins(std::string icon, engine::Vector3 start, engine::Vector3 target, int count);

    Subscriptions m_subs;
};
