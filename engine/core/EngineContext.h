#pragma once
// EngineContext: everything one running game keeps in the engine, in one
// object, so a test (or a second game in the same process) starts from a
// fresh one instead of resetting systems one by one.
//
//   state it owns   - the scene (with its lists of renderables and its
//                     physics world), the main routine runner, the tweens,
//                     the event system, the ground graph (Navigation),
//                     input, time, the screen, the frame hooks, the random
//                     generator, the template and animator-controller caches
//   current context - the static accessors the game calls (Time::deltaTime,
//                     Scene::Current, RoutineRunner::Main, Input::...,
//                     EventSystem::Current, TweenManager::Get, Template::Load,
//                     Navigation::Current, Random::...) read EngineContext::Current()
//   fresh start     - Reset (Engine::Reset): the old game's objects get their
//                     OnDisable/OnDestroy, then every part is made anew
//   the frame       - Tick runs one frame in the fixed order (see Engine.h)
//
// The process owns one context, made on first use and current unless another
// one is made current with EngineContext::Use. Tick makes its context current
// while it runs, so two games in one process each tick in their own state.
//
// Deliberately process-wide, outside any context: the component registry
// (type names to factories: registration of code, the same for every game),
// the log, the wall clock (Clock::Set: the platform's, handed to each boot),
// the preference store and the analytics sink (they survive a restart of the
// game on the same data), the content root (Resources::SetRoot), the
// application settings the window applies, the text measure the renderer
// installs, and id counters that must never repeat within the process
// (object instance ids, listener ids).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

class AnimatorController;
class EventSystem;
class Navigation;
class RoutineRunner;
class Scene;
class TemplateCache;
class TweenManager;
struct InputState;

enum class FrameStage { Input = 0, Tween = 1, Trigger = 2, Render = 3 };

struct FrameHookHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Frame time (read through Time).
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    long long frameCount = 0;
};

// The drawable area (read through Screen): the portrait reference size until the platform says otherwise.
struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 96.0f;
    int refreshRate = 0;
};

class EngineContext {
public:
    // What a fresh context's random generator starts from.
    static constexpr uint64_t kDefaultSeed = 20261223u;

    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    // Frees what is left without calling component callbacks (like ~Scene);
    // Clear first for an orderly end. A current context stops being current.
    ~EngineContext();

    // The context the static accessors read.
    static EngineContext& Current() { return s_current ? *s_current : OwnAsCurrent(); }
    // The process's own context (current unless a Use says otherwise).
    static EngineContext& Own();

    // Makes a context current for the life of this object, then puts back the
    // one that was current before.
    class Use {
    public:
        explicit Use(EngineContext& context) : m_previous(s_current) { s_current = &context; }
        ~Use() { s_current = m_previous; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        EngineContext* m_previous;
    };

    // One frame of `unscaledDt` real seconds in the fixed order, with this context current.
    void Tick(float unscaledDt);

    // Ends this context's game, with this context current: OnDisable and
    // OnDestroy of every object, then every routine, tween and pressed pointer dropped.
    void Clear();
    // Clear, then every part is made anew: the same as a newly made context.
    // The context object itself stays (references to it remain valid).
    void Reset();

    FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook);
    bool RemoveFrameHook(FrameHookHandle handle);

    Scene& scene() { return *m_state->scene; }
    RoutineRunner& routines() { return *m_state->routines; }
    TweenManager& tweens() { return *m_state->tweens; }
    EventSystem& events() { return *m_state->events; }
    InputState& input() { return *m_state->input; }
    TemplateCache& templates() { return *m_state->templates; }
    Navigation& navigation() { return *m_state->navigation; }
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& animatorControllers() {
        return m_state->animatorControllers;
    }
    std::mt19937_64& random() { return m_state->random; }
    TimeState& time() { return m_time; }
    ScreenState& screen() { return m_screen; }

private:
    struct Hook {
        uint64_t id;
        std::function<void()> fn;
    };
    // Everything Reset makes anew besides time and screen, in one piece so
    // nothing can be forgotten. Members are freed in reverse order: the scene
    // first, while the systems its components' destructors may reach still exist.
    struct State {
        State();
        ~State();
        std::mt19937_64 random{kDefaultSeed};
        std::vector<Hook> hooks[4];
        uint64_t nextHookId = 1;
        std::unique_ptr<InputState> input;
        std::unique_ptr<TemplateCache> templates;
        std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> animatorControllers;
        std::unique_ptr<RoutineRunner> routines;
        std::unique_ptr<TweenManager> tweens;
        std::unique_ptr<EventSystem> events;
        std::unique_ptr<Navigation> navigation;  // before the scene: its cuts leave it when freed
        std::unique_ptr<Scene> scene;
    };
    void RunHooks(FrameStage stage);
    static EngineContext& OwnAsCurrent();

    static inline EngineContext* s_current = nullptr;  // nullptr: the process's own (made when first asked)
    // Time and screen are read many times a frame: kept here, one pointer away.
    TimeState m_time;
    ScreenState m_screen;
    std::unique_ptr<State> m_state;
    std::vector<std::unique_ptr<State>> m_retired;  // states Reset replaced while a frame was running
    int m_ticking = 0;
};

}  // namespace engine
