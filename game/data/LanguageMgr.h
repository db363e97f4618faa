#pragma once
// LanguageMgr: a second holder of the language choice, chosen by the same
// rules as SettingsMgr and stored under the same key. The game reads the
// current language from SettingsMgr; this holder is initialised first at
// start-up and keeps its own copy.
#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/SystemLanguage.h"

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    int curLang = Language::English;
    std::vector<std::pair<int, std::string>> languageDic;

    void Init();
    int CurLang() const { return curLang; }
    // Stores the number under "CurLanguage" and sends LangChange.
    void SetCurLang(int lang);
    void SwitchLanguage(int language) { SetCurLang(language); }
    // Display name of this holder's language (same rule as SettingsMgr::GetLanguageDesc).
    std::string GetLangDes() const;
};
