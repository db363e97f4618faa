/*
 * Finds installed fonts through fontconfig and opens them in FreeType for glyphs and in HarfBuzz
 * for shaping. Init comes first: it loads the font configuration, starts FreeType and insists on
 * the regular Latin face. After that Face gives the font for a role and weight, and FallbackFor
 * searches for a font that has one particular character. Both remember their answers, failures
 * included, so a repeated question costs no new search.
 */
#include "engine/render/FontSet.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Ignores case but needs equal length: "noto sans" matches "Noto Sans", while "Noto Sans Mono"
// does not. The casts matter because tolower is undefined for negative char values.
bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Takes the first value of `object`, or an empty string when there is none. The text belongs to
// the pattern, so it is copied and may outlive it.
std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

// ------------------------------------------------------------------ FontFace

FontFace::~FontFace() {
    // Either handle can be null when Open failed partway; what was opened is still released.
    if (m_hb) hb_font_destroy(m_hb);
    if (m_ft) FT_Done_Face(m_ft);
}

bool FontFace::Open(FT_LibraryRec_* library) {
    if (FT_New_Face(library, m_path.c_str(), m_index, &m_ft) != 0) {
        m_ft = nullptr;
        Log::Error("Fonts: FreeType cannot open \"" + m_path + "\"");
        return false;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(m_path.c_str());
    if (!blob) {
        Log::Error("Fonts: HarfBuzz cannot read \"" + m_path + "\"");
        return false;
    }
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(m_index));
    // The face holds its own reference to the blob, as the font does to the face, so dropping ours
    // here leaves m_hb as the one handle to release.
    hb_blob_destroy(blob);
    m_hb = hb_font_create(face);
    hb_face_destroy(face);
    // Shaping works in unscaled font units; layout scales them to any size.
    m_upem = static_cast<float>(m_ft->units_per_EM > 0 ? m_ft->units_per_EM : 1000);
    hb_font_set_scale(m_hb, static_cast<int>(m_upem), static_cast<int>(m_upem));
    // Metrics are kept as fractions of the em, so layout only multiplies by the text size: 800 of
    // 1000 units is 0.8, or 16 pixels at size 20.
    m_ascender = static_cast<float>(m_ft->ascender) / m_upem;
    m_descender = static_cast<float>(m_ft->descender) / m_upem;
    // FreeType's descender is negative below the baseline, hence the plus. Height 1100, ascender
    // 800 and descender -200 leave 100 units, a gap of 0.1 em. A height smaller than the two
    // together counts as no gap.
    m_lineGap = std::max(0.0f, static_cast<float>(m_ft->height - m_ft->ascender + m_ft->descender) / m_upem);
    return true;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    // Index 0 is the font's "missing glyph", so it means that the character is not covered.
    return m_ft && FT_Get_Char_Index(m_ft, static_cast<FT_ULong>(codepoint)) != 0;
}

// ------------------------------------------------------------------- FontSet

FontSet::~FontSet() {
    // Faces must go before the library: FT_Done_FreeType also frees the faces still open in it,
    // and a later FT_Done_Face would touch freed memory.
    m_faces.clear();
    if (m_library) FT_Done_FreeType(m_library);
    if (m_config) FcConfigDestroy(static_cast<FcConfig*>(m_config));
}

bool FontSet::Init() {
    if (m_ready) return true;
    if (!m_config) m_config = FcInitLoadConfigAndFonts();
    if (!m_config) {
        Log::Error("Fonts: fontconfig cannot start");
        return false;
    }
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        Log::Error("Fonts: FreeType cannot start");
        return false;
    }
    // The regular Latin face is the one font that is required; without it Init fails and the
    // library is shut down again.
    if (!Face(FontRole::Latin, false)) {
        Log::Error(
            "Fonts: \"Noto Sans\" is not installed (Debian package fonts-noto-core); no text can be drawn");
        FT_Done_FreeType(m_library);
        m_library = nullptr;
        return false;
    }
    m_ready = true;
    return true;
}

// Needs the library that Init starts. The answer can be null when the family is not installed.
FontFace* FontSet::Face(FontRole role, bool bold) {
    const int r = static_cast<int>(role), b = bold ? 1 : 0;
    // A separate flag is needed because null is a valid remembered answer; it also keeps the "not
    // installed" error from being logged on every call.
    if (m_roleLooked[r][b]) return m_roles[r][b];
    m_roleLooked[r][b] = true;
    if (!m_library) return nullptr;

    const char* family = FamilyOf(role);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    auto* config = static_cast<FcConfig*>(m_config);
    // fontconfig expects both substitutions, the configuration's rules and then the defaults,
    // before a pattern is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FontFace* face = nullptr;
    if (match) {
        // fontconfig always answers with something; only the family asked for will do.
        bool familyOk = false;
        FcChar8* s = nullptr;
        // A font can carry several family names, for example one per language, so all of them are
        // compared.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            if (s && SameFamily(reinterpret_cast<const char*>(s), family)) familyOk = true;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        const std::string file = PatternString(match, FC_FILE);
        if (familyOk && !file.empty()) face = OpenFile(family, file, index, bold);
        FcPatternDestroy(match);
    }
    if (!face) {
        // Recurses once at most, since the inner call asks for the regular weight. Both slots then
        // share one face, and a missing family is logged by the inner call.
        if (bold) {
            // A missing bold weight is drawn in the regular one.
            face = Face(role, false);
        } else {
            Log::Error(std::string("Fonts: \"") + family + "\" is not installed");
        }
    } else {
        Log::Info(std::string("Fonts: ") + family + (bold ? " Bold" : "") + " from " + face->Path());
    }
    m_roles[r][b] = face;
    return face;
}

FontFace* FontSet::FallbackFor(char32_t codepoint, bool bold) {
    // Gives each character two neighbouring keys, one per weight: U+0041 (65) becomes 130 for
    // regular and 131 for bold. Widening to 64 bits first keeps the doubling from overflowing.
    const uint64_t key = static_cast<uint64_t>(codepoint) * 2 + (bold ? 1 : 0);
    if (auto it = m_fallback.find(key); it != m_fallback.end()) return it->second;
    FontFace* found = nullptr;
    if (m_library) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* chars = FcCharSetCreate();
        FcCharSetAddChar(chars, static_cast<FcChar32>(codepoint));
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        auto* config = static_cast<FcConfig*>(m_config);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // Returns candidates ordered by closeness to the pattern, so the first one that passes the
        // checks below is the best match. FcTrue drops fonts that add no characters beyond those
        // before them.
        FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
        if (set) {
            for (int i = 0; i < set->nfont && !found; ++i) {
                FcPattern* p = set->fonts[i];
                const std::string family = PatternString(p, FC_FAMILY);
                FcCharSet* cs = nullptr;
                if (family.rfind("Noto", 0) != 0) continue;  // only the Noto packages
                // Asks fontconfig's character list first, so a font without the character is never
                // opened.
                if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch ||
                    !FcCharSetHasChar(cs, codepoint))
                    continue;
                int index = 0;
                FcPatternGetInteger(p, FC_INDEX, 0, &index);
                const std::string file = PatternString(p, FC_FILE);
                if (file.empty()) continue;
                FontFace* face = OpenFile(family, file, index, bold);
                // The opened face has the last word; if FreeType finds no glyph, the search moves
                // on to the next candidate.
                if (face && face->HasGlyph(codepoint)) found = face;
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(chars);
        FcPatternDestroy(pattern);
    }
    // Null is stored as well, so a character that no font covers is searched for only once per
    // weight.
    m_fallback[key] = found;
    return found;
}

}  // namespace engine
