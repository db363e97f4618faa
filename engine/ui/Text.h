#pragma once
// Text: a label. Shaped, wrapped and aligned by the renderer's text system;
// here it knows its settings and, through the measure hook, how big its text
// is, so best fit and layouts work without a display.
//
// The measure hook answers the size of a text laid out with a style, wrapped
// at `wrapWidth` (no wrapping when it is 0 or less). The renderer installs
// its shaper with SetMeasure; until then a deterministic estimate is used
// (ApproximateMeasure), so headless runs lay out the same way every time.
//
// Best fit picks the largest whole font size from maxSize down to minSize at
// which the text fits the rectangle (minSize when none does); the draw list
// gets the chosen size with best fit already applied.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    using Measure = std::function<Vector2(std::string_view text, const TextStyle& style, float wrapWidth)>;

    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1;
    bool bold = false;
    // BCP 47 language of the text ("zh-Hans", "th", ...); empty: guessed from the text.
    std::string language;
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{2, -2};

    void SetText(std::string value) { text = std::move(value); }
    // The font size drawn: fontSize, or the best-fit size for the current rect.
    int ResolvedFontSize();
    // The style handed to the renderer (with the resolved size).
    TextStyle Style();
    // Unwrapped width of the text, and its height wrapped at the current width.
    float PreferredWidth() override;
    float PreferredHeight() override;

    void AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) override;

    static void SetMeasure(Measure measure);
    static Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth);
    // The headless estimate: Latin about half an em per character, CJK a full
    // em, combining marks nothing; words wrap at spaces, CJK anywhere; line
    // height 1.2 em times the line spacing.
    static Vector2 ApproximateMeasure(std::string_view text, const TextStyle& style, float wrapWidth);

private:
    TextStyle StyleAt(int size) const;

    // Last best-fit answer, reused while nothing it depends on changes.
    struct FitCache {
        std::string text;
        Vector2 rect{-1, -1};
        int fontSize = 0, minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        bool wrap = false, bold = false;
        uint64_t measureGeneration = 0;
        int result = 0;
    } m_fit;
};

}  // namespace engine
