// GlyphAtlas's desktop rasteriser: FreeType renders the glyph at its pixel
// size, and Store packs the coverage into a page.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

// Answers from the map when it can, otherwise has FreeType load and render the glyph and passes
// the bitmap to Store. A failed glyph is not remembered, so asking again tries and logs again.
const GlyphSlot* GlyphAtlas::Get(const FontFace& face, uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (const GlyphSlot* known = Find(face, glyph, pixelSize)) return known;

    const auto start = std::chrono::steady_clock::now();
    FT_Face ft = face.FtFace();
    // The pixel size is state of the shared FT_Face, so it is set before each load; another size
    // may have been used last.
    if (!ft || FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        Log::Error("GlyphAtlas: FreeType cannot render glyph " + std::to_string(glyph) + " of " +
                   face.Family());
        return nullptr;
    }
    const FT_Bitmap& bm = ft->glyph->bitmap;
    GlyphSlot slot;
    slot.w = static_cast<int>(bm.width);
    slot.h = static_cast<int>(bm.rows);
    slot.left = ft->glyph->bitmap_left;
    slot.top = ft->glyph->bitmap_top;
    // The bitmap belongs to the face's glyph slot and is overwritten by the next load, so Store
    // copies it now.
    const GlyphSlot* stored = Store(face, glyph, pixelSize, slot, bm.buffer, bm.pitch);
    m_rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stored;
}

}  // namespace engine
