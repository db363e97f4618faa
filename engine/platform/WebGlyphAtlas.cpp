// GlyphAtlas's rasteriser in the browser: the canvas draws the grapheme
// cluster a glyph id names (WebTextShaper interned it) at the pixel size,
// and Store packs its coverage into a page.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {

EM_JS(int, qs_text_draw, (const char* font, int id, int px, uint8_t* out, int capacity, int* box),
      { return Module.qsText.draw(UTF8ToString(font), id, px, out, capacity, box); });

}  // namespace

const GlyphSlot* GlyphAtlas::Get(const FontFace& face, uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (const GlyphSlot* known = Find(face, glyph, pixelSize)) return known;

    const auto start = std::chrono::steady_clock::now();
    // Room for the widest cluster at the largest size; grown when one is wider.
    static std::vector<uint8_t> coverage(static_cast<size_t>(kMaxPixelSize) * kMaxPixelSize);
    int box[4] = {};
    if (!qs_text_draw(face.Path().c_str(), static_cast<int>(glyph), pixelSize, coverage.data(),
                      static_cast<int>(coverage.size()), box)) {
        coverage.resize(static_cast<size_t>(box[0]) * static_cast<size_t>(box[1]));
        if (!qs_text_draw(face.Path().c_str(), static_cast<int>(glyph), pixelSize, coverage.data(),
                          static_cast<int>(coverage.size()), box)) {
            Log::Error("GlyphAtlas: the browser cannot draw glyph " + std::to_string(glyph) + " at " +
                       std::to_string(pixelSize) + " px");
            return nullptr;
        }
    }
    GlyphSlot slot;
    slot.w = box[0];
    slot.h = box[1];
    slot.left = box[2];
    slot.top = box[3];
    const GlyphSlot* stored = Store(face, glyph, pixelSize, slot, coverage.data(), slot.w);
    m_rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stored;
}

}  // namespace engine
