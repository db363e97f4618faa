// What FontSet does the same way on the desktop (fontconfig and FreeType) and
// in the browser (canvas fonts): the family each role asks for, and one open
// face per file, kept for the process. The platform files (FontSet.cpp,
// platform/WebFontSet.cpp) find the files and open them.
#include <string>

#include "engine/render/FontSet.h"

namespace engine {

FontFace::FontFace(int id, std::string family, std::string path, int index, bool bold)
    : m_id(id), m_family(std::move(family)), m_path(std::move(path)), m_index(index), m_bold(bold) {}

FontSet::FontSet() = default;

const char* FontSet::FamilyOf(FontRole role) {
    switch (role) {
        case FontRole::Latin:
            return "Noto Sans";
        case FontRole::Thai:
            return "Noto Sans Thai";
        case FontRole::CjkSC:
            return "Noto Sans CJK SC";
        case FontRole::CjkTC:
            return "Noto Sans CJK TC";
        case FontRole::CjkJP:
            return "Noto Sans CJK JP";
        case FontRole::CjkKR:
            return "Noto Sans CJK KR";
    }
    return "Noto Sans";
}

// A file that failed to open is remembered as such and not tried again.
FontFace* FontSet::OpenFile(const std::string& family, const std::string& path, int index, bool bold) {
    const std::string key = path + "#" + std::to_string(index);
    if (auto it = m_byFile.find(key); it != m_byFile.end()) return it->second;
    auto face = std::make_unique<FontFace>(static_cast<int>(m_faces.size()), family, path, index, bold);
    FontFace* result = nullptr;
    if (face->Open(m_library)) {
        result = face.get();
        m_faces.push_back(std::move(face));
    }
    m_byFile[key] = result;
    return result;
}

}  // namespace engine
