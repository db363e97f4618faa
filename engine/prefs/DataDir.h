#pragma once
// DataDir: where the game keeps the player's data (the preference store,
// analytics lines). $XDG_DATA_HOME/quayside when XDG_DATA_HOME is an absolute
// path, else ~/.local/share/quayside.
#include <filesystem>

namespace engine {

class DataDir {
public:
    static std::filesystem::path Default();
};

}  // namespace engine
