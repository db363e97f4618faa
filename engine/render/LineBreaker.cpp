#include "engine/render/LineBreaker.h"

namespace engine {

namespace {

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool IsAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

}  // namespace

void LineBreaker::Find(std::u32string_view text, std::string_view language, std::vector<uint8_t>& breaks) {
    breaks.assign(text.size(), 0);
    if (text.empty()) return;
    Opportunities(text, language, breaks);
    breaks[0] = 0;
    // Korean is written with spaces between words and breaks there: no break
    // inside a word of Hangul (or Hangul run into Latin letters and digits).
    for (size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1], after = text[i];
        if ((IsHangul(before) || IsHangul(after)) && (IsHangul(before) || IsAsciiAlnum(before)) &&
            (IsHangul(after) || IsAsciiAlnum(after)))
            breaks[i] = 0;
    }
}

}  // namespace engine
