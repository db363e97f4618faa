#pragma once
// LanguageWindow: one button per supported language, in the order of the
// settings' language list, built once from the hidden template button
// "Root/BG/Bg/Layout/Button". The current language's button stands out.
#include <memory>
#include <vector>

#include "engine/resources/Template.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/LangBtnView.h"

namespace engine {
class Button;
}

class LanguageWindow : public BaseWindowWrapper<LanguageWindow> {
public:
    static constexpr const char* kBtnClose = "Root/BG/btnClose";
    static constexpr const char* kTemplate = "Root/BG/Bg/Layout/Button";

    engine::Button* btnClose = nullptr;
    engine::GameObject* btnTemplate = nullptr;
    std::vector<std::unique_ptr<LangBtnView>> viewList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    static void Register();

private:
    // Builds the buttons once the language list is known.
    void BuildButtons();
    void RefreshSelected();
    // A fresh copy of the template button as authored, under its parent.
    engine::GameObject* CopyTemplate();

    std::unique_ptr<engine::Template> m_buttonTemplate;
    bool m_built = false;
};
