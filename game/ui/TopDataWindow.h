#pragma once
// TopDataWindow: the strip at the top of the main screen with the cash and
// diamond balances and the settings button. The balances refresh when the
// window opens and on every GoldChange and DiamondChange.
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Text;
inline namespace widgets {
class Image;
}
}  // namespace engine

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr const char* kTxtCurrency = "Root/up/BG/Coin/Text";
    static constexpr const char* kTxtDiamond = "Root/up/BG/Diamond/Text";
    static constexpr const char* kImgCoin = "Root/up/BG/Coin/imgIcon";
    static constexpr const char* kImgDiamond = "Root/up/BG/Diamond/imgIcon";
    static constexpr const char* kBtnSetting = "Root/up/btnSetting";

    engine::Text* txtCurrency = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::Image* imgCoin = nullptr;
    engine::Image* imgDiamond = nullptr;
    engine::Button* btnSetting = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Both balances, abbreviated with the unit table (three significant digits).
    void RefreshCurrency();
    void OnCurrencyChange();

    static void Register();

private:
    Subscriptions m_subs;
};
