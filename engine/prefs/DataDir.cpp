/*
 * Builds the path of the player's data folder from the environment, falling back to the user
 * database and then the current folder, and can make a uniquely named temporary folder. Default
 * only names a path; it creates nothing.
 */
#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

std::filesystem::path DataDir::Default() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "quayside";
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else {
        // No HOME (some service environments): ask the user database.
        std::vector<char> buf(16384);
        // The strings in pw point into buf, so home must take its copy while buf is alive.
        passwd pw{};
        passwd* result = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
            home = result->pw_dir;
        else
            home = std::filesystem::current_path();
    }
    return home / ".local" / "share" / "quayside";
}

std::filesystem::path DataDir::MakeTemporary(const std::string& prefix) {
    std::error_code ec;
    const std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp needs a writable, NUL-terminated string, because it overwrites the six X's in place.
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::filesystem::path(buf.data()) : std::filesystem::path();
}

}  // namespace engine
