#pragma once
// Engine: the fixed frame order that makes headless runs repeat exactly.
//
// Tick(dt) runs, in this order:
//   Time::Advance(dt)
//   FrameStage::Input hooks
//   Start of pending components
//   Update of components (creation order)
//   RoutineRunner::Main().Tick
//   FrameStage::Tween hooks
//   LateUpdate of components
//   FrameStage::Trigger hooks (trigger stay/exit)
//   deferred destruction (Scene::FlushDestroyed)
//   FrameStage::Render hooks
// Hooks of one stage run in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class FrameStage { Input = 0, Tween = 1, Trigger = 2, Render = 3 };

struct FrameHookHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Engine {
public:
    static Engine& Get();

    void Tick(float unscaledDt);

    FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook);
    bool RemoveFrameHook(FrameHookHandle handle);

    // Back to a fresh process for tests: clears the current scene (with its
    // callbacks), the main routine runner and every hook, and resets Time.
    void Reset();

private:
    struct Hook {
        uint64_t id;
        std::function<void()> fn;
    };
    void RunHooks(FrameStage stage);

    std::vector<Hook> m_hooks[4];
    uint64_t m_nextHookId = 1;
};

}  // namespace engine
