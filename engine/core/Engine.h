#pragma once
// Engine: the fixed frame order that makes headless runs repeat exactly, run
// on the current engine context (EngineContext, which holds all the state).
//
// Tick(dt) runs, in this order:
//   Time::Advance(dt)
//   input stage: Input::BeginFrame, EventSystem routing, then FrameStage::Input hooks
//   Start of pending components
//   Update of components (creation order)
//   RoutineRunner::Main().Tick
//   tween stage: the tweens, then FrameStage::Tween hooks
//   LateUpdate of components
//   trigger stage: the scene's trigger step (PhysicsWorld::UpdateTriggers:
//     exit, enter, stay), then FrameStage::Trigger hooks
//   deferred destruction (Scene::FlushDestroyed)
//   FrameStage::Render hooks
// Hooks of one stage run in the order they were added.
#include <functional>

#include "engine/core/EngineContext.h"

namespace engine {

class Engine {
public:
    // The frame loop of whichever context is current; it holds no state itself.
    static Engine& Get();

    void Tick(float unscaledDt) { EngineContext::Current().Tick(unscaledDt); }

    FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook) {
        return EngineContext::Current().AddFrameHook(stage, std::move(hook));
    }
    bool RemoveFrameHook(FrameHookHandle handle) { return EngineContext::Current().RemoveFrameHook(handle); }

    // A fresh engine context, as in a new process: the current game's objects
    // get OnDisable/OnDestroy, then the scene, routines, tweens, events,
    // input, time, screen, hooks, random generator and caches are all made
    // anew (EngineContext::Reset on the current context). For tests and for
    // booting the game again in the same process.
    static void Reset() { EngineContext::Current().Reset(); }
};

}  // namespace engine
