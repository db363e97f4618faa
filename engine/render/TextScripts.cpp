/*
 * Sorts codepoints into scripts by fixed Unicode ranges and picks the regional face for Han
 * characters. HanRoleFor trusts the language tag first and falls back on IsKana and IsHangul over
 * the text. The functions keep no state.
 */
#include "engine/render/TextScripts.h"

#include "engine/render/FontSet.h"

namespace engine::text {

bool IsHangul(char32_t c) {
    return InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F) ||
           InRange(c, 0xA960, 0xA97F) || InRange(c, 0xD7B0, 0xD7FF);
}
bool IsKana(char32_t c) {
    return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F);
}
bool IsCjk(char32_t c) {
    // Hangul is ruled out first because the wide range below contains its compatibility letters:
    // U+3131 lies within 0x2E80 to 0x9FFF.
    if (IsHangul(c)) return false;
    return InRange(c, 0x2E80, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
           InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x3FFFF);
}
bool IsThai(char32_t c) {
    return InRange(c, 0x0E00, 0x0E7F);
}

bool IsIgnorable(char32_t c) {
    return c < 0x20 || InRange(c, 0x7F, 0x9F) || c == 0xAD || InRange(c, 0x200B, 0x200F) ||
           InRange(c, 0x2028, 0x202E) || InRange(c, 0x2060, 0x206F) || InRange(c, 0xFE00, 0xFE0F) ||
           c == 0xFEFF || InRange(c, 0xE0000, 0xE0FFF);
}

int HanRoleFor(std::string_view language, const std::vector<char32_t>& cps) {
    auto starts = [&](std::string_view p) { return language.substr(0, p.size()) == p; };
    auto has = [&](std::string_view p) { return language.find(p) != std::string_view::npos; };
    if (!language.empty()) {
        if (starts("ja")) return static_cast<int>(FontRole::CjkJP);
        if (starts("ko")) return static_cast<int>(FontRole::CjkKR);
        // Tested before plain "zh": "zh-TW" gives CjkTC, while "zh-CN" falls through to CjkSC. The
        // match is case-sensitive.
        if (starts("zh") && (has("Hant") || has("TW") || has("HK") || has("MO")))
            return static_cast<int>(FontRole::CjkTC);
        if (starts("zh")) return static_cast<int>(FontRole::CjkSC);
    }
    // The first kana or Hangul decides; Han characters before it are passed over, since they do
    // not tell the languages apart.
    for (char32_t c : cps) {
        if (IsKana(c)) return static_cast<int>(FontRole::CjkJP);
        if (IsHangul(c)) return static_cast<int>(FontRole::CjkKR);
    }
    return static_cast<int>(FontRole::CjkSC);
}

}  // namespace engine::text
