// Text: style, best fit, preferred size and the headless measure.
//
//   measure hook      - SetMeasure, MeasureText
//   estimate          - ApproximateMeasure (UTF-8 walk, greedy wrapping)
//   best fit, sizes   - ResolvedFontSize, PreferredWidth/Height
//   drawing           - Style, AddToDrawList
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// ------------------------------------------------------------ measure hook

struct MeasureHook {
    Text::Measure measure;
    // Starts at 1 while an unused FitCache holds 0, so an empty cache can never pass for a valid
    // answer.
    uint64_t generation = 1;
};

// One hook shared by all labels. Being a local static, it is built on first use and so is ready
// even for calls made during static initialization.
MeasureHook& Hook() {
    static MeasureHook hook;
    return hook;
}

// ---------------------------------------------------------------- estimate

// Next code point of UTF-8 text; malformed bytes count as one character each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // Needs i < s.size() and always moves i on by at least one, so callers' loops end. The bytes
    // E4 B8 AD give 4, then 0x138, then 0x4E2D.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    if (b >= 0x80 && b < 0xC0) extra = 0;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A sequence cut short ends here; the offending byte is left to start the next character.
        if ((c & 0xC0) != 0x80) break;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

// East Asian blocks and fullwidth forms. Halfwidth forms, from U+FF61, are left out and take the
// narrow advance.
bool IsWide(uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Combining diacritics, and the Thai vowel signs and tone marks written above or below a
// consonant.
bool IsMark(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF);
}

// Width as a fraction of the em; Tokenize multiplies it by the size in pixels.
float Advance(uint32_t c) {
    if (IsMark(c)) return 0.0f;
    if (c == ' ') return 0.28f;
    if (IsWide(c)) return 1.0f;
    if (c < 0x80) return 0.55f;
    return 0.6f;
}

// The smallest piece the wrapping handles at once. `width` is the sum of `widths`; the separate
// values are needed only when a word must be broken inside.
struct Token {
    enum class Kind { Word, Space, Wide, Newline } kind;
    std::vector<float> widths;  // per character, in pixels
    float width = 0;
};

// Neighbouring Word characters merge into one token, while every space and wide character gets its
// own, which is what lets a line break on either side of a wide one. "ab 中c" becomes Word, Space,
// Wide, Word.
std::vector<Token> Tokenize(std::string_view text, float em) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = NextCodePoint(text, i);
        Token::Kind kind = c == '\n'               ? Token::Kind::Newline
                           : c == ' ' || c == '\t' ? Token::Kind::Space
                           : IsWide(c)             ? Token::Kind::Wide
                                                   : Token::Kind::Word;
        const float w = c == '\n' ? 0.0f : Advance(c == '\t' ? ' ' : c) * em;
        // Combining marks stay with the character before them.
        const bool joins =
            !tokens.empty() && ((kind == Token::Kind::Word && tokens.back().kind == Token::Kind::Word) ||
                                (IsMark(c) && tokens.back().kind != Token::Kind::Newline));
        if (joins) {
            tokens.back().widths.push_back(w);
            tokens.back().width += w;
        } else {
            tokens.push_back({kind, {w}, w});
        }
    }
    return tokens;
}

}  // namespace

// Raising the generation makes every cached best-fit size stale, since it was measured with the
// previous hook. An empty function brings the estimate back.
void Text::SetMeasure(Measure measure) {
    Hook().measure = std::move(measure);
    ++Hook().generation;
}

Vector2 Text::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    if (Hook().measure) return Hook().measure(text, style, wrapWidth);
    return ApproximateMeasure(text, style, wrapWidth);
}

Vector2 Text::ApproximateMeasure(std::string_view text, const TextStyle& style, float wrapWidth) {
    // Empty text has no height at all, whereas a lone newline counts as two lines.
    if (text.empty()) return {0, 0};
    const float em = style.fontSize * (style.bold ? 1.05f : 1.0f);
    const float lineHeight = style.fontSize * 1.2f * style.lineSpacing;
    const bool wraps = wrapWidth > 0;
    int lines = 1;
    float line = 0, widest = 0, pendingSpace = 0;
    // Closes the current line. Pending spaces are dropped and not added to the width, so spaces at
    // a break or at the end of a line take no room.
    auto newLine = [&] {
        widest = std::max(widest, line);
        ++lines;
        line = 0;
        pendingSpace = 0;
    };
    for (const Token& t : Tokenize(text, em)) {
        switch (t.kind) {
            case Token::Kind::Newline:
                newLine();
                break;
            case Token::Kind::Space:
                // Spaces are held back until a word follows on the same line; those at the start
                // of a line are ignored.
                if (line > 0) pendingSpace += t.width;
                break;
            case Token::Kind::Word:
            case Token::Kind::Wide:
                // "hello world" at size 20 has two words of 55 and a space of 5.6. At wrap width
                // 100 the sum 115.6 is too wide, so the result is two lines, 55 wide and 48 high.
                if (wraps && line > 0 && line + pendingSpace + t.width > wrapWidth) newLine();
                if (wraps && t.width > wrapWidth) {
                    // A word longer than the line breaks between its characters.
                    line += pendingSpace;
                    pendingSpace = 0;
                    for (float w : t.widths) {
                        // Ten letters of 11 in a width of 50 break as 4, 4 and 2. The test for
                        // line > 0 lets a character wider than the whole line stand alone instead
                        // of leaving an empty line before it.
                        if (line > 0 && line + w > wrapWidth) newLine();
                        line += w;
                    }
                } else {
                    line += pendingSpace + t.width;
                    pendingSpace = 0;
                }
                break;
        }
    }
    // The last line is not closed by newLine, so its width is counted here.
    widest = std::max(widest, line);
    return {widest, lines * lineHeight};
}

// ------------------------------------------------------- best fit, sizes

TextStyle Text::StyleAt(int size) const {
    TextStyle s;
    s.fontSize = static_cast<float>(size);
    s.bold = bold;
    // Splits the anchor into column and row, three columns to a row: value 5 gives horizontal 2
    // and vertical 1.
    const int a = static_cast<int>(alignment);
    s.alignH = static_cast<TextAlignH>(a % 3);
    s.alignV = static_cast<TextAlignV>(a / 3);
    s.wrap = wrap;
    // The size passed in is final, so the receiver must not fit it again.
    s.bestFit = false;
    s.minSize = static_cast<float>(minSize);
    s.maxSize = static_cast<float>(maxSize);
    s.lineSpacing = lineSpacing;
    s.language = language;
    s.shadowColor = shadowColor;
    s.shadowOffset = shadowOffset;
    return s;
}

int Text::ResolvedFontSize() {
    if (!bestFit) return fontSize;
    const RectTransform* rt = rectTransform();
    const Vector2 box = rt ? rt->size() : Vector2{0, 0};
    // Keeps the range valid for odd settings: sizes start at 1, and a minSize of 40 with a maxSize
    // of 20 leaves only 20 to try.
    const int lo = std::max(1, std::min(minSize, maxSize));
    const int hi = std::max(lo, maxSize);
    // Holds the inputs for comparison with the last search. A search over 10..40 can measure the
    // text 31 times, too much to repeat for each draw.
    FitCache key{text, box, fontSize, lo, hi, lineSpacing, wrap, bold, Hook().generation, 0};
    if (m_fit.text == key.text && m_fit.rect == key.rect && m_fit.fontSize == key.fontSize &&
        m_fit.minSize == key.minSize && m_fit.maxSize == key.maxSize &&
        m_fit.lineSpacing == key.lineSpacing && m_fit.wrap == key.wrap && m_fit.bold == key.bold &&
        m_fit.measureGeneration == key.measureGeneration)
        return m_fit.result;
    int chosen = lo;
    // Going down from the largest size, the first that fits is the answer. If none fits, `chosen`
    // is still lo.
    for (int size = hi; size >= lo; --size) {
        const Vector2 m = MeasureText(text, StyleAt(size), wrap ? box.x : 0.0f);
        // The slack absorbs rounding, so text that fits exactly is not made a size smaller.
        if (m.x <= box.x + 0.01f && m.y <= box.y + 0.01f) {
            chosen = size;
            break;
        }
    }
    key.result = chosen;
    m_fit = std::move(key);
    return chosen;
}

TextStyle Text::Style() {
    return StyleAt(ResolvedFontSize());
}

// Uses fontSize even with best fit on, so the preferred width does not depend on the rectangle a
// layout may be about to change.
float Text::PreferredWidth() {
    return MeasureText(text, StyleAt(fontSize), 0).x;
}

// Depends on the current width when wrapping, so a layout must set the width before it asks for
// the height.
float Text::PreferredHeight() {
    const RectTransform* rt = rectTransform();
    const float width = wrap && rt ? rt->size().x : 0.0f;
    return MeasureText(text, StyleAt(fontSize), width).y;
}

// ----------------------------------------------------------------- drawing

void Text::AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Color c = DrawColor(groupAlpha);
    // Leaves before Style(), so fully transparent text costs no best-fit search.
    if (c.a <= 0) return;
    out.AddText(rt->rect(), text, Style(), c, toCanvas);
}

}  // namespace engine
