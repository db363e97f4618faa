#pragma once
// SettingWindow: the settings dialog. Its language button shows the current
// language by its own name and opens the language window; the cloud button
// is there but does nothing.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    Control<engine::Button> btnClose{this, "Root/BG/btnClose"};
    Control<engine::Button> btnLanguage{this, "Root/BG/btnLanguage"};
    Control<engine::Text> txtLanguage{this, "Root/BG/btnLanguage/Text"};
    Control<engine::Button> btnCloud{this, "Root/BG/btnCloud"};

    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // The language button's label: the current language's display name.
    void RefreshLanguage();
    void OnLangChange();

private:
    Subscriptions m_subs;
};
