#pragma once
// Packaged resources: files under the content folder, named by path without
// extension ("refdata/floor", "ui/Win_MainWindow"). The content folder is, in
// order: Resources::SetRoot, $QUAYSIDE_CONTENT, "content" beside the
// executable, the source tree's content folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // The file for `name`, trying the name as given and then with each of the
    // known extensions (.txt, .json, .svg, .png, .gltf, .glb). Empty when nothing exists.
    static std::filesystem::path Find(std::string_view name);
    // Whole file as text, or nothing when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view name);
};

// Reads a whole file; nothing if it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
