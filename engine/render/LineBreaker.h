#pragma once
// LineBreaker: where a line of text may break. The rules are Unicode line
// breaking (UAX #14: spaces, hyphens, punctuation that must not start or end a
// line, breaks between Chinese and Japanese characters) with a dictionary for
// scripts written without spaces between words (Thai), so words stay whole.
//
//   auto breaker = CreateLineBreaker();
//   std::vector<uint8_t> breaks;
//   breaker->Find(U"ภาษาไทย", "th", breaks);   // breaks[4]: a line may start at "ไทย"
//
// The platform supplies the rules through Opportunities (ICU on the desktop;
// a browser build brings its own). Find adds what is the same everywhere:
// Korean keeps its words whole and breaks at spaces, and nothing breaks before
// the first character.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class LineBreaker {
public:
    virtual ~LineBreaker() = default;

    // One flag per codepoint of `text` (a paragraph, no hard line breaks): 1
    // when a line may start at that codepoint. `language` is a BCP 47 tag
    // ("th", "zh-Hant", "" for none); it picks the language's customs where
    // they differ (Japanese small kana).
    void Find(std::u32string_view text, std::string_view language, std::vector<uint8_t>& breaks);

protected:
    // The platform's opportunities: `breaks` comes sized to `text`, all 0.
    virtual void Opportunities(std::u32string_view text, std::string_view language,
                               std::vector<uint8_t>& breaks) = 0;
};

// The line breaker of this platform.
std::unique_ptr<LineBreaker> CreateLineBreaker();

}  // namespace engine
