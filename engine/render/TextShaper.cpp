#include "engine/render/TextShaper.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

// ------------------------------------------------------------ codepoints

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

namespace {

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool IsHangul(char32_t c) {
    return InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F) ||
           InRange(c, 0xA960, 0xA97F) || InRange(c, 0xD7B0, 0xD7FF);
}
bool IsKana(char32_t c) {
    return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F);
}
// Characters of scripts written without spaces, where a line may break between any two.
bool IsCjk(char32_t c) {
    if (IsHangul(c)) return false;
    return InRange(c, 0x2E80, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
           InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x3FFFF);
}
// Invisible format characters: never reported as missing, never drawn.
bool IsIgnorable(char32_t c) {
    return c < 0x20 || InRange(c, 0x7F, 0x9F) || c == 0xAD || InRange(c, 0x200B, 0x200F) ||
           InRange(c, 0x2028, 0x202E) || InRange(c, 0x2060, 0x206F) || InRange(c, 0xFE00, 0xFE0F) ||
           c == 0xFEFF || InRange(c, 0xE0000, 0xE0FFF);
}

// Which of the CJK faces draws Han characters for this text.
int HanRoleFor(std::string_view language, const std::vector<char32_t>& cps) {
    auto starts = [&](std::string_view p) { return language.substr(0, p.size()) == p; };
    auto has = [&](std::string_view p) { return language.find(p) != std::string_view::npos; };
    if (!language.empty()) {
        if (starts("ja")) return static_cast<int>(FontRole::CjkJP);
        if (starts("ko")) return static_cast<int>(FontRole::CjkKR);
        if (starts("zh") && (has("Hant") || has("TW") || has("HK") || has("MO")))
            return static_cast<int>(FontRole::CjkTC);
        if (starts("zh")) return static_cast<int>(FontRole::CjkSC);
    }
    for (char32_t c : cps) {
        if (IsKana(c)) return static_cast<int>(FontRole::CjkJP);
        if (IsHangul(c)) return static_cast<int>(FontRole::CjkKR);
    }
    return static_cast<int>(FontRole::CjkSC);
}

bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

bool TextShaper::IsSpace(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x3000 || c == 0x1680 ||
           (InRange(c, 0x2000, 0x200A) && c != 0x2007) || c == 0x205F;
}

// ------------------------------------------------------------ TextShaper

TextShaper::TextShaper(FontSet& fonts, GlyphAtlas& atlas, std::unique_ptr<LineBreaker> breaker)
    : m_fonts(fonts), m_atlas(atlas), m_breaker(breaker ? std::move(breaker) : CreateLineBreaker()) {
    m_buffer = hb_buffer_create();
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(static_cast<hb_buffer_t*>(m_buffer));
}

void TextShaper::Shape(std::string_view text, const TextStyle& style, int hanRole, Paragraph& out,
                       std::vector<char32_t>& missing) {
    out.glyphs.clear();
    out.clusters.clear();
    std::vector<char32_t> cps;
    std::vector<uint32_t> offsets;
    DecodeUtf8(text, cps, offsets);
    const size_t n = cps.size();
    if (n == 0) return;

    // 1. Scripts: neutral characters take the script of what precedes them,
    // or at the start of the text of what follows.
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(n);
    std::vector<bool> inherited(n);
    for (size_t i = 0; i < n; ++i) {
        scripts[i] = hb_unicode_script(ufuncs, cps[i]);
        inherited[i] = scripts[i] == HB_SCRIPT_INHERITED || hb_unicode_general_category(ufuncs, cps[i]) ==
                                                                HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
    }
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < n; ++i) {
        if (!IsNeutralScript(scripts[i]))
            last = scripts[i];
        else if (last != HB_SCRIPT_INVALID)
            scripts[i] = last;
    }
    hb_script_t next = HB_SCRIPT_LATIN;
    for (size_t i = n; i-- > 0;) {
        if (!IsNeutralScript(scripts[i]))
            next = scripts[i];
        else
            scripts[i] = next;
    }

    // 2. A face per codepoint.
    const bool bold = style.bold;
    FontFace* primary = m_fonts.Face(FontRole::Latin, bold);
    std::vector<FontFace*> faces(n, primary);
    FontFace* prev = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        FontFace* chosen = nullptr;
        const bool neutral = IsNeutralScript(hb_unicode_script(ufuncs, c));
        if (IsIgnorable(c)) {
            chosen = prev ? prev : primary;
        } else if ((inherited[i] || neutral) && prev && prev->HasGlyph(c)) {
            // Marks stay with their base; spaces and punctuation with their run.
            chosen = prev;
        } else {
            FontRole chain[3];
            int count = 0;
            const hb_script_t s = scripts[i];
            if (s == HB_SCRIPT_THAI) {
                chain[count++] = FontRole::Thai;
            } else if (s == HB_SCRIPT_HAN || s == HB_SCRIPT_BOPOMOFO) {
                chain[count++] = static_cast<FontRole>(hanRole);
            } else if (s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA) {
                chain[count++] = FontRole::CjkJP;
            } else if (s == HB_SCRIPT_HANGUL) {
                chain[count++] = FontRole::CjkKR;
            }
            chain[count++] = FontRole::Latin;
            if (IsCjk(c) || IsHangul(c)) chain[count++] = static_cast<FontRole>(hanRole);
            for (int k = 0; k < count && !chosen; ++k) {
                FontFace* f = m_fonts.Face(chain[k], bold);
                if (f && f->HasGlyph(c)) chosen = f;
            }
            if (!chosen && prev && prev->HasGlyph(c)) chosen = prev;
            if (!chosen) chosen = m_fonts.FallbackFor(c, bold);
            if (!chosen) {
                if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
                chosen = prev ? prev : primary;
            }
        }
        faces[i] = chosen;
        prev = chosen;
    }

    // 3. Shape each run of one face and one script.
    auto* buf = static_cast<hb_buffer_t*>(m_buffer);
    hb_language_t language = style.language.empty() ? hb_language_get_default()
                                                    : hb_language_from_string(style.language.c_str(), -1);
    size_t runStart = 0;
    while (runStart < n) {
        size_t runEnd = runStart + 1;
        while (runEnd < n && faces[runEnd] == faces[runStart] && scripts[runEnd] == scripts[runStart])
            ++runEnd;
        const FontFace* face = faces[runStart];
        const uint32_t byteStart = offsets[runStart];
        const uint32_t byteEnd = runEnd < n ? offsets[runEnd] : static_cast<uint32_t>(text.size());
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), byteStart,
                           static_cast<int>(byteEnd - byteStart));
        const hb_direction_t dir = hb_script_get_horizontal_direction(scripts[runStart]);
        hb_buffer_set_direction(buf, dir == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : dir);
        hb_buffer_set_script(buf, scripts[runStart]);
        hb_buffer_set_language(buf, language);
        hb_shape(face->HbFont(), buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        const float inv = 1.0f / face->UnitsPerEm();
        const bool rtl = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buf));
        const size_t first = out.glyphs.size();
        for (unsigned g = 0; g < count; ++g)
            out.glyphs.push_back({face, info[g].codepoint, pos[g].x_advance * inv, pos[g].x_offset * inv,
                                  pos[g].y_offset * inv, info[g].cluster, rtl});
        // Right-to-left runs come out in visual order; keep logical order for breaking.
        if (rtl) std::reverse(out.glyphs.begin() + static_cast<std::ptrdiff_t>(first), out.glyphs.end());
        runStart = runEnd;
    }

    // 4. Clusters in logical order, with the break opportunity before each
    // (a break inside a cluster is never taken).
    m_breaker->Find(std::u32string_view(cps.data(), cps.size()), style.language, m_breaks);
    auto cpIndexAt = [&](uint32_t byte) {
        return static_cast<size_t>(std::upper_bound(offsets.begin(), offsets.end(), byte) - offsets.begin()) -
               1;
    };
    const int total = static_cast<int>(out.glyphs.size());
    for (int g = 0; g < total;) {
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
            if (j > start && cl[j].breakBefore) lastBreak = j;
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

TextLayout TextShaper::Run(std::string_view text, const TextStyle& style, Vector2 box, float pixelScale,
                           bool place) {
    TextLayout layout;
    layout.generation = m_atlas.Generation();
    FontFace* primary = m_fonts.Face(FontRole::Latin, style.bold);
    if (!primary) {
        layout.fits = text.empty();
        return layout;
    }
    pixelScale = pixelScale > 0 ? pixelScale : 1;

    // Paragraphs at hard line breaks.
    std::vector<std::string_view> parts;
    size_t s = 0;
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
    DecodeUtf8(text, allCps, allOffsets);
    const int hanRole = HanRoleFor(style.language, allCps);
    std::vector<Paragraph> paragraphs(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) Shape(parts[i], style, hanRole, paragraphs[i], layout.missing);

    const float lineEm = (primary->Ascender() - primary->Descender() + primary->LineGap()) *
                         (style.lineSpacing > 0 ? style.lineSpacing : 1);
    std::vector<Line> lines;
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
        size =
            static_cast<float>(best > 0 ? best : static_cast<int>(std::ceil(std::max(1.0f, style.minSize))));
    }
    widest = measure(size, &fits);

    layout.fontSize = size;
    layout.lineCount = static_cast<int>(lines.size());
    layout.lineStarts.reserve(lines.size());
    for (const Line& l : lines) {
        const Paragraph& p = paragraphs[l.paragraph];
        const auto paragraphStart = static_cast<uint32_t>(parts[l.paragraph].data() - text.data());
        layout.lineStarts.push_back(paragraphStart +
                                    (l.begin < l.end ? p.glyphs[p.clusters[l.begin].glyphBegin].cluster : 0));
    }
    layout.width = widest * size;
    const float lineH = lineEm * size;
    layout.height = lineH * static_cast<float>(lines.size());
    layout.fits = fits;
    if (!place) return layout;

    float top = box.y;
    if (style.alignV == TextAlignV::Middle) top = box.y * 0.5f + layout.height * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = layout.height;
    // The glyph box (ascender to descender) sits centred in each line's height.
    const float contentH = (primary->Ascender() - primary->Descender()) * size;
    const float baselineFromTop = (lineH - contentH) * 0.5f + primary->Ascender() * size;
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
        const float baselinePx = std::round(baseline * pixelScale);

        // Glyphs of the line in visual order: right-to-left stretches flipped back.
        order.clear();
        const int gBegin = line.begin < line.end ? p.clusters[line.begin].glyphBegin : 0;
        const int gEnd = line.begin < line.end ? p.clusters[line.end - 1].glyphEnd : 0;
        for (int g = gBegin; g < gEnd; ++g) order.push_back(g);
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
            pen += gl.advance;
            const GlyphSlot* slot = m_atlas.Get(*gl.face, gl.id, pixelSize);
            if (!slot || slot->empty) continue;
            const float originPx = std::round(gx * pixelScale);
            const float left = (originPx + static_cast<float>(slot->left)) / pixelScale;
            const float topY = (std::round(gy) + static_cast<float>(slot->top)) / pixelScale;
            const float w = static_cast<float>(slot->w) / pixelScale,
                        h = static_cast<float>(slot->h) / pixelScale;
            GlyphQuad q;
            q.rect = {left, topY - h, w, h};
            q.u0 = static_cast<float>(slot->x) * pageInv;
            q.u1 = static_cast<float>(slot->x + slot->w) * pageInv;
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
