// TextShaper's desktop shaping: HarfBuzz itemises the codepoints by script,
// picks a face for each from the font set (with fontconfig's fallback) and
// shapes every run of one face and script into positioned glyphs.
#include <hb.h>

#include <algorithm>

#include "engine/render/FontSet.h"
#include "engine/render/TextScripts.h"
#include "engine/render/TextShaper.h"

namespace engine {

namespace {

// Matches the codepoints whose Unicode script settles nothing by itself, such as spaces, digits,
// shared punctuation and many combining marks.
bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

// The buffer is handed out as void*, so the class declaration needs no HarfBuzz types. It belongs
// to the caller and goes back through FreeShapingBuffer.
void* TextShaper::NewShapingBuffer() {
    return hb_buffer_create();
}

void TextShaper::FreeShapingBuffer(void* buffer) {
    hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer));
}

// Works on arrays that run parallel to cps: a script, an inherited flag and a face for each
// codepoint. Glyphs are appended to out.glyphs in em units; out.clusters is not touched here.
void TextShaper::ShapeRuns(std::string_view text, const TextStyle& style, int hanRole,
                           const std::vector<char32_t>& cps, const std::vector<uint32_t>& offsets,
                           Paragraph& out, std::vector<char32_t>& missing) {
    using text::IsCjk;
    using text::IsHangul;
    using text::IsIgnorable;
    const size_t n = cps.size();

    // 1. Scripts: neutral characters take the script of what precedes them,
    // or at the start of the text of what follows.
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(n);
    // Noted before the passes below overwrite scripts. Non-spacing marks that have a script of
    // their own, such as Thai upper vowels, count too, so they also prefer the face of their base.
    std::vector<bool> inherited(n);
    for (size_t i = 0; i < n; ++i) {
        scripts[i] = hb_unicode_script(ufuncs, cps[i]);
        inherited[i] = scripts[i] == HB_SCRIPT_INHERITED || hb_unicode_general_category(ufuncs, cps[i]) ==
                                                                HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
    }
    // Forward pass: in "ab 12" the space and digits become Latin. Neutrals before the first real
    // script stay neutral for the backward pass.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < n; ++i) {
        if (!IsNeutralScript(scripts[i]))
            last = scripts[i];
        else if (last != HB_SCRIPT_INVALID)
            scripts[i] = last;
    }
    // Only leading neutrals are left by now, so in "(ก" the bracket becomes Thai. Text with no
    // real script at all, such as "123", ends up Latin.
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
        // Asks for the raw script again, because scripts[i] already holds the neighbour's script
        // for a neutral codepoint.
        const bool neutral = IsNeutralScript(hb_unicode_script(ufuncs, c));
        // The face is not asked for a glyph here, so an ignorable codepoint is never reported as
        // missing and never causes a change of face.
        if (IsIgnorable(c)) {
            chosen = prev ? prev : primary;
        } else if ((inherited[i] || neutral) && prev && prev->HasGlyph(c)) {
            // Marks stay with their base; spaces and punctuation with their run.
            chosen = prev;
        } else {
            // Three slots are enough: at most one role for the script, then Latin, then the Han
            // role.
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
            // CJK punctuation can have taken the script of Latin text before it, which adds no CJK
            // role above. This gives it a CJK face to try before the general fallback.
            if (IsCjk(c) || IsHangul(c)) chain[count++] = static_cast<FontRole>(hanRole);
            for (int k = 0; k < count && !chosen; ++k) {
                FontFace* f = m_fonts.Face(chain[k], bold);
                if (f && f->HasGlyph(c)) chosen = f;
            }
            if (!chosen && prev && prev->HasGlyph(c)) chosen = prev;
            if (!chosen) chosen = m_fonts.FallbackFor(c, bold);
            if (!chosen) {
                // The search keeps each codepoint in the list once, in order of first appearance,
                // even across calls that share the list.
                if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
                chosen = prev ? prev : primary;
            }
        }
        faces[i] = chosen;
        prev = chosen;
    }

    // 3. Shape each run of one face and one script.
    auto* buf = static_cast<hb_buffer_t*>(m_buffer);
    // An empty style language means HarfBuzz's process default, taken from the locale; -1 tells it
    // that the string is NUL-terminated.
    hb_language_t language = style.language.empty() ? hb_language_get_default()
                                                    : hb_language_from_string(style.language.c_str(), -1);
    size_t runStart = 0;
    while (runStart < n) {
        // A run ends where the face or the resolved script changes. For "ab กข", with the space in
        // the Latin face, the runs are codepoints [0, 3) and [3, 5), which are bytes [0, 3) and
        // [3, 9).
        size_t runEnd = runStart + 1;
        while (runEnd < n && faces[runEnd] == faces[runStart] && scripts[runEnd] == scripts[runStart])
            ++runEnd;
        const FontFace* face = faces[runStart];
        const uint32_t byteStart = offsets[runStart];
        const uint32_t byteEnd = runEnd < n ? offsets[runEnd] : static_cast<uint32_t>(text.size());
        hb_buffer_clear_contents(buf);
        // The whole text is passed with the run as a window into it. HarfBuzz then sees the
        // characters around the run, which matters for joining scripts, and the cluster values are
        // byte offsets in the whole text rather than in the run.
        hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), byteStart,
                           static_cast<int>(byteEnd - byteStart));
        const hb_direction_t dir = hb_script_get_horizontal_direction(scripts[runStart]);
        // HarfBuzz gives no direction for scripts that were written both ways; those are shaped
        // left to right.
        hb_buffer_set_direction(buf, dir == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : dir);
        hb_buffer_set_script(buf, scripts[runStart]);
        hb_buffer_set_language(buf, language);
        hb_shape(face->HbFont(), buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Turns font units into em: an advance of 1024 in a face of 2048 units per em becomes 0.5.
        const float inv = 1.0f / face->UnitsPerEm();
        const bool rtl = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buf));
        // Marks where this run's glyphs begin, so that the reversal below leaves earlier runs
        // alone.
        const size_t first = out.glyphs.size();
        for (unsigned g = 0; g < count; ++g)
            out.glyphs.push_back({face, info[g].codepoint, pos[g].x_advance * inv, pos[g].x_offset * inv,
                                  pos[g].y_offset * inv, info[g].cluster, rtl});
        // Right-to-left runs come out in visual order; keep logical order for breaking.
        if (rtl) std::reverse(out.glyphs.begin() + static_cast<std::ptrdiff_t>(first), out.glyphs.end());
        runStart = runEnd;
    }
}

}  // namespace engine
