/*
 * Binds one language button to its language: the constructor finds the widgets and subscribes the
 * tap, OnClick applies the language and closes the window, and SetSelected swaps the face. Each
 * widget is checked for null before use.
 */
#include "game/ui/LangBtnView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/SettingsMgr.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/WindowMgr.h"

LangBtnView::LangBtnView(engine::GameObject* go, int _lang, const std::string& displayName)
    : ItemGO(go), lang(_lang) {
    btn = go->GetComponent<engine::Button>();
    imgBG = go->GetComponent<engine::Image>();
    txtName = Util::GetChildControl<engine::Text>(go, kTxtName);
    // A display name is written in its own language, never translated.
    if (txtName) txtName->SetText(displayName);
    // The listener captures this, so the view has to stay at one address while the button can
    // fire.
    if (btn) btn->onClick.AddListener([this] { OnClick(); }, this);
}

void LangBtnView::OnClick() {
    SettingsMgr::Instance().SetCurLang(lang);
    WindowMgr::Instance().CloseWindow<LanguageWindow>();
}

void LangBtnView::SetSelected(bool selected) {
    if (imgBG) Util::SetSprite(imgBG, selected ? kSpriteSelected : kSpriteNormal, "UI");
}
