#include "game/ui/LanguageWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/LocalAssetMgr.h"
#include "game/data/SettingsMgr.h"

void LanguageWindow::InitCtrl() {
    // Without its template button (reported when the controls were bound)
    // the window shows no languages.
    if (!btnTemplate) return;
    btnTemplate->SetActive(false);
    BuildButtons();
}

void LanguageWindow::OnPreOpen() {
    // The list is filled at start-up; a window made before that builds on its first opening.
    BuildButtons();
    RefreshSelected();
}

void LanguageWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener([this] { CloseWindow(); }, this);
}

void LanguageWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListeners(this);
}

engine::GameObject* LanguageWindow::CopyTemplate() {
    if (!m_buttonTemplate) {
        // The copy is made from the button's node in the window's own
        // template, so every copy starts exactly as the button was authored.
        const engine::Template* window = LocalAssetMgr::Load_UI("LanguageWindow");
        if (!window) return nullptr;
        m_buttonTemplate = window->Part(btnTemplate.path());
        if (!m_buttonTemplate) return nullptr;
    }
    return m_buttonTemplate->Instantiate(btnTemplate->transform().parent());
}

void LanguageWindow::BuildButtons() {
    if (m_built || !btnTemplate) return;
    const auto& languages = SettingsMgr::Instance().languageDic;
    if (languages.empty()) return;
    m_built = true;
    for (const auto& [lang, name] : languages) {
        engine::GameObject* copy = CopyTemplate();
        if (!copy) {
            engine::Log::Error("LanguageWindow: the template button could not be copied");
            return;
        }
        copy->name = "Button_" + std::to_string(lang);
        copy->SetActive(true);
        viewList.push_back(std::make_unique<LangBtnView>(copy, lang, name));
    }
}

void LanguageWindow::RefreshSelected() {
    const int current = SettingsMgr::Instance().CurLang();
    for (const auto& view : viewList) view->SetSelected(view->lang == current);
}
