#pragma once
// SettingsMgr: the player's settings — the current language (read by every
// text through RefLanguage), the music and vibration switches — and the
// vibration request of the game.
//
// The language is chosen once at start-up (Init): the stored "CurLanguage"
// when there is one, used as stored (an entry that is no int reads as English,
// logged); otherwise the device language, plain
// Chinese read as simplified Chinese and unsupported languages as English.
// Setting CurLang stores it and sends LangChange, even when unchanged.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/SystemLanguage.h"

// Haptic presets of the platform service; the game uses LightImpact.
enum class HapticTypes { Selection = 0, LightImpact = 1, MediumImpact = 2, HeavyImpact = 3 };

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* CUR_LANGUAGE_KEY = "CurLanguage";
    static constexpr const char* OPEN_MUSIC_KEY = "OpenMusic";
    static constexpr const char* OPEN_VIRATE_KEY = "OpenVirate";

    // The supported languages with their display names, in the order of the language window.
    static const std::vector<std::pair<int, std::string>>& SupportedLanguages();

    // The current language number; English until Init chooses one. Back to
    // English when the registry is reset.
    static inline int curLang = Language::English;
    std::vector<std::pair<int, std::string>> languageDic;

    ~SettingsMgr() override;

    void Init();
    int CurLang() const { return curLang; }
    void SetCurLang(int lang);
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool open);
    bool OpenVirate() const { return m_OpenVirate; }
    void SetOpenVirate(bool open);

    // "简体中文" for plain and simplified Chinese, the display name of a supported
    // language, "English" for any other number.
    std::string GetLanguageDesc(int lang) const;
    // Asks the haptics service for `hapticTypes` when vibration is on.
    void PlayVibrate(HapticTypes hapticTypes);

    // The platform's haptics service. The desktop has none, so nothing is
    // installed and a vibration does nothing; tests install a recorder.
    static void SetHapticsService(std::function<void(HapticTypes)> service);

    // The language chosen for a fresh install on a device set to `systemLang`.
    static int ChooseLanguage(int systemLang);
    // The language to start in: the saved one (above), or ChooseLanguage of the device's.
    static int StartLanguage();

private:
    bool m_openMusic = true;
    bool m_OpenVirate = true;
};
