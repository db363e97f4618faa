#include "game/ui/SettingWindow.h"

#include "game/core/Send.h"
#include "game/data/SettingsMgr.h"
#include "game/ui/LanguageWindow.h"

void SettingWindow::OnPreOpen() {
    RefreshLanguage();
}

void SettingWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener([this] { CloseWindow(); }, this);
    if (btnLanguage)
        btnLanguage->onClick.AddListener([] { WindowMgr::Instance().OpenWindow<LanguageWindow>(); }, this);
    // The language is chosen in the language window over this one: show the
    // new name as soon as it changes, not only on the next opening.
    m_subs.Add(Send::RegisterMsg<SendType::LangChange, &SettingWindow::OnLangChange>(this));
}

void SettingWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListeners(this);
    if (btnLanguage) btnLanguage->onClick.RemoveListeners(this);
    m_subs.Clear();
}

void SettingWindow::RefreshLanguage() {
    // A display name is written in its own language, never translated.
    if (txtLanguage)
        txtLanguage->SetText(SettingsMgr::Instance().GetLanguageDesc(SettingsMgr::Instance().CurLang()));
}

void SettingWindow::OnLangChange() {
    RefreshLanguage();
}
