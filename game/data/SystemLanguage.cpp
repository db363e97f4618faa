/*
 * Finds the language number of the session. SystemLanguage returns the override when one is set;
 * otherwise it takes a locale name from the environment and maps it with LanguageFromLocale. The
 * environment is read again on each such call, so the override is the only state kept here.
 */
#include "game/data/SystemLanguage.h"

#include <cstdlib>
#include <string>

#include "engine/core/Singleton.h"

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// call this too.
std::optional<int>& Override() {
    static std::optional<int> value;
    return value;
}

// Changes ASCII letters only, so the result does not depend on the process's C locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The locale to use: the first of LANGUAGE (first entry), LC_ALL, LC_MESSAGES, LANG
// that is set, non-empty and not the plain C locale.
std::string LocaleName() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view text(value);
        if (std::string_view(var) == "LANGUAGE") {
            // LANGUAGE may hold a priority list: "de:fr" is cut to "de". Without a colon the whole
            // text stays.
            const size_t colon = text.find(':');
            text = text.substr(0, colon);
        }
        const std::string lower = Lower(text);
        // A skipped value passes the choice to the next variable, so LANGUAGE=C with LANG=fr_FR
        // still gives French. The "c." prefix covers "C.UTF-8".
        if (lower.empty() || lower == "c" || lower == "posix" || lower.rfind("c.", 0) == 0) continue;
        return std::string(text);
    }
    return {};
}

}  // namespace

int LanguageFromLocale(std::string_view locale) {
    // Drop the encoding and modifier: "zh_TW.UTF-8@euro" -> "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string lower = Lower(locale);
    const size_t sep = lower.find_first_of("_-");
    const std::string lang = lower.substr(0, sep);
    const std::string rest = sep == std::string::npos ? std::string() : lower.substr(sep + 1);

    if (lang == "zh") {
        if (rest.empty()) return Language::Chinese;
        // The script is tested before the region and outranks it: "zh-Hans-HK" is simplified
        // although "zh-HK" is traditional.
        if (rest.find("hant") != std::string::npos) return Language::ChineseTraditional;
        if (rest.find("hans") != std::string::npos) return Language::ChineseSimplified;
        const std::string region =
            rest.substr(rest.find_last_of("_-") == std::string::npos ? 0 : rest.find_last_of("_-") + 1);
        if (region == "tw" || region == "hk" || region == "mo") return Language::ChineseTraditional;
        return Language::ChineseSimplified;
    }
    struct Code {
        const char* code;
        int lang;
    };
    // "in" is the former code for Indonesian. The whole language part must match, so "eng" is
    // Unknown.
    static constexpr Code codes[] = {
        {"en", Language::English},    {"fr", Language::French},     {"de", Language::German},
        {"id", Language::Indonesian}, {"in", Language::Indonesian}, {"it", Language::Italian},
        {"ja", Language::Japanese},   {"ko", Language::Korean},     {"pt", Language::Portuguese},
        {"ru", Language::Russian},    {"es", Language::Spanish},    {"th", Language::Thai},
        {"tr", Language::Turkish},    {"vi", Language::Vietnamese}, {"nl", Language::Dutch},
        {"pl", Language::Polish},     {"sv", Language::Swedish},    {"uk", Language::Ukrainian},
    };
    for (const Code& c : codes)
        if (lang == c.code) return c.lang;
    return Language::Unknown;
}

int SystemLanguage() {
    if (Override()) return *Override();
    const std::string locale = LocaleName();
    return locale.empty() ? Language::Unknown : LanguageFromLocale(locale);
}

// The reset hook is registered only on going from no override to one, so replacing an override
// adds no second hook.
void SetSystemLanguageOverride(std::optional<int> lang) {
    // An override lasts until the registry is reset, like every other piece of process state.
    if (lang && !Override()) engine::SingletonRegistry::Register([] { Override().reset(); });
    Override() = lang;
}

std::optional<int> SystemLanguageOverride() {
    return Override();
}
