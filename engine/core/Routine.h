#pragma once
// Routines: C++20 coroutines that spread work over frames.
//
//   engine::Routine Blink(GameObject* go) {
//       for (;;) { go->SetActive(!go->activeSelf()); co_yield engine::WaitSeconds{0.5f}; }
//   }
//   RoutineRunner::Main().Start(Blink(go), "Blink");
//
// A routine runs its first step when started, then at most one step per frame
// once its wait is over. Waits: the next frame, seconds of scaled or real time,
// a condition, or the end of another routine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitRoutine {
    RoutineHandle routine;
};

using RoutineWait = std::variant<WaitFrame, WaitSeconds, WaitSecondsRealtime, WaitUntil, WaitRoutine>;

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class W>
        std::suspend_always yield_value(W w) {
            wait = RoutineWait(std::move(w));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    // Runs one step; false once the routine has finished.
    bool Step();
    RoutineWait& Wait() { return m_handle.promise().wait; }

private:
    Handle m_handle;
};

// Routines run in the order they were started. Stopping by handle or owner and
// asking whether a routine runs cost the same however many routines there are:
// each live routine is indexed by its handle and by its owner, and a stopped
// one is only marked, to be dropped in one sweep once the dead are many.
class RoutineRunner {
public:
    // Starts `routine` and runs its first step at once. `owner` lets a component
    // stop every routine it started (StopOwner) when it goes away.
    RoutineHandle Start(Routine routine, std::string name = {}, const void* owner = nullptr);
    bool Stop(RoutineHandle handle);
    int Stop(std::string_view name);
    int StopOwner(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return m_live; }
    void Clear();

    // One frame: every routine started before this call whose wait is over runs one step.
    void Tick(float deltaTime, float unscaledDeltaTime);

    // The runner of the frame loop of the current engine context (CoDelegator's routines run here).
    static RoutineRunner& Main();

private:
    struct Entry {
        RoutineHandle handle;
        std::string name;
        const void* owner = nullptr;
        Routine routine;
        float elapsed = 0;
        bool alive = true;
    };
    bool Advance(Entry& e);  // one step; false when finished
    void Kill(Entry& e);     // marks it stopped and drops it from the indexes
    void Compact();

    std::vector<Entry> m_entries;                   // in start order, the dead among them
    std::unordered_map<uint64_t, size_t> m_slotOf;  // live handle -> index in m_entries
    std::unordered_map<const void*, std::unordered_set<uint64_t>> m_byOwner;  // live handles
    size_t m_live = 0;
    size_t m_framesToFree = 0;  // stopped during a tick, their frames still held
    uint64_t m_nextId = 1;
    int m_ticking = 0;
};

}  // namespace engine
