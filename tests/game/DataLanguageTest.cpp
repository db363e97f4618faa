// Texts, formatting and the language choice.
//
//   DataFormat ...... StringFormat: items, escapes, number formats, mismatches
//   DataLanguage .... RefLanguage::GetValue / GetValueParam over a small table
//   DataSettings .... SettingsMgr / LanguageMgr: choosing, storing and announcing the language
//   DataLocale ...... the system language read from the locale
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/data/D2TableMgr.h"
#include "game/data/LanguageMgr.h"
#include "game/data/RefLanguage.h"
#include "game/data/SettingsMgr.h"
#include "game/data/StringFormat.h"
#include "game/data/SystemLanguage.h"
#include "game/save/LocalSave.h"
#include "support/TestEnv.h"

using engine::Log;
using engine::LogLevel;

namespace {

class DataFormat : public FreshProcess {};
// These cases read the machine's locale, so the fixed test language is lifted.
class DataLocale : public FreshProcess {
protected:
    // The base class runs first because it sets the fixed language; lifting it earlier would be
    // undone.
    void SetUp() override {
        FreshProcess::SetUp();
        SetSystemLanguageOverride(std::nullopt);
    }
};

// Caption line, field line, then the rows. English has no field of its own: the key is the English
// text. Rows after Hello leave cells empty or end early, to exercise the fallback to the key. \\n
// puts a backslash and an n into the cell, not a line break, and the last row has a translation
// that asks for {1} where its key has {0}.
const char* const kLanguageTable =
    "English\tsimplified\tGerman\tSpanish\tFrench\tIndonesian\tItalian\tJapanese\tKorean\tPortuguese\tRussian"
    "\tThai\tTurkish"
    "\tVietnamese\ttraditional\n"
    "Key\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
    "Hello\t你好\tHallo\tHola\tBonjour\tHalo\tCiao\tこんにちは\t안녕하세요\tOlá\tПривет\tสวัสดี\tMerhaba\tXin "
    "chào\t妳好\n"
    "Get {0} Cash!\t获得{0}现金！\t{0} Geld!\t\t\t\t\t\t\t\t\t\t\t\t\n"
    "Two lines\t第一行\\n第二行\tZeile eins\\nZeile zwei\n"
    "Dock {0}, floor {1}\t码头{0}第{1}层\tDock {0}, Etage {1}\n"
    "Broken {0}\t坏{1}\n";

class DataLanguage : public FreshProcess {
protected:
    // Fills the row cache of RefLanguage straight from the text above, so the expected strings do
    // not depend on the shipped language table.
    void SetUp() override {
        FreshProcess::SetUp();
        D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                                D2TableMgr::LoadTableByText("language", kLanguageTable, 2, 3));
    }
};

class DataSettings : public FreshProcess {
protected:
    // Subscribes after the base set-up, so langChanges counts the announcements made from the test
    // body on.
    void SetUp() override {
        FreshProcess::SetUp();
        subs.Add(Send::RegisterMsg<SendType::LangChange>([this] { ++langChanges; }));
    }
    int langChanges = 0;
    // Declared after langChanges and so destroyed before it: the counter the handler writes to
    // outlives the subscriptions.
    Subscriptions subs;
};

// Restores an environment variable when the test ends.
class EnvVar {
public:
    // The value is copied at once, because the pointer from getenv may become invalid with the
    // next setenv or unsetenv. An empty m_old means the variable was not set, which is different
    // from set to "".
    explicit EnvVar(const char* name) : m_name(name) {
        if (const char* v = std::getenv(name)) m_old = v;
    }
    // A variable that did not exist before is removed again and not left behind as an empty one.
    ~EnvVar() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A null pointer removes the variable, so a test can start from an environment without it.
    void Set(const char* value) {
        if (value)
            setenv(m_name, value, 1);
        else
            unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST_F(DataFormat, ItemsAndEscapes) {
    struct Case {
        const char* format;
        FormatArgs args;
        const char* expected;
    };
    // Widths pad with spaces: {0,5} puts three in front of 42, and {0,-4} puts two behind ab. D
    // counts digits without the sign, so D2 turns -5 into -05. Halves round away from zero: 2.25
    // gives 2.3 and 2.5 gives 3. A -0.4 rounded to 0 loses its minus sign, and 0.1f prints as 0.1
    // without the extra digits it would show as a double. Surplus arguments are ignored.
    const Case cases[] = {
        {"Get {0} Cash!", {"1.2K"}, "Get 1.2K Cash!"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {7}, "77"},
        {"{{0}} is {0}", {3}, "{0} is 3"},
        {"unused {0}", {1, 2, 3}, "unused 1"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-4}]", {"ab"}, "[ab  ]"},
        {"{0:D3}", {7}, "007"},
        {"{0:D2}", {-5}, "-05"},
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:0.0}", {3}, "3.0"},
        {"{0:#0.##}", {2.5}, "2.5"},
        {"{0:0}", {-0.4}, "0"},
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {120.0}, "120"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {true}, "True"},
        {"{0:F2}", {"text"}, "text"},
        {"", {1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringFormat::Format(c.format, c.args), c.expected) << c.format;
    // One check after the loop is enough, since the log is not cleared in between and a warning
    // from any case would still be there.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(DataFormat, MismatchShowsTheTextUnformattedAndWarns) {
    struct Case {
        const char* format;
        FormatArgs args;
    };
    // Each format has one defect: an index past the arguments, a brace left open, a stray closing
    // brace, a space before the index, a letter as index, an unknown format letter, D with a
    // fraction, and a pattern with two decimal points.
    const Case cases[] = {
        {"{1}", {"x"}}, {"{0", {"x"}},    {"}", {"x"}},     {"{ 0}", {"x"}},
        {"{a}", {"x"}}, {"{0:Q}", {2.5}}, {"{0:D}", {1.5}}, {"{0:0.0.0}", {1}},
    };
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_FALSE(StringFormat::TryFormat(c.format, c.args).has_value()) << c.format;
        EXPECT_EQ(StringFormat::Format(c.format, c.args), c.format);
        // The count covers the TryFormat() and the Format() call together, so a mismatch may be
        // logged by one of them but not by both.
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << c.format;
    }
    // Text ignores number formats.
    EXPECT_EQ(StringFormat::Format("{0:Q}", {"x"}), "x");
}

TEST_F(DataLanguage, ColumnOfEveryLanguage) {
    struct Case {
        int lang;
        const char* expected;
    };
    // Chinese and ChineseSimplified share the CN column. Dutch has no column and 999 is no
    // language in the list, so both show the key, which is the English text.
    const Case cases[] = {
        {Language::English, "Hello"},
        {Language::Chinese, "你好"},
        {Language::ChineseSimplified, "你好"},
        {Language::ChineseTraditional, "妳好"},
        {Language::German, "Hallo"},
        {Language::Spanish, "Hola"},
        {Language::French, "Bonjour"},
        {Language::Indonesian, "Halo"},
        {Language::Italian, "Ciao"},
        {Language::Japanese, "こんにちは"},
        {Language::Korean, "안녕하세요"},
        {Language::Portuguese, "Olá"},
        {Language::Russian, "Привет"},
        {Language::Thai, "สวัสดี"},
        {Language::Turkish, "Merhaba"},
        {Language::Vietnamese, "Xin chào"},
        {Language::Dutch, "Hello"},
        {999, "Hello"},
    };
    for (const Case& c : cases) {
        // Writes the static directly, without going through SetCurLang(). GetValue() has to look
        // at it on each call for the loop to work.
        SettingsMgr::curLang = c.lang;
        EXPECT_EQ(RefLanguage::GetValue("Hello"), c.expected) << c.lang;
    }
}

TEST_F(DataLanguage, MissingEmptyAndEscapedTexts) {
    SettingsMgr::curLang = Language::Spanish;
    // An empty key gives an empty text and an unknown key gives itself, so a screen shows
    // something readable even without a table row.
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    EXPECT_EQ(RefLanguage::GetValue("No such text"), "No such text");
    EXPECT_EQ(RefLanguage::GetValue("Get {0} Cash!"), "Get {0} Cash!");  // empty cell: the key
    SettingsMgr::curLang = Language::ChineseSimplified;
    // The cell holds a backslash and an n; the lookup turns the pair into a real line break.
    EXPECT_EQ(RefLanguage::GetValue("Two lines"), "第一行\n第二行");
    SettingsMgr::curLang = Language::German;
    EXPECT_EQ(RefLanguage::GetValue("Two lines"), "Zeile eins\nZeile zwei");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);  // a missing text is not an error
}

TEST_F(DataLanguage, GetValueParam) {
    SettingsMgr::curLang = Language::ChineseSimplified;
    // With an empty argument list the text comes back with {0} still in it, and the check at the
    // end shows that this gives no warning. One argument too few, as in the next test, does warn.
    EXPECT_EQ(RefLanguage::GetValueParam("Get {0} Cash!", FormatArgs{}), "获得{0}现金！");
    EXPECT_EQ(RefLanguage::GetValueParam("Get {0} Cash!", "3.5M"), "获得3.5M现金！");
    EXPECT_EQ(RefLanguage::GetValueParam("Dock {0}, floor {1}", 2, 5), "码头2第5层");
    SettingsMgr::curLang = Language::English;
    EXPECT_EQ(RefLanguage::GetValueParam("Dock {0}, floor {1}", FormatArgs{2, "5"}), "Dock 2, floor 5");
    // A key without a row is itself used as the format, so its arguments are still filled in.
    EXPECT_EQ(RefLanguage::GetValueParam("Not in table {0}", 9), "Not in table 9");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(DataLanguage, GetValueParamWithTooFewArgumentsShowsTheTextUnformatted) {
    SettingsMgr::curLang = Language::English;
    // The argument for {0} is there, but the text is not filled in halfway: one missing argument
    // leaves all of it unformatted.
    EXPECT_EQ(RefLanguage::GetValueParam("Dock {0}, floor {1}", 2), "Dock {0}, floor {1}");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // A translation that names an argument its key does not have.
    SettingsMgr::curLang = Language::ChineseSimplified;
    EXPECT_EQ(RefLanguage::GetValueParam("Broken {0}", "x"), "坏{1}");
    // The log is not cleared within this test, so 2 means one warning for each of the two calls.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

TEST_F(DataSettings, FreshInstallChoosesFromTheSystemLanguage) {
    struct Case {
        int system;
        int chosen;
        const char* desc;
    };
    // Plain Chinese is stored as simplified, so later starts find a definite choice. Dutch and an
    // unknown system language have no texts here and fall back to English.
    const Case cases[] = {
        {Language::Chinese, Language::ChineseSimplified, "简体中文"},
        {Language::ChineseTraditional, Language::ChineseTraditional, "繁體中文"},
        {Language::Dutch, Language::English, "English"},
        {Language::Unknown, Language::English, "English"},
        {Language::Korean, Language::Korean, "한국인"},
    };
    for (const Case& c : cases) {
        // Without this the second round would find the number stored by the first and ignore the
        // system language. The local SettingsMgr likewise starts each round without the state of
        // the last.
        LocalSave::DeleteAll();
        SetSystemLanguageOverride(c.system);
        SettingsMgr settings;
        settings.Init();
        EXPECT_EQ(settings.CurLang(), c.chosen) << c.system;
        // Init() has to store its choice as well as use it. The default -1 would show up if the
        // key had not been written.
        EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, -1), c.chosen) << c.system;
        EXPECT_EQ(settings.GetLanguageDesc(settings.CurLang()), c.desc);
    }
}

TEST_F(DataSettings, StoredNumberIsUsedUnchanged) {
    // 99 is no language in the list, yet the stored number wins over the German system language
    // and is kept as it is; just the description falls back to English.
    LocalSave::SetInt(SettingsMgr::CUR_LANGUAGE_KEY, 99);
    SetSystemLanguageOverride(Language::German);
    SettingsMgr::Instance().Init();
    LanguageMgr::Instance().Init();
    EXPECT_EQ(SettingsMgr::curLang, 99);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), 99);
    EXPECT_EQ(SettingsMgr::Instance().GetLanguageDesc(99), "English");
    EXPECT_EQ(LanguageMgr::Instance().GetLangDes(), "English");
    // A stored plain Chinese stays 6 and reads the simplified texts.
    LocalSave::SetInt(SettingsMgr::CUR_LANGUAGE_KEY, Language::Chinese);
    SettingsMgr::Instance().Init();
    EXPECT_EQ(SettingsMgr::curLang, Language::Chinese);
    EXPECT_EQ(SettingsMgr::Instance().GetLanguageDesc(Language::Chinese), "简体中文");
}

TEST_F(DataSettings, StartUpSendsLangChangeTwiceAndEverySetSendsIt) {
    SetSystemLanguageOverride(Language::French);
    // The two managers start in the opposite order to the test above, and the two calls together
    // must announce the language twice.
    LanguageMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    EXPECT_EQ(langChanges, 2);
    SettingsMgr::Instance().SetCurLang(Language::French);  // unchanged, still announced
    EXPECT_EQ(langChanges, 3);
    SettingsMgr::Instance().SetCurLang(Language::Thai);
    // SetCurLang() writes the choice to the save at once, without waiting for a later save step.
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, 0), Language::Thai);
    EXPECT_EQ(langChanges, 4);
}

TEST_F(DataSettings, LanguageListIsInWindowOrder) {
    SettingsMgr::Instance().Init();
    const auto& dic = SettingsMgr::Instance().languageDic;
    // An assert and not an expectation, because front(), back() and dic[1] below are undefined on
    // a list that is too short.
    ASSERT_EQ(dic.size(), 15u);
    EXPECT_EQ(dic.front(), std::make_pair(Language::English, std::string("English")));
    EXPECT_EQ(dic[1].second, "简体中文");
    EXPECT_EQ(dic.back(), std::make_pair(Language::Vietnamese, std::string("Tiếng Việt")));
}

TEST_F(DataSettings, MusicAndVibrationSwitches) {
    SettingsMgr::Instance().Init();
    // Nothing has been stored yet, so both switches show their default, which is on.
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());

    int played = 0;
    SettingsMgr::SetHapticsService([&](HapticTypes type) {
        EXPECT_EQ(type, HapticTypes::LightImpact);
        ++played;
    });
    SettingsMgr::Instance().PlayVibrate(HapticTypes::LightImpact);
    EXPECT_EQ(played, 1);
    SettingsMgr::Instance().SetOpenVirate(false);
    SettingsMgr::Instance().PlayVibrate(HapticTypes::LightImpact);
    // Still 1: with vibration switched off the request ends in SettingsMgr and does not reach the
    // service.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::OPEN_VIRATE_KEY, -1), 0);

    // The stored switches are read back at the next start.
    SettingsMgr::Instance().SetOpenMusic(false);
    // A second object, and not Instance(), so the values must come from LocalSave and not from
    // what the singleton still holds in memory.
    SettingsMgr next;
    next.Init();
    EXPECT_FALSE(next.OpenMusic());
    EXPECT_FALSE(next.OpenVirate());
}

TEST_F(DataSettings, RegistryResetReturnsToEnglish) {
    // A language other than English is chosen first, so the check below cannot pass on an
    // untouched default.
    SettingsMgr::Instance().SetCurLang(Language::Japanese);
    // curLang is static and would survive the destruction of the singleton, so the reset has to
    // set it back explicitly.
    engine::SingletonRegistry::ResetAll();
    EXPECT_EQ(SettingsMgr::curLang, Language::English);
}

TEST_F(DataLocale, LocaleNames) {
    struct Case {
        const char* locale;
        int lang;
    };
    // For Chinese the region or the script decides: TW, HK and Hant are traditional, CN, SG and
    // Hans simplified, and a bare zh stays plain Chinese. The encoding after the dot and the
    // modifier after @ are ignored, as is upper or lower case. in is the old code for Indonesian.
    const Case cases[] = {
        {"zh_CN.UTF-8", Language::ChineseSimplified},
        {"zh_SG", Language::ChineseSimplified},
        {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_HK", Language::ChineseTraditional},
        {"zh-Hant", Language::ChineseTraditional},
        {"zh_Hans_CN", Language::ChineseSimplified},
        {"zh", Language::Chinese},
        {"nl_NL.UTF-8", Language::Dutch},
        {"pt_BR.UTF-8", Language::Portuguese},
        {"de_DE@euro", Language::German},
        {"EN_us", Language::English},
        {"in_ID", Language::Indonesian},
        {"xx_YY", Language::Unknown},
        {"", Language::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.lang) << c.locale;
}

TEST_F(DataLocale, EnvironmentOrder) {
    // All four variables are saved first and cleared below, so the machine's own settings cannot
    // influence a step; the destructors put them back even when a check fails.
    EnvVar language("LANGUAGE"), all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    language.Set(nullptr);
    all.Set(nullptr);
    messages.Set(nullptr);
    lang.Set(nullptr);
    EXPECT_EQ(SystemLanguage(), Language::Unknown);
    // From here on variables are added and none is removed, so each new answer shows that the
    // latest one is preferred to those already set, or, for the C locale, passed over.
    lang.Set("ja_JP.UTF-8");
    EXPECT_EQ(SystemLanguage(), Language::Japanese);
    all.Set("C.UTF-8");  // the plain C locale names no language
    EXPECT_EQ(SystemLanguage(), Language::Japanese);
    messages.Set("ru_RU");
    EXPECT_EQ(SystemLanguage(), Language::Russian);
    // LANGUAGE may hold several choices separated by colons; the first one counts.
    language.Set("fr_FR:en_US");
    EXPECT_EQ(SystemLanguage(), Language::French);
    // The override beats the whole environment, and lifting it brings back the answer from
    // LANGUAGE, which shows that the environment is read anew.
    SetSystemLanguageOverride(Language::Thai);
    EXPECT_EQ(SystemLanguage(), Language::Thai);
    SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(SystemLanguage(), Language::French);
}

TEST_F(DataLocale, FreshInstallOnAChineseOrDutchDevice) {
    EnvVar language("LANGUAGE"), all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    language.Set(nullptr);
    all.Set(nullptr);
    messages.Set(nullptr);
    // The way from the device to the save in one go: zh is read as plain Chinese, and Init()
    // stores that as simplified.
    lang.Set("zh");
    SettingsMgr::Instance().Init();
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, 0), Language::ChineseSimplified);

    // Removes the language stored just above; otherwise the second Init() would keep it and not
    // look at the Dutch locale.
    LocalSave::DeleteAll();
    lang.Set("nl_BE.UTF-8");
    SettingsMgr::Instance().Init();
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, 0), Language::English);
}
