#pragma once
// LanguageWindow: one button per supported language, in the order of the
// settings' language list, built once from the hidden template button
// "Root/BG/Bg/Layout/Button". The current language's button stands out.
#include <memory>
#include <vector>

#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/LangBtnView.h"

class LanguageWindow : public BaseWindowWrapper<LanguageWindow> {
public:
    Control<engine::Button> btnClose{this, "Root/BG/btnClose"};
    // Hidden when the window is built; each language's button is a copy.
    Control<engine::GameObject> btnTemplate{this, "Root/BG/Bg/Layout/Button"};
    std::vector<std::unique_ptr<LangBtnView>> viewList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // Builds the buttons once the language list is known.
    void BuildButtons();
    void RefreshSelected();
    // A fresh copy of the template button as authored, under its parent.
    engine::GameObject* CopyTemplate();

    std::unique_ptr<engine::Template> m_buttonTemplate;
    bool m_built = false;
};
