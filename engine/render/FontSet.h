#pragma once
// The fonts text is drawn with. On the desktop they are found through
// fontconfig among Debian's Noto packages and opened on first use (in the
// browser, engine/platform/WebFontSet.cpp makes each face a CSS font of the
// same family with the fonts phones have after it):
//   Latin, Cyrillic, Greek, Vietnamese  - Noto Sans          (fonts-noto-core)
//   Thai                                - Noto Sans Thai     (fonts-noto-core)
//   Han, kana, Hangul                   - Noto Sans CJK SC / TC / JP / KR (fonts-noto-cjk)
// Anything else falls back per codepoint to whichever Noto font fontconfig
// says covers it. Each face is opened twice: by FreeType (rasterising) and by
// HarfBuzz's own OpenType code (shaping in font units, independent of size).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

enum class FontRole { Latin = 0, Thai = 1, CjkSC = 2, CjkTC = 3, CjkJP = 4, CjkKR = 5 };

class FontFace {
public:
    FontFace(int id, std::string family, std::string path, int index, bool bold);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens the file with FreeType and HarfBuzz; false (logged) when it cannot.
    bool Open(FT_LibraryRec_* library);
    bool HasGlyph(char32_t codepoint) const;

    int Id() const { return m_id; }
    const std::string& Family() const { return m_family; }
    const std::string& Path() const { return m_path; }
    bool Bold() const { return m_bold; }
    FT_FaceRec_* FtFace() const { return m_ft; }
    hb_font_t* HbFont() const { return m_hb; }
    float UnitsPerEm() const { return m_upem; }
    // Line metrics in em (ascender positive, descender negative).
    float Ascender() const { return m_ascender; }
    float Descender() const { return m_descender; }
    float LineGap() const { return m_lineGap; }

private:
    int m_id;
    std::string m_family;
    std::string m_path;
    int m_index;
    bool m_bold;
    FT_FaceRec_* m_ft = nullptr;
    hb_font_t* m_hb = nullptr;
    float m_upem = 1000;
    float m_ascender = 0.8f, m_descender = -0.2f, m_lineGap = 0;
};

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Starts FreeType and fontconfig and checks that the Latin face exists;
    // false (logged) when text cannot be drawn at all.
    bool Init();
    bool Ready() const { return m_ready; }

    // The face for a role, or null when that font is not installed (logged once).
    FontFace* Face(FontRole role, bool bold);
    // The first Noto face fontconfig knows that covers `codepoint`, or null.
    FontFace* FallbackFor(char32_t codepoint, bool bold);
    // Every face opened so far (ids index this list).
    const std::vector<std::unique_ptr<FontFace>>& Faces() const { return m_faces; }
    FontFace* ById(int id) const {
        return id >= 0 && id < static_cast<int>(m_faces.size()) ? m_faces[id].get() : nullptr;
    }

    static const char* FamilyOf(FontRole role);

private:
    FontFace* OpenFile(const std::string& family, const std::string& path, int index, bool bold);

    FT_LibraryRec_* m_library = nullptr;
    bool m_ready = false;  // Init succeeded
    // Our own fontconfig configuration (FcConfig), destroyed with the set:
    // the library's global one is never freed and shows up as a leak.
    void* m_config = nullptr;
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::unordered_map<std::string, FontFace*> m_byFile;  // "path#index"
    FontFace* m_roles[6][2] = {};
    bool m_roleLooked[6][2] = {};
    std::unordered_map<uint64_t, FontFace*> m_fallback;  // codepoint * 2 + bold
};

}  // namespace engine
