#pragma once
// DataDir: where the game keeps the player's data (the preference store,
// analytics lines). $XDG_DATA_HOME/quayside when XDG_DATA_HOME is an absolute
// path, else ~/.local/share/quayside.
#include <filesystem>
#include <string>

namespace engine {

class DataDir {
public:
    static std::filesystem::path Default();
    // A new, empty folder under the system's temporary folder, named
    // `prefix` plus a unique suffix (a fresh install for the simulator, the
    // screenshot and tests). Empty when it cannot be made.
    static std::filesystem::path MakeTemporary(const std::string& prefix);
};

}  // namespace engine
