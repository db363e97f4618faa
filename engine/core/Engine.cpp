#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::RunHooks(FrameStage stage) {
    // A hook may add or remove hooks: run a copy, skipping ones removed meanwhile.
    auto& list = m_hooks[static_cast<int>(stage)];
    std::vector<uint64_t> ids;
    ids.reserve(list.size());
    for (const Hook& h : list) ids.push_back(h.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == id; });
        if (it == list.end()) continue;
        std::function<void()> fn = it->fn;  // the list may change while it runs
        if (fn) fn();
    }
}

void Engine::Tick(float unscaledDt) {
    Scene& scene = Scene::Current();
    Time::Advance(unscaledDt);
    RunHooks(FrameStage::Input);
    scene.RunStart();
    scene.RunUpdate();
    RoutineRunner::Main().Tick(Time::deltaTime(), Time::unscaledDeltaTime());
    RunHooks(FrameStage::Tween);
    scene.RunLateUpdate();
    RunHooks(FrameStage::Trigger);
    scene.FlushDestroyed();
    RunHooks(FrameStage::Render);
}

FrameHookHandle Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    FrameHookHandle handle{m_nextHookId++};
    m_hooks[static_cast<int>(stage)].push_back(Hook{handle.id, std::move(hook)});
    return handle;
}

bool Engine::RemoveFrameHook(FrameHookHandle handle) {
    for (auto& list : m_hooks) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == handle.id; });
        if (it != list.end()) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

void Engine::Reset() {
    Scene::Current().Clear();
    RoutineRunner::Main().Clear();
    for (auto& list : m_hooks) list.clear();
    Time::Reset();
}

}  // namespace engine
