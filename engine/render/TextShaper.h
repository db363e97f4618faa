#pragma once
// Turns UTF-8 text and a style into positioned glyph quads inside a box:
//   1. itemise  - script per codepoint (marks and punctuation follow their
//                 neighbours), a font per codepoint by script with fallback
//   2. shape    - HarfBuzz, one call per run of one font, script and direction
//                 (in the browser: its canvas, one glyph per grapheme cluster)
//   3. break    - greedy lines at the opportunities of the LineBreaker
//                 (Unicode line breaking, Thai by dictionary); a word too
//                 wide for the box alone is broken between clusters
//   4. fit      - best fit shrinks the size until the lines fit the box
//   5. place    - alignment, baselines snapped to the pixel grid, glyphs
//                 rasterised into the glyph atlas
// A codepoint no font has is returned in `missing` (and drawn as the primary
// font's missing-glyph box); TextSystem reports it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class FontSet;
class FontFace;
class GlyphAtlas;

struct GlyphQuad {
    UiRect rect;                           // relative to the box's bottom-left corner, canvas units
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) bottom-left, (u1, v1) top-right
    int page = 0;                          // glyph atlas page
    int face = -1;                         // FontSet face id the glyph comes from
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float fontSize = 0;  // the size used (smaller than asked under best fit)
    int lineCount = 0;
    std::vector<uint32_t> lineStarts;  // byte offset in the text where each line begins
    float width = 0;                   // widest line, canvas units
    float height = 0;                  // all lines, canvas units
    bool fits = true;                  // everything inside the box
    std::vector<char32_t> missing;     // codepoints no font has, in order of appearance
    uint32_t generation = 0;           // glyph atlas generation the quads belong to
};

class TextShaper {
public:
    // `breaker` decides where lines may break; nullptr takes the platform's.
    TextShaper(FontSet& fonts, GlyphAtlas& atlas, std::unique_ptr<LineBreaker> breaker = nullptr);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Lays `text` out in a box of `box` canvas units; glyphs are rasterised at
    // `pixelScale` pixels per canvas unit.
    TextLayout Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale);
    // Lines, size and fit of the same layout without placing or rasterising glyphs.
    TextLayout Measure(std::string_view text, const TextStyle& style, Vector2 box);

    static bool IsSpace(char32_t cp);

private:
    struct Glyph {
        const FontFace* face;
        uint32_t id;
        float advance, xOffset, yOffset;  // em
        uint32_t cluster;                 // byte offset in the paragraph
        bool rtl;
    };
    struct Cluster {
        int glyphBegin, glyphEnd;
        float advance;  // em
        bool space;
        bool breakBefore;
    };
    struct Paragraph {
        std::vector<Glyph> glyphs;
        std::vector<Cluster> clusters;
    };
    struct Line {
        int paragraph, begin, end;  // clusters [begin, end)
        float width;                // em, trailing spaces excluded
    };

    void Shape(std::string_view text, const TextStyle& style, int hanRole, Paragraph& out,
               std::vector<char32_t>& missing);
    // The platform's part of Shape (TextShaperHarfBuzz.cpp on the desktop,
    // WebTextShaper.cpp in the browser): the glyphs of the paragraph in
    // logical order, each with the byte offset of its cluster, and the
    // codepoints no font has.
    void ShapeRuns(std::string_view text, const TextStyle& style, int hanRole,
                   const std::vector<char32_t>& cps, const std::vector<uint32_t>& offsets, Paragraph& out,
                   std::vector<char32_t>& missing);
    // The platform shaper's reusable state (a HarfBuzz buffer), or null.
    static void* NewShapingBuffer();
    static void FreeShapingBuffer(void* buffer);
    void BreakLines(const Paragraph& p, int index, float maxWidthEm, bool wrap,
                    std::vector<Line>& lines) const;
    TextLayout Run(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale, bool place);

    FontSet& m_fonts;
    GlyphAtlas& m_atlas;
    std::unique_ptr<LineBreaker> m_breaker;
    std::vector<uint8_t> m_breaks;  // per codepoint of the paragraph being shaped, reused
    void* m_buffer = nullptr;       // the platform shaper's state (hb_buffer_t), reused
};

// Decodes UTF-8; malformed bytes become U+FFFD. Each codepoint with its byte offset.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& codepoints, std::vector<uint32_t>& offsets);
// Appends one codepoint as UTF-8; one outside Unicode (or a lone surrogate) becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace engine
