#pragma once
// Process-wide instances live in one registry. The game creates them on first
// use and never destroys them; tests call SingletonRegistry::ResetAll between
// cases to start from a fresh process.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SingletonRegistry {
public:
    // Destroys every registered instance, newest first, and forgets them.
    static void ResetAll();
    // Called by Singleton<T> when it creates its instance; `reset` destroys it.
    static void Register(std::function<void()> reset);

private:
    static std::vector<std::function<void()>>& Resets();
};

}  // namespace engine
