#pragma once
// Which script a codepoint belongs to, as far as text layout needs to know:
// the blocks that pick a font (Thai, Han, kana, Hangul), the characters that
// are never drawn, and which regional Han face a text takes. Shared by the
// shapers of each platform (HarfBuzz on the desktop, the browser's canvas).
#include <string_view>
#include <vector>

namespace engine::text {

inline bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool IsHangul(char32_t c);
bool IsKana(char32_t c);
// Characters of scripts written without spaces, where a line may break between any two.
bool IsCjk(char32_t c);
bool IsThai(char32_t c);
// Invisible format characters: never reported as missing, never drawn.
bool IsIgnorable(char32_t c);
// Which of the CJK faces (a FontRole) draws Han characters for this text:
// by its language tag, else by kana or Hangul in it, else simplified Chinese.
int HanRoleFor(std::string_view language, const std::vector<char32_t>& cps);

}  // namespace engine::text
