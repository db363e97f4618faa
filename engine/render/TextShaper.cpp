/*
 * Turns UTF-8 text into positioned glyph quads, or just its size. Run splits the text into
 * paragraphs, Shape makes glyphs and clusters for them once, and BreakLines cuts the clusters into
 * lines for a given width. Advances are kept per unit of font size, so trying another size repeats
 * only the line breaking. For Layout, Run then walks the lines, fetches glyph bitmaps from the
 * atlas and snaps them to device pixels.
 */
#include "engine/render/TextShaper.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextScripts.h"

namespace engine {

// ------------------------------------------------------------ codepoints

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form, so U+FFFD is written instead.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Fills two parallel arrays: cps[k] starts at byte offsets[k]. A malformed byte becomes one U+FFFD
// and decoding resumes at the very next byte, so the loop always advances and later valid text
// survives.
void DecodeUtf8(std::string_view s, std::vector<char32_t>& cps, std::vector<uint32_t>& offsets) {
    cps.clear();
    offsets.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const uint32_t start = static_cast<uint32_t>(i);
        const unsigned char c = p[i];
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            const size_t need = c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4);
            bool ok = i + need <= n;
            // Keeps the lead byte's payload bits; each continuation adds six. For E2 82 AC, v goes
            // 0x2, 0x82, 0x20AC.
            char32_t v = c & (need == 2 ? 0x1F : (need == 3 ? 0x0F : 0x07));
            for (size_t k = 1; ok && k < need; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (p[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are malformed too.
            if (ok && ((need == 3 && v < 0x800) || (need == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
                       (v >= 0xD800 && v <= 0xDFFF)))
                ok = false;
            if (ok) {
                cp = v;
                len = need;
            }
        }
        cps.push_back(cp);
        offsets.push_back(start);
        i += len;
    }
}

// The no-break spaces U+00A0, U+2007 and U+202F are left out, so they count towards a line's width
// even at its end.
bool TextShaper::IsSpace(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x3000 || c == 0x1680 ||
           (text::InRange(c, 0x2000, 0x200A) && c != 0x2007) || c == 0x205F;
}

// ------------------------------------------------------------ TextShaper

TextShaper::TextShaper(FontSet& fonts, GlyphAtlas& atlas, std::unique_ptr<LineBreaker> breaker)
    : m_fonts(fonts), m_atlas(atlas), m_breaker(breaker ? std::move(breaker) : CreateLineBreaker()) {
    m_buffer = NewShapingBuffer();
}

TextShaper::~TextShaper() {
    // Pairs with NewShapingBuffer in the constructor.
    FreeShapingBuffer(m_buffer);
}

// Cluster values on the glyphs are byte offsets into this paragraph's `text`, not into the whole
// string; Run adds the paragraph's start back. An empty paragraph leaves `out` empty.
void TextShaper::Shape(std::string_view text, const TextStyle& style, int hanRole, Paragraph& out,
                       std::vector<char32_t>& missing) {
    out.glyphs.clear();
    out.clusters.clear();
    std::vector<char32_t> cps;
    std::vector<uint32_t> offsets;
    DecodeUtf8(text, cps, offsets);
    const size_t n = cps.size();
    if (n == 0) return;

    // 1-3. Glyphs of each run, by the platform's shaper.
    ShapeRuns(text, style, hanRole, cps, offsets, out, missing);

    // 4. Clusters in logical order, with the break opportunity before each
    // (a break inside a cluster is never taken).
    m_breaker->Find(std::u32string_view(cps.data(), cps.size()), style.language, m_breaks);
    // The last codepoint starting at or before `byte`: with offsets 0, 1, 4, byte 4 gives
    // upper_bound 3 and so index 2.
    auto cpIndexAt = [&](uint32_t byte) {
        return static_cast<size_t>(std::upper_bound(offsets.begin(), offsets.end(), byte) - offsets.begin()) -
               1;
    };
    const int total = static_cast<int>(out.glyphs.size());
    for (int g = 0; g < total;) {
        // Neighbouring glyphs with one cluster value form a unit that is never split between
        // lines, such as a base letter and its marks.
        int e = g + 1;
        while (e < total && out.glyphs[e].cluster == out.glyphs[g].cluster) ++e;
        Cluster c{g, e, 0, false, false};
        for (int k = g; k < e; ++k) c.advance += out.glyphs[k].advance;
        const size_t cpFirst = cpIndexAt(out.glyphs[g].cluster);
        c.space = IsSpace(cps[cpFirst]);
        if (!out.clusters.empty()) c.breakBefore = m_breaks[cpFirst] != 0;
        out.clusters.push_back(c);
        g = e;
    }
}

// Works in units of the font size: `maxW` and the advances are both per unit, so the caller
// divides the box width by the size.
void TextShaper::BreakLines(const Paragraph& p, int index, float maxW, bool wrap,
                            std::vector<Line>& lines) const {
    const auto& cl = p.clusters;
    const int n = static_cast<int>(cl.size());
    auto width = [&](int b, int e) {
        while (e > b && cl[e - 1].space) --e;  // trailing spaces do not count
        float w = 0;
        for (int k = b; k < e; ++k) w += cl[k].advance;
        return w;
    };
    // An empty paragraph still yields a line, so blank lines take up height.
    if (n == 0) {
        lines.push_back({index, 0, 0, 0});
        return;
    }
    const float eps = 1e-4f;
    int i = 0;
    while (i < n) {
        const int start = i;
        float w = 0;
        int lastBreak = -1;
        int j = start;
        for (; j < n; ++j) {
            // Recorded before the width test, so a break right before the overflowing cluster
            // counts. With "ab cd", 0.5 per cluster and maxW 2, "d" overflows at j = 4 while
            // lastBreak is 3: the line is [0, 3), width 1 without its space.
            if (j > start && cl[j].breakBefore) lastBreak = j;
            // Spaces never overflow a line; they hang past its edge. The j > start test keeps at
            // least one cluster on each line, without which a box narrower than one glyph would
            // loop forever.
            if (wrap && !cl[j].space && j > start && w + cl[j].advance > maxW + eps) break;
            w += cl[j].advance;
        }
        if (j >= n) {
            lines.push_back({index, start, n, width(start, n)});
            break;
        }
        // Break at the last opportunity, or inside the word when it alone is too wide.
        const int end = lastBreak > start ? lastBreak : j;
        lines.push_back({index, start, end, width(start, end)});
        // Spaces at the break are skipped next, so they belong to no line and the following one
        // starts on visible text.
        i = end;
        while (i < n && cl[i].space) ++i;
    }
}

TextLayout TextShaper::Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale) {
    return Run(text, style, box, pixelScale, true);
}

TextLayout TextShaper::Measure(std::string_view text, const TextStyle& style, Vector2 box) {
    return Run(text, style, box, 1, false);
}

// Shared by Layout and Measure. With `place` false it returns once the size, line starts and fit
// are known, before fetching a glyph from the atlas.
TextLayout TextShaper::Run(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale,
                           bool place) {
    TextLayout layout;
    layout.generation = m_atlas.Generation();
    FontFace* primary = m_fonts.Face(FontRole::Latin, style.bold);
    if (!primary) {
        // Without a primary face there are no metrics to lay out with, so only empty text counts
        // as fitting.
        layout.fits = text.empty();
        return layout;
    }
    pixelScale = pixelScale > 0 ? pixelScale : 1;

    // Paragraphs at hard line breaks.
    std::vector<std::string_view> parts;
    size_t s = 0;
    // Runs one step past the end to close the last part: "a\r\n\nb" gives "a", "" and "b", and
    // empty text gives one empty part.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::string_view part = text.substr(s, i - s);
            if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
            parts.push_back(part);
            s = i + 1;
        }
    }
    std::vector<char32_t> allCps;
    std::vector<uint32_t> allOffsets;
    // The whole text is decoded here so that kana in one paragraph picks the Han face for them
    // all.
    DecodeUtf8(text, allCps, allOffsets);
    const int hanRole = text::HanRoleFor(style.language, allCps);
    std::vector<Paragraph> paragraphs(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) Shape(parts[i], style, hanRole, paragraphs[i], layout.missing);

    // Line height per unit of font size. The descender is subtracted, so it is expected to be
    // negative, below the baseline.
    const float lineEm = (primary->Ascender() - primary->Descender() + primary->LineGap()) *
                         (style.lineSpacing > 0 ? style.lineSpacing : 1);
    std::vector<Line> lines;
    // Rebuilds `lines` for one candidate size and returns the widest line per unit of size. A box
    // 200 wide at size 20 leaves 10 units per line; the small slack absorbs float rounding.
    auto measure = [&](float size, bool* fits) {
        lines.clear();
        const float maxW = size > 0 ? box.x / size : 0;
        for (size_t i = 0; i < paragraphs.size(); ++i)
            BreakLines(paragraphs[i], static_cast<int>(i), maxW, style.wrap, lines);
        float widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const float h = static_cast<float>(lines.size()) * lineEm * size;
        *fits = h <= box.y + 0.01f && widest * size <= box.x + 0.01f;
        return widest;
    };

    float size = std::max(1.0f, style.fontSize);
    bool fits = true;
    float widest = 0;
    if (style.bestFit) {
        // The largest whole size that fits, found by bisection between the limits.
        int hi = static_cast<int>(std::floor(style.maxSize > 0 ? style.maxSize : style.fontSize));
        int lo = static_cast<int>(std::ceil(std::max(1.0f, style.minSize)));
        hi = std::max(hi, lo);
        int best = -1;
        // With limits 10 and 20 and text that fits up to 13, it tries 15 (no), 12 (yes), 13 (yes),
        // 14 (no) and keeps 13. This relies on a size that fits implying that smaller ones do.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            measure(static_cast<float>(mid), &fits);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // When no size fits, the smallest is used and the measure below leaves `fits` false.
        size =
            static_cast<float>(best > 0 ? best : static_cast<int>(std::ceil(std::max(1.0f, style.minSize))));
    }
    // Needed even after the search, whose last probe may have been a size that failed: `lines`
    // must match the size used for placement.
    widest = measure(size, &fits);

    layout.fontSize = size;
    layout.lineCount = static_cast<int>(lines.size());
    layout.lineStarts.reserve(lines.size());
    for (const Line& l : lines) {
        const Paragraph& p = paragraphs[l.paragraph];
        // The parts are views into `text`, so the pointer difference is the paragraph's byte
        // offset. In "ab\ncd" the second starts at 3, and its first cluster at 0 gives a line
        // start of 3.
        const auto paragraphStart = static_cast<uint32_t>(parts[l.paragraph].data() - text.data());
        layout.lineStarts.push_back(paragraphStart +
                                    (l.begin < l.end ? p.glyphs[p.clusters[l.begin].glyphBegin].cluster : 0));
    }
    layout.width = widest * size;
    const float lineH = lineEm * size;
    layout.height = lineH * static_cast<float>(lines.size());
    layout.fits = fits;
    if (!place) return layout;

    // y runs upwards from the bottom of the box. For a box 100 high and text 40 high, the top is
    // 100 by default, 70 for Middle and 40 for Bottom.
    float top = box.y;
    if (style.alignV == TextAlignV::Middle) top = box.y * 0.5f + layout.height * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = layout.height;
    // The glyph box (ascender to descender) sits centred in each line's height.
    const float contentH = (primary->Ascender() - primary->Descender()) * size;
    const float baselineFromTop = (lineH - contentH) * 0.5f + primary->Ascender() * size;
    // Glyphs are fetched at their size in device pixels: size 18 at scale 1.5 asks for 27.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
    const float pageInv = 1.0f / static_cast<float>(m_atlas.PageSize());

    std::vector<int> order;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const Paragraph& p = paragraphs[line.paragraph];
        float x0 = 0;
        if (style.alignH == TextAlignH::Center) x0 = (box.x - line.width * size) * 0.5f;
        if (style.alignH == TextAlignH::Right) x0 = box.x - line.width * size;
        const float baseline = top - static_cast<float>(li) * lineH - baselineFromTop;
        // Rounded once per line, so glyphs without a vertical offset share the same pixel row.
        const float baselinePx = std::round(baseline * pixelScale);

        // Glyphs of the line in visual order: right-to-left stretches flipped back.
        order.clear();
        const int gBegin = line.begin < line.end ? p.clusters[line.begin].glyphBegin : 0;
        const int gEnd = line.begin < line.end ? p.clusters[line.end - 1].glyphEnd : 0;
        for (int g = gBegin; g < gEnd; ++g) order.push_back(g);
        // Only right-to-left stretches are reversed, each in its own place: glyphs 0 1 2 3 4 with
        // 2 and 3 right-to-left are drawn as 0 1 3 2 4.
        for (size_t k = 0; k < order.size();) {
            size_t e = k;
            while (e < order.size() && p.glyphs[order[e]].rtl) ++e;
            if (e > k) {
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k),
                             order.begin() + static_cast<std::ptrdiff_t>(e));
                k = e;
            } else {
                ++k;
            }
        }

        float pen = 0;
        for (int g : order) {
            const Glyph& gl = p.glyphs[g];
            const float gx = x0 + (pen + gl.xOffset) * size;
            const float gy = baselinePx + gl.yOffset * size * pixelScale;
            // The pen moves before the slot is checked, so spaces and glyphs without a bitmap
            // still take up their advance.
            pen += gl.advance;
            const GlyphSlot* slot = m_atlas.Get(*gl.face, gl.id, pixelSize);
            if (!slot || slot->empty) continue;
            // The origin is snapped before the bitmap's whole-pixel offset is added, keeping
            // texels on the pixel grid. With gx 10.3, scale 2 and left 1: 20.6 rounds to 21, then
            // 22 / 2 = 11.
            const float originPx = std::round(gx * pixelScale);
            const float left = (originPx + static_cast<float>(slot->left)) / pixelScale;
            const float topY = (std::round(gy) + static_cast<float>(slot->top)) / pixelScale;
            const float w = static_cast<float>(slot->w) / pixelScale,
                        h = static_cast<float>(slot->h) / pixelScale;
            GlyphQuad q;
            // The rectangle starts at its lower edge, hence topY - h.
            q.rect = {left, topY - h, w, h};
            q.u0 = static_cast<float>(slot->x) * pageInv;
            q.u1 = static_cast<float>(slot->x + slot->w) * pageInv;
            // Rows in the atlas page run downwards, so the top edge takes the smaller v and v0 is
            // greater than v1.
            q.v1 = static_cast<float>(slot->y) * pageInv;
            q.v0 = static_cast<float>(slot->y + slot->h) * pageInv;
            q.page = slot->page;
            q.face = gl.face->Id();
            layout.quads.push_back(q);
        }
    }
    return layout;
}

}  // namespace engine
