// EngineContext: the parts it owns, the current context, the frame loop and
// the fresh start.
//
//   parts          - State
//   current        - Own, ~EngineContext
//   the frame      - Tick, RunHooks, AddFrameHook, RemoveFrameHook
//   fresh start    - Clear, Reset
#include "engine/core/EngineContext.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// ------------------------------------------------------------------ parts

EngineContext::State::State()
    : input(std::make_unique<InputState>()),
      templates(std::make_unique<TemplateCache>()),
      routines(std::make_unique<RoutineRunner>()),
      tweens(std::make_unique<TweenManager>()),
      events(std::make_unique<EventSystem>()),
      navigation(std::make_unique<Navigation>()),
      scene(std::make_unique<Scene>()) {}

EngineContext::State::~State() = default;

EngineContext::EngineContext() : m_state(std::make_unique<State>()) {}

// ---------------------------------------------------------------- current

EngineContext& EngineContext::Own() {
    static EngineContext own;
    return own;
}

EngineContext& EngineContext::OwnAsCurrent() {
    // From here on Current() is one pointer read, until a Use or a freed context clears it.
    s_current = &Own();
    return *s_current;
}

EngineContext::~EngineContext() {
    // While its parts are freed this context is the current one, so a
    // destructor that reaches the engine reaches this context and no other.
    EngineContext* const previous = s_current == this ? nullptr : s_current;
    s_current = this;
    m_retired.clear();
    m_state.reset();
    s_current = previous;
}

// -------------------------------------------------------------- the frame

namespace {
struct Counter {
    explicit Counter(int& n) : n(n) { ++n; }
    ~Counter() { --n; }
    int& n;
};
}  // namespace

void EngineContext::Tick(float unscaledDt) {
    Use current(*this);
    {
        // Each step asks for its part again: a hook may Reset the context mid-frame.
        Counter ticking(m_ticking);
        Time::Advance(unscaledDt);
        Input::BeginFrame();
        events().Process();
        RunHooks(FrameStage::Input);
        scene().RunStart();
        scene().RunUpdate();
        routines().Tick(Time::deltaTime(), Time::unscaledDeltaTime());
        tweens().Update(Time::deltaTime(), Time::unscaledDeltaTime());
        RunHooks(FrameStage::Tween);
        scene().RunLateUpdate();
        scene().physics().UpdateTriggers();
        RunHooks(FrameStage::Trigger);
        scene().FlushDestroyed();
        RunHooks(FrameStage::Render);
    }
    if (m_ticking == 0) m_retired.clear();
}

void EngineContext::RunHooks(FrameStage stage) {
    // A hook may add or remove hooks: run a copy, skipping ones removed meanwhile.
    std::vector<uint64_t> ids;
    for (const Hook& h : m_state->hooks[static_cast<int>(stage)]) ids.push_back(h.id);
    for (uint64_t id : ids) {
        const auto& list = m_state->hooks[static_cast<int>(stage)];
        auto it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == id; });
        if (it == list.end()) continue;
        std::function<void()> fn = it->fn;  // the list may change while it runs
        if (fn) fn();
    }
}

FrameHookHandle EngineContext::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    FrameHookHandle handle{m_state->nextHookId++};
    m_state->hooks[static_cast<int>(stage)].push_back(Hook{handle.id, std::move(hook)});
    return handle;
}

bool EngineContext::RemoveFrameHook(FrameHookHandle handle) {
    for (auto& list : m_state->hooks) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == handle.id; });
        if (it != list.end()) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------ fresh start

void EngineContext::Clear() {
    Use current(*this);
    scene().Clear();
    routines().Clear();
    tweens().KillAll();
    events().Reset();
}

void EngineContext::Reset() {
    Clear();
    m_time = TimeState{};
    m_screen = ScreenState{};
    std::unique_ptr<State> old = std::exchange(m_state, std::make_unique<State>());
    if (m_ticking > 0) {
        m_retired.push_back(std::move(old));  // the running frame may still hold parts of it
        return;
    }
    Use current(*this);
    old.reset();
}

}  // namespace engine
