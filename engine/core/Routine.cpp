#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool Routine::Step() {
    if (Done()) return false;
    m_handle.resume();
    return !m_handle.done();
}

RoutineRunner& RoutineRunner::Main() {
    return EngineContext::Current().routines();
}

RoutineHandle RoutineRunner::Start(Routine routine, std::string name, const void* owner) {
    if (!routine.Valid()) return {};
    RoutineHandle handle{m_nextId++};
    // The entry joins the list before the first step, so a Stop made during
    // that step (by handle, name or owner, say by a component that hides its
    // own object) reaches this routine too. The list is not compacted while
    // the step runs, so the index stays valid; a routine that finishes at
    // once is dropped again and leaves nothing behind.
    m_entries.push_back(Entry{handle, std::move(name), owner, Routine{}});
    const size_t index = m_entries.size() - 1;
    ++m_ticking;
    const bool more = routine.Step();
    --m_ticking;
    Entry& e = m_entries[index];
    e.routine = std::move(routine);
    if (!more) e.alive = false;
    Compact();
    return handle;
}

bool RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : m_entries)
        if (e.alive && e.handle == handle) {
            e.alive = false;
            Compact();
            return true;
        }
    return false;
}

int RoutineRunner::Stop(std::string_view name) {
    int n = 0;
    for (auto& e : m_entries)
        if (e.alive && e.name == name) e.alive = false, ++n;
    Compact();
    return n;
}

int RoutineRunner::StopOwner(const void* owner) {
    int n = 0;
    for (auto& e : m_entries)
        if (e.alive && e.owner == owner) e.alive = false, ++n;
    Compact();
    return n;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.alive && e.handle == handle; });
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.alive; }));
}

void RoutineRunner::Clear() {
    for (auto& e : m_entries) e.alive = false;
    Compact();
}

bool RoutineRunner::Advance(Entry& e) {
    RoutineWait& wait = e.routine.Wait();
    bool ready = std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitFrame>)
                return true;
            else if constexpr (std::is_same_v<W, WaitSeconds> || std::is_same_v<W, WaitSecondsRealtime>)
                return e.elapsed >= w.seconds;
            else if constexpr (std::is_same_v<W, WaitUntil>)
                return !w.condition || w.condition();
            else
                return !IsRunning(w.routine);
        },
        wait);
    if (!ready) return true;
    e.elapsed = 0;
    return e.routine.Step();
}

void RoutineRunner::Tick(float deltaTime, float unscaledDeltaTime) {
    ++m_ticking;
    const size_t count = m_entries.size();  // routines started during this tick wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (!m_entries[i].alive) continue;
        const RoutineHandle handle = m_entries[i].handle;
        {
            Entry& e = m_entries[i];
            if (std::holds_alternative<WaitSeconds>(e.routine.Wait()))
                e.elapsed += deltaTime;
            else if (std::holds_alternative<WaitSecondsRealtime>(e.routine.Wait()))
                e.elapsed += unscaledDeltaTime;
        }
        // Advance may start routines (growing the vector); index again afterwards.
        Routine running = std::move(m_entries[i].routine);
        Entry probe{handle, {}, nullptr, std::move(running)};
        probe.elapsed = m_entries[i].elapsed;
        const bool more = Advance(probe);
        Entry& e = m_entries[i];
        e.routine = std::move(probe.routine);
        e.elapsed = probe.elapsed;
        if (!more) e.alive = false;
    }
    --m_ticking;
    Compact();
}

void RoutineRunner::Compact() {
    if (m_ticking > 0) return;  // entries are dropped once the tick is over
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.alive; }),
        m_entries.end());
}

}  // namespace engine
