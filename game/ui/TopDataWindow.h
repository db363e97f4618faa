#pragma once
// TopDataWindow: the strip at the top of the main screen with the cash and
// diamond balances and the settings button. The balances refresh when the
// window opens and on every GoldChange and DiamondChange.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    Control<engine::Text> txtCurrency{this, "Root/up/BG/Coin/Text"};
    Control<engine::Text> txtDiamond{this, "Root/up/BG/Diamond/Text"};
    Control<engine::Image> imgCoin{this, "Root/up/BG/Coin/imgIcon"};
    Control<engine::Image> imgDiamond{this, "Root/up/BG/Diamond/imgIcon"};
    Control<engine::Button> btnSetting{this, "Root/up/btnSetting"};

    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Both balances, abbreviated with the unit table (three significant digits).
    void RefreshCurrency();
    void OnCurrencyChange();

private:
    Subscriptions m_subs;
};
