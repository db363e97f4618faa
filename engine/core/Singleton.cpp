#include "engine/core/Singleton.h"

namespace engine {

std::vector<std::function<void()>>& SingletonRegistry::Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void SingletonRegistry::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
    // A destructor may touch another singleton and register it again; keep going until quiet.
    while (!Resets().empty()) {
        auto resets = std::move(Resets());
        Resets().clear();
        for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
    }
}

}  // namespace engine
