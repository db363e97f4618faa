/*
 * Takes the start language from SettingsMgr and routes each change through SetCurLang, which
 * stores the number and then announces it.
 */
#include "game/data/LanguageMgr.h"

#include "game/core/Send.h"
#include "game/data/SettingsMgr.h"
#include "game/save/LocalSave.h"

void LanguageMgr::Init() {
    languageDic = SettingsMgr::SupportedLanguages();
    SetCurLang(SettingsMgr::StartLanguage());
}

void LanguageMgr::SetCurLang(int lang) {
    curLang = lang;
    LocalSave::SetInt(SettingsMgr::CUR_LANGUAGE_KEY, lang);
    // Sent last, so a handler that reads curLang gets the new language.
    Send::SendMsg<SendType::LangChange>();
}

std::string LanguageMgr::GetLangDes() const {
    // Both Chinese numbers share one name.
    if (curLang == Language::Chinese || curLang == Language::ChineseSimplified) return "简体中文";
    for (const auto& [number, name] : SettingsMgr::SupportedLanguages())
        if (number == curLang) return name;
    return "English";
}
