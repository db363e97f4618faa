// The browser's line breaker: where lines may break, from the browser's own
// word segmentation (Intl.Segmenter, with its dictionaries for Thai, Chinese
// and Japanese) and the line-breaking customs Unicode gives every script:
//   after spaces, and after a hyphen inside a word
//   between words of scripts written without spaces (Thai), and between any
//   two characters of Chinese and Japanese
//   never before closing punctuation, small kana or a following Thai vowel,
//   never after opening brackets and quotes or a leading Thai vowel
// LineBreaker::Find adds what is the same on every platform (Korean words
// kept whole).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/render/LineBreaker.h"
#include "engine/render/TextScripts.h"
#include "engine/render/TextShaper.h"

namespace engine {

namespace {

EM_JS(void, qs_text_word_starts,
      (const char* language, const char* text, int size, uint8_t* out, int capacity),
      { Module.qsText.wordStarts(UTF8ToString(language), UTF8ToString(text, size), out, capacity); });

// Characters that must not begin a line (closing punctuation, small kana, ...).
bool NoLineStart(char32_t c) {
    static const char32_t kList[] = {
        U')', U']', U'}', U'>', U',', U'.', U'!', U'?', U':', U';', U'%', U'\'', U'"', 0x3001, 0x3002, 0xFF0C,
        0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x300D, 0x300F, 0xFF09, 0x3015, 0xFF3D,
        0xFF5D, 0x3009, 0x300B, 0x3011, 0x3019, 0x3017, 0x301F, 0x2019, 0x201D, 0x309D, 0x309E, 0x3005,
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
        0x2026, 0x2025, 0x00BB, 0x203A,
        // Thai vowels that follow their consonant, and the repetition mark
        0x0E30, 0x0E32, 0x0E33, 0x0E45, 0x0E46};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Characters that must not end a line (opening brackets and quotes).
bool NoLineEnd(char32_t c) {
    static const char32_t kList[] = {U'(', U'[', U'{', U'<', 0x300C, 0x300E, 0xFF08, 0x3014, 0xFF3B, 0xFF5B,
                                     0x3008, 0x300A, 0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C, 0x00AB,
                                     0x2039,
                                     // Thai vowels written before their consonant
                                     0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

class WebLineBreaker final : public LineBreaker {
protected:
    void Opportunities(std::u32string_view text, std::string_view language,
                       std::vector<uint8_t>& breaks) override {
        m_utf8.clear();
        for (char32_t c : text) AppendUtf8(m_utf8, c);
        m_wordStarts.assign(text.size(), 0);
        const std::string tag(language);
        qs_text_word_starts(tag.c_str(), m_utf8.c_str(), static_cast<int>(m_utf8.size()), m_wordStarts.data(),
                            static_cast<int>(m_wordStarts.size()));
        for (size_t i = 1; i < text.size(); ++i) {
            const char32_t before = text[i - 1], after = text[i];
            if (TextShaper::IsSpace(after)) continue;  // spaces hang at the end of the line
            bool can = false;
            if (before == 0x200B || TextShaper::IsSpace(before))
                can = true;  // after spaces, and at a zero width space
            else if (NoLineStart(after) || NoLineEnd(before))
                can = false;
            else if ((before == U'-' || before == 0x2010) && after > 0x40)
                can = true;
            else if (text::IsCjk(before) || text::IsCjk(after) || text::IsKana(before) || text::IsKana(after))
                can = true;
            else if (text::IsThai(before) && text::IsThai(after))
                can = m_wordStarts[i] != 0;  // whole Thai words
            breaks[i] = can ? 1 : 0;
        }
    }

private:
    std::string m_utf8;
    std::vector<uint8_t> m_wordStarts;
};

}  // namespace

std::unique_ptr<LineBreaker> CreateLineBreaker() {
    return std::make_unique<WebLineBreaker>();
}

}  // namespace engine
