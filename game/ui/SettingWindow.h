#pragma once
// SettingWindow: the settings dialog. Its language button shows the current
// language by its own name and opens the language window; the cloud button
// is there but does nothing.
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    static constexpr const char* kBtnClose = "Root/BG/btnClose";
    static constexpr const char* kBtnLanguage = "Root/BG/btnLanguage";
    static constexpr const char* kTxtLanguage = "Root/BG/btnLanguage/Text";
    static constexpr const char* kBtnCloud = "Root/BG/btnCloud";

    engine::Button* btnClose = nullptr;
    engine::Button* btnLanguage = nullptr;
    engine::Text* txtLanguage = nullptr;
    engine::Button* btnCloud = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // The language button's label: the current language's display name.
    void RefreshLanguage();
    void OnLangChange();

    static void Register();

private:
    Subscriptions m_subs;
};
