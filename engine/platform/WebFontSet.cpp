// FontSet and FontFace in the browser: each role is a CSS font whose family
// list starts with the Noto family the desktop uses and goes on with what
// phones and other systems ship for the same script, ending in the
// browser's own sans-serif. The browser falls back inside that list for
// every character, so FallbackFor has nothing to add; HasGlyph asks the
// canvas whether the face draws the codepoint as anything but the
// missing-glyph box (WebText.pre.js).
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"

namespace engine {

namespace {

EM_JS(int, qs_text_ready, (), { return Module.qsText.ready() ? 1 : 0; });
EM_JS(float, qs_text_ascent, (const char* font), { return Module.qsText.metrics(UTF8ToString(font))[0]; });
EM_JS(float, qs_text_descent, (const char* font), { return Module.qsText.metrics(UTF8ToString(font))[1]; });
EM_JS(int, qs_text_has_glyph, (const char* font, int codepoint),
      { return Module.qsText.hasGlyph(UTF8ToString(font), codepoint) ? 1 : 0; });

// The rest of each role's family list, after FamilyOf: Android and ChromeOS
// name the Noto fonts like Debian; then Apple's and Windows' fonts.
const char* MoreFamilies(FontRole role) {
    switch (role) {
        case FontRole::Latin:
            return "Roboto, \"Segoe UI\", \"Helvetica Neue\", Arial";
        case FontRole::Thai:
            return "\"Noto Sans Thai UI\", Thonburi, \"Leelawadee UI\", Tahoma";
        case FontRole::CjkSC:
            return "\"Noto Sans SC\", \"PingFang SC\", \"Microsoft YaHei\", \"Source Han Sans SC\"";
        case FontRole::CjkTC:
            return "\"Noto Sans TC\", \"PingFang TC\", \"Microsoft JhengHei\", \"Source Han Sans TC\"";
        case FontRole::CjkJP:
            return "\"Noto Sans JP\", \"Hiragino Sans\", \"Hiragino Kaku Gothic ProN\", \"Yu Gothic\", "
                   "Meiryo";
        case FontRole::CjkKR:
            return "\"Noto Sans KR\", \"Apple SD Gothic Neo\", \"Malgun Gothic\"";
    }
    return "";
}

}  // namespace

// ------------------------------------------------------------------ FontFace

FontFace::~FontFace() = default;

// `m_path` holds the CSS font with "{px}" where the size goes.
bool FontFace::Open(FT_LibraryRec_*) {
    m_upem = 1000;
    m_ascender = qs_text_ascent(m_path.c_str());
    m_descender = -qs_text_descent(m_path.c_str());
    m_lineGap = 0;
    return m_ascender > 0;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return qs_text_has_glyph(m_path.c_str(), static_cast<int>(codepoint)) != 0;
}

// ------------------------------------------------------------------- FontSet

FontSet::~FontSet() = default;

bool FontSet::Init() {
    if (m_ready) return true;
    if (!qs_text_ready()) {
        Log::Error("Fonts: this browser has no canvas 2D to draw text with");
        return false;
    }
    m_ready = true;
    if (!Face(FontRole::Latin, false)) {
        Log::Error("Fonts: the browser measures no text; no text can be drawn");
        m_ready = false;
        return false;
    }
    return true;
}

FontFace* FontSet::Face(FontRole role, bool bold) {
    const int r = static_cast<int>(role), b = bold ? 1 : 0;
    if (m_roleLooked[r][b]) return m_roles[r][b];
    m_roleLooked[r][b] = true;
    if (!m_ready) return nullptr;
    // Latin letters, digits and punctuation in the Latin family first, as on
    // the desktop; the script's own fonts after it.
    std::string families = "\"Noto Sans\", ";
    if (role != FontRole::Latin) families += std::string("\"") + FamilyOf(role) + "\", ";
    families += MoreFamilies(role);
    if (role != FontRole::Latin) families += std::string(", ") + MoreFamilies(FontRole::Latin);
    families += ", sans-serif";
    const std::string font = std::string(bold ? "bold " : "") + "{px} " + families;
    FontFace* face = OpenFile(families, font, 0, bold);
    if (!face) Log::Error(std::string("Fonts: the browser cannot measure ") + FamilyOf(role));
    m_roles[r][b] = face;
    return face;
}

FontFace* FontSet::FallbackFor(char32_t, bool) {
    return nullptr;
}

}  // namespace engine
