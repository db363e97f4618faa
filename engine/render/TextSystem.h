#pragma once
// Text for the renderer: the fonts, the glyph atlas and the shaper behind one
// cached call. Layouts are kept by (text, style, box, pixel scale) so a label
// that does not change is shaped once, not every frame; entries not used for
// a while are dropped by Trim. A codepoint that no font has is reported with
// Log::Error naming the codepoint and the text (once per text), and drawn as
// the font's missing-glyph box, never silently.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextShaper.h"

namespace engine {

class TextSystem {
public:
    TextSystem();
    ~TextSystem();

    // Finds the fonts; false (logged) when no text can be drawn.
    bool Init();
    bool Ready() const { return m_fonts.Ready(); }

    // The layout of `text` in a box of `box` canvas units at `pixelScale`
    // pixels per unit. The reference stays valid until the next Layout or Trim.
    const TextLayout& Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale);

    // Size of `text` laid out with `style` (best fit ignored), wrapped at
    // `wrapWidth` canvas units, or on one line per paragraph when it is 0 or
    // less: what interface layouts ask before anything is drawn. Shapes but
    // never rasterises; cached like layouts.
    Vector2 Measure(std::string_view text, const TextStyle& style, float wrapWidth);

    // Ends a frame: forgets layouts unused for `maxIdleFrames` frames.
    void Trim(int maxIdleFrames = 120);

    FontSet& Fonts() { return m_fonts; }
    GlyphAtlas& Atlas() { return m_atlas; }
    size_t CachedLayouts() const { return m_cache.size(); }

private:
    struct Entry {
        TextLayout layout;
        long long lastUsed = 0;
    };

    FontSet m_fonts;
    GlyphAtlas m_atlas;
    std::unique_ptr<TextShaper> m_shaper;
    std::unordered_map<std::string, Entry> m_cache;
    std::unordered_set<std::string> m_reported;
    long long m_frame = 0;
    TextLayout m_empty;
};

// "U+0E01" style name of a codepoint.
std::string CodepointName(char32_t cp);

}  // namespace engine
