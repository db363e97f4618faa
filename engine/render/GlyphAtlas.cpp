/*
 * Packs glyph coverage bitmaps into square one-byte-per-pixel pages and remembers where each one
 * went. Store asks Place for room, copies the rows in, widens the page's dirty range and files the
 * slot under the key Find looks up; TakeDirty later hands that range out once. Pages fill in
 * horizontal shelves, and when no page has room and no more may be added, all are dropped. Slot
 * pointers stay valid until Clear, since unordered_map does not move its elements when it grows.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"

namespace engine {

namespace {
// One pixel of clear space around each glyph so bilinear filtering stays inside.
constexpr int kPad = 1;

// Face in the top 16 bits, size in the next 16, glyph in the low 32: face 1, size 16, glyph 5
// gives 0x0001001000000005.
uint64_t Key(int face, uint32_t glyph, int px) {
    return (static_cast<uint64_t>(face & 0xffff) << 48) | (static_cast<uint64_t>(px & 0xffff) << 32) | glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : m_pageSize(std::clamp(pageSize, 64, 4096)), m_maxPages(std::max(1, maxPages)) {}

// Every slot handed out before is dead after this; the new generation number is how holders find
// out.
void GlyphAtlas::Clear() {
    m_pages.clear();
    m_slots.clear();
    ++m_generation;
}

bool GlyphAtlas::PlaceInPage(int pageIndex, int w, int h, GlyphSlot& slot) {
    Page& page = m_pages[pageIndex];
    // The shortest shelf that takes the glyph without wasting too much height.
    Shelf* best = nullptr;
    // A shelf may be taller than the glyph by a third plus 2 pixels: a height of 14 accepts
    // shelves from 14 to 20.
    for (Shelf& s : page.shelves)
        if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= m_pageSize &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (page.nextY + h > m_pageSize) return false;
        page.shelves.push_back({page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    slot.page = pageIndex;
    slot.x = best->x + kPad;
    slot.y = best->y + kPad;
    best->x += w;
    return true;
}

bool GlyphAtlas::Place(int w, int h, GlyphSlot& slot) {
    w += 2 * kPad;
    h += 2 * kPad;
    // Checked before any clearing, so an oversized glyph cannot wipe the atlas, and a fresh page
    // is certain to take what passes.
    if (w > m_pageSize || h > m_pageSize) return false;
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i)
        if (PlaceInPage(i, w, h, slot)) return true;
    if (static_cast<int>(m_pages.size()) >= m_maxPages) {
        Log::Warning("GlyphAtlas: all " + std::to_string(m_maxPages) + " pages are full; starting over");
        Clear();
    }
    Page page;
    page.pixels.assign(static_cast<size_t>(m_pageSize) * m_pageSize, 0);
    m_pages.push_back(std::move(page));
    return PlaceInPage(static_cast<int>(m_pages.size()) - 1, w, h, slot);
}

const GlyphSlot* GlyphAtlas::Find(const FontFace& face, uint32_t glyph, int pixelSize) const {
    const auto it = m_slots.find(Key(face.Id(), glyph, std::clamp(pixelSize, 1, kMaxPixelSize)));
    return it == m_slots.end() ? nullptr : &it->second;
}

const GlyphSlot* GlyphAtlas::Store(const FontFace& face, uint32_t glyph, int pixelSize, GlyphSlot slot,
                                   const uint8_t* pixels, int pitch) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    slot.empty = slot.w <= 0 || slot.h <= 0;
    if (!slot.empty) {
        if (!Place(slot.w, slot.h, slot)) {
            Log::Error("GlyphAtlas: glyph " + std::to_string(glyph) + " of " + face.Family() + " at " +
                       std::to_string(pixelSize) + " px does not fit a page");
            return nullptr;
        }
        Page& page = m_pages[slot.page];
        for (int row = 0; row < slot.h; ++row)
            std::memcpy(&page.pixels[static_cast<size_t>(slot.y + row) * m_pageSize + slot.x],
                        pixels + static_cast<ptrdiff_t>(row) * pitch, slot.w);
        const int y0 = slot.y - kPad, y1 = slot.y + slot.h + kPad;
        // An empty range means nothing is pending, so it is replaced; merging with its zeros would
        // stretch the upload up to row 0.
        if (page.dirtyY1 <= page.dirtyY0) {
            page.dirtyY0 = y0;
            page.dirtyY1 = y1;
        } else {
            page.dirtyY0 = std::min(page.dirtyY0, y0);
            page.dirtyY1 = std::max(page.dirtyY1, y1);
        }
    }
    return &m_slots.insert_or_assign(Key(face.Id(), glyph, pixelSize), slot).first->second;
}

bool GlyphAtlas::TakeDirty(int page, int* y0, int* y1) {
    if (page < 0 || page >= PageCount()) return false;
    Page& p = m_pages[page];
    if (p.dirtyY1 <= p.dirtyY0) return false;
    *y0 = std::max(0, p.dirtyY0);
    *y1 = std::min(m_pageSize, p.dirtyY1);
    p.dirtyY0 = p.dirtyY1 = 0;
    return true;
}

}  // namespace engine
