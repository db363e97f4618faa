/*
 * Loads, changes and stores the player's settings and forwards vibration requests. Init reads both
 * switches and picks the language, and the setters write each change to LocalSave at once. The
 * current language and the haptics service are static state, so both are cleared explicitly on
 * reset.
 */
#include "game/data/SettingsMgr.h"

#include <cstdint>

#include "game/core/Send.h"
#include "game/save/LocalSave.h"

namespace {
// Returns a reference to one shared slot, created on first use and empty until a service is
// installed.
std::function<void(HapticTypes)>& Haptics() {
    static std::function<void(HapticTypes)> service;
    return service;
}
}  // namespace

const std::vector<std::pair<int, std::string>>& SettingsMgr::SupportedLanguages() {
    static const std::vector<std::pair<int, std::string>> languages = {
        {Language::English, "English"},
        {Language::ChineseSimplified, "简体中文"},
        {Language::ChineseTraditional, "繁體中文"},
        {Language::German, "Deutsch"},
        {Language::Spanish, "Español"},
        {Language::French, "français"},
        {Language::Indonesian, "Bahasa Indonesia"},
        {Language::Italian, "Italiano"},
        {Language::Japanese, "日本語"},
        {Language::Korean, "한국인"},
        {Language::Portuguese, "português"},
        {Language::Russian, "русский"},
        {Language::Thai, "ไทย"},
        {Language::Turkish, "Türk"},
        {Language::Vietnamese, "Tiếng Việt"},
    };
    return languages;
}

// curLang is static and outlives the instance, so it is put back by hand.
SettingsMgr::~SettingsMgr() {
    curLang = Language::English;
}

int SettingsMgr::ChooseLanguage(int systemLang) {
    // Plain Chinese is not in the supported list; without this line it would end as English.
    if (systemLang == Language::Chinese) return Language::ChineseSimplified;
    for (const auto& [lang, name] : SupportedLanguages())
        if (lang == systemLang) return lang;
    return Language::English;
}

int SettingsMgr::StartLanguage() {
    // The device language counts only while nothing is stored. Init stores its choice through
    // SetCurLang, so later starts take the saved number.
    if (!LocalSave::HasKey(CUR_LANGUAGE_KEY)) return ChooseLanguage(SystemLanguage());
    // Any number is used as stored (one the game has no texts for shows English);
    // an entry that is no int at all reads as English, logged and kept aside.
    return LocalSave::LoadInt(CUR_LANGUAGE_KEY, Language::English, INT32_MIN, INT32_MAX);
}

void SettingsMgr::Init() {
    // Both switches default to on when no entry exists.
    m_OpenVirate = LocalSave::GetBool(OPEN_VIRATE_KEY, true);
    m_openMusic = LocalSave::GetBool(OPEN_MUSIC_KEY, true);
    languageDic = SupportedLanguages();
    SetCurLang(StartLanguage());
}

void SettingsMgr::SetCurLang(int lang) {
    // Set before the message goes out, so a listener that calls RefLanguage::GetValue already gets
    // the new language.
    curLang = lang;
    LocalSave::SetInt(CUR_LANGUAGE_KEY, lang);
    Send::SendMsg<SendType::LangChange>();
}

void SettingsMgr::SetOpenMusic(bool open) {
    m_openMusic = open;
    LocalSave::SetBool(OPEN_MUSIC_KEY, open);
}

void SettingsMgr::SetOpenVirate(bool open) {
    m_OpenVirate = open;
    LocalSave::SetBool(OPEN_VIRATE_KEY, open);
}

std::string SettingsMgr::GetLanguageDesc(int lang) const {
    if (lang == Language::Chinese || lang == Language::ChineseSimplified) return "简体中文";
    for (const auto& [number, name] : SupportedLanguages())
        if (number == lang) return name;
    return "English";
}

void SettingsMgr::PlayVibrate(HapticTypes hapticTypes) {
    if (!m_OpenVirate) return;
    // Calling an empty std::function throws, so the slot is tested first.
    if (Haptics()) Haptics()(hapticTypes);
}

void SettingsMgr::SetHapticsService(std::function<void(HapticTypes)> service) {
    // Like the other process state, an installed service goes with a registry reset.
    if (service && !Haptics()) engine::SingletonRegistry::Register([] { Haptics() = nullptr; });
    Haptics() = std::move(service);
}
