// TextShaper's shaping in the browser: one face for the paragraph by the
// scripts in it (the browser falls back per character inside the face's
// family list), grapheme clusters from Intl.Segmenter as the glyphs, their
// advances measured by the canvas (WebText.pre.js). A codepoint the face
// draws only as the missing-glyph box is reported missing, as on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "engine/render/FontSet.h"
#include "engine/render/TextScripts.h"
#include "engine/render/TextShaper.h"

namespace engine {

namespace {

EM_JS(int, qs_text_shape,
      (const char* font, const char* language, const char* text, int size, int32_t* bytes, float* advances,
       int32_t* ids, int capacity),
      {
          return Module.qsText.shape(UTF8ToString(font), UTF8ToString(language), UTF8ToString(text, size),
                                     bytes, advances, ids, capacity);
      });

}  // namespace

void* TextShaper::NewShapingBuffer() {
    return nullptr;
}

void TextShaper::FreeShapingBuffer(void*) {}

void TextShaper::ShapeRuns(std::string_view, const TextStyle& style, int hanRole,
                           const std::vector<char32_t>& cps, const std::vector<uint32_t>& offsets,
                           Paragraph& out, std::vector<char32_t>& missing) {
    // The paragraph's face: the first script in it with fonts of its own.
    FontRole role = FontRole::Latin;
    for (char32_t c : cps) {
        if (text::IsThai(c)) {
            role = FontRole::Thai;
            break;
        }
        if (text::IsCjk(c) || text::IsKana(c) || text::IsHangul(c)) {
            role = static_cast<FontRole>(hanRole);
            break;
        }
    }
    const FontFace* face = m_fonts.Face(role, style.bold);
    if (!face) face = m_fonts.Face(FontRole::Latin, style.bold);
    if (!face) return;

    for (char32_t c : cps) {
        if (text::IsIgnorable(c) || IsSpace(c)) continue;
        if (std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
        if (!face->HasGlyph(c)) missing.push_back(c);
    }

    // A cluster holds at least one codepoint: as many slots are enough.
    const int capacity = static_cast<int>(cps.size());
    std::vector<int32_t> bytes(cps.size()), ids(cps.size());
    std::vector<float> advances(cps.size());
    // The text again from its codepoints (malformed bytes already U+FFFD), so
    // the byte offsets the browser counts map back to the paragraph's.
    std::string source;
    std::vector<uint32_t> sourceOffsets;
    sourceOffsets.reserve(cps.size());
    for (char32_t c : cps) {
        sourceOffsets.push_back(static_cast<uint32_t>(source.size()));
        AppendUtf8(source, c);
    }
    const int count =
        qs_text_shape(face->Path().c_str(), style.language.c_str(), source.c_str(),
                      static_cast<int>(source.size()), bytes.data(), advances.data(), ids.data(), capacity);
    for (int i = 0; i < count; ++i) {
        const auto at =
            std::lower_bound(sourceOffsets.begin(), sourceOffsets.end(), static_cast<uint32_t>(bytes[i]));
        const size_t cp = std::min(static_cast<size_t>(at - sourceOffsets.begin()), offsets.size() - 1);
        out.glyphs.push_back({face, static_cast<uint32_t>(ids[i]), advances[i], 0, 0, offsets[cp], false});
    }
}

}  // namespace engine
