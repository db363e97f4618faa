#pragma once
// The device language: the platform's language numbers and the reading of the
// system locale.
//
//   Language ............. the numbers (also the value stored under "CurLanguage")
//   SystemLanguage() ..... the language of the desktop session's locale
//   SetSystemLanguageOverride  a fixed answer for tests and for the simulator
//   SystemLanguageOverride ... that answer, to carry it into a new process
//
// The locale is read from LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and
// LANG, the first that is set and not "C"/"POSIX" winning: "zh_CN" and
// "zh_SG" are simplified Chinese, "zh_TW", "zh_HK", "zh_MO" and any "Hant"
// script traditional, a bare "zh" plain Chinese; other languages by their
// two-letter code; anything else (or no locale) is Unknown.
#include <optional>
#include <string_view>

struct Language {
    static constexpr int Chinese = 6;  // plain Chinese: shown as simplified Chinese
    static constexpr int Dutch = 9;
    static constexpr int English = 10;
    static constexpr int French = 14;
    static constexpr int German = 15;
    static constexpr int Indonesian = 20;
    static constexpr int Italian = 21;
    static constexpr int Japanese = 22;
    static constexpr int Korean = 23;
    static constexpr int Polish = 27;
    static constexpr int Portuguese = 28;
    static constexpr int Russian = 30;
    static constexpr int Spanish = 34;
    static constexpr int Swedish = 35;
    static constexpr int Thai = 36;
    static constexpr int Turkish = 37;
    static constexpr int Ukrainian = 38;
    static constexpr int Vietnamese = 39;
    static constexpr int ChineseSimplified = 40;
    static constexpr int ChineseTraditional = 41;
    static constexpr int Unknown = 42;
};

// The system language number (Language::Unknown when the locale names none we know).
int SystemLanguage();
// Replaces the answer of SystemLanguage (nothing: read the locale again).
void SetSystemLanguageOverride(std::optional<int> lang);
// The answer set by SetSystemLanguageOverride, if any.
std::optional<int> SystemLanguageOverride();
// The language number of one locale name ("pt_BR.UTF-8", "zh-Hant-TW", "nl").
int LanguageFromLocale(std::string_view locale);
