#pragma once
// Rasterised glyphs, kept in grayscale (coverage) pages on the CPU and
// rasterised on first use: with FreeType on the desktop
// (GlyphAtlasFreeType.cpp), with the browser's canvas on the web
// (engine/platform/WebGlyphAtlas.cpp, where a glyph id names a grapheme
// cluster the shaper met). The renderer copies the rows that
// changed into GL textures before drawing (TakeDirty). Pages are added as
// they fill; when the last allowed page is full the whole atlas is cleared
// and its generation bumped, so cached layouts know to rebuild.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;

struct GlyphSlot {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the page (y from the top row)
    int left = 0, top = 0;           // bitmap offset from the pen position, pixels (top: up from baseline)
    bool empty = true;               // nothing to draw (spaces)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8);

    // The slot of glyph `glyph` of `face` at `pixelSize`, rasterised when new.
    // Null when the platform's rasteriser cannot render it.
    const GlyphSlot* Get(const FontFace& face, uint32_t glyph, int pixelSize);

    int PageSize() const { return m_pageSize; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const uint8_t* PagePixels(int page) const { return m_pages[page].pixels.data(); }
    // Rows [y0, y1) of `page` changed since the last call; false when none did.
    bool TakeDirty(int page, int* y0, int* y1);
    // Changes every time the atlas is cleared to make room.
    uint32_t Generation() const { return m_generation; }
    size_t GlyphCount() const { return m_slots.size(); }
    // Seconds spent rasterising and packing since creation (the atlas build time).
    double RasterSeconds() const { return m_rasterSeconds; }
    void Clear();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int dirtyY0 = 0, dirtyY1 = 0;
    };
    static constexpr int kMaxPixelSize = 512;
    // The slot of a glyph rasterised before, or null.
    const GlyphSlot* Find(const FontFace& face, uint32_t glyph, int pixelSize) const;
    // Packs a rasterised glyph (`slot` with its size and bearings; `pixels`
    // its coverage rows, `pitch` bytes apart) into a page and keeps it.
    const GlyphSlot* Store(const FontFace& face, uint32_t glyph, int pixelSize, GlyphSlot slot,
                           const uint8_t* pixels, int pitch);
    bool Place(int w, int h, GlyphSlot& slot);
    bool PlaceInPage(int pageIndex, int w, int h, GlyphSlot& slot);

    int m_pageSize;
    int m_maxPages;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, GlyphSlot> m_slots;
    uint32_t m_generation = 1;
    double m_rasterSeconds = 0;
};

}  // namespace engine
