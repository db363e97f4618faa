/*
 * Locates the content folder and turns resource names without extension into files or text. The
 * folder is worked out when Root first runs, then kept in one static path that SetRoot can
 * replace. LoadText gets its path from Find and its contents from ReadFile.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path& RootStore() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path DetectRoot() {
    if (const char* env = std::getenv("QUAYSIDE_CONTENT"); env && *env) return env;
    std::error_code ec;
    auto beside = ExecutableDir() / "content";
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef QS_CONTENT_DIR
    return QS_CONTENT_DIR;
#else
    return "content";
#endif
}
}  // namespace

const std::filesystem::path& Resources::Root() {
    auto& root = RootStore();
    // An empty path means "not decided yet", so SetRoot with an empty path brings detection back
    // on the next call.
    if (root.empty()) root = DetectRoot();
    return root;
}

void Resources::SetRoot(std::filesystem::path root) {
    RootStore() = std::move(root);
}

std::filesystem::path Resources::Find(std::string_view name) {
    // Names come from content and code, never from players; still, refuse any
    // name that would step outside the content folder.
    std::filesystem::path rel(name);
    // Joining an absolute path with / would discard the root.
    if (rel.is_absolute()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    static const char* const kExtensions[] = {"", ".txt", ".json", ".svg", ".png", ".gltf", ".glb"};
    std::error_code ec;
    for (const char* ext : kExtensions) {
        // The extension is appended, and the first match wins: "ui/a" finds "ui/a.txt" before
        // "ui/a.json".
        auto path = Root() / (std::string(name) + ext);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Find(name);
    if (path.empty()) return std::nullopt;
    return ReadFile(path);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it gives an empty string rather than
    // nothing.
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

}  // namespace engine
