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
    const size_t index = m_entries.size();
    m_entries.push_back(Entry{handle, std::move(name), owner, Routine{}});
    m_slotOf.emplace(handle.id, index);
    m_byOwner[owner].insert(handle.id);
    ++m_live;
    ++m_ticking;
    const bool more = routine.Step();
    --m_ticking;
    Entry& e = m_entries[index];
    e.routine = std::move(routine);
    if (!e.alive) {  // stopped during its first step
        if (m_ticking == 0) {
            Routine dying = std::move(e.routine);
        } else {
            ++m_framesToFree;
        }
    } else if (!more) {
        Kill(e);
    }
    Compact();
    return handle;
}

void RoutineRunner::Kill(Entry& e) {
    if (!e.alive) return;
    e.alive = false;
    --m_live;
    m_slotOf.erase(e.handle.id);
    if (auto it = m_byOwner.find(e.owner); it != m_byOwner.end()) {
        it->second.erase(e.handle.id);
        if (it->second.empty()) m_byOwner.erase(it);
    }
    // Its frame goes now, as the entry used to; within a tick, when the tick is over.
    // Freed last: its destructors may start routines, and so move the list under `e`.
    if (m_ticking == 0) {
        Routine dying = std::move(e.routine);
    } else if (e.routine.Valid()) {
        ++m_framesToFree;
    }
}

bool RoutineRunner::Stop(RoutineHandle handle) {
    auto it = m_slotOf.find(handle.id);
    if (it == m_slotOf.end()) return false;
    Kill(m_entries[it->second]);
    Compact();
    return true;
}

int RoutineRunner::Stop(std::string_view name) {
    // As within a tick: the frames go together afterwards, in start order, so
    // their destructors cannot move the list under the walk.
    ++m_ticking;
    int n = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].alive && m_entries[i].name == name) Kill(m_entries[i]), ++n;
    --m_ticking;
    Compact();
    return n;
}

int RoutineRunner::StopOwner(const void* owner) {
    auto it = m_byOwner.find(owner);
    if (it == m_byOwner.end()) return 0;
    // Kill edits the set: take it out first. Stopping runs no routine code, so
    // nothing joins the owner meanwhile.
    const std::unordered_set<uint64_t> handles = std::move(it->second);
    m_byOwner.erase(it);
    // In start order, as a walk of the list would; the frames go together
    // afterwards (their destructors run code that may stop or start routines).
    std::vector<size_t> slots;
    slots.reserve(handles.size());
    for (uint64_t id : handles)
        if (auto slot = m_slotOf.find(id); slot != m_slotOf.end()) slots.push_back(slot->second);
    std::sort(slots.begin(), slots.end());
    ++m_ticking;
    for (size_t slot : slots) Kill(m_entries[slot]);
    --m_ticking;
    Compact();
    return static_cast<int>(slots.size());
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return m_slotOf.count(handle.id) != 0;
}

void RoutineRunner::Clear() {
    ++m_ticking;
    for (size_t i = 0; i < m_entries.size(); ++i) Kill(m_entries[i]);
    --m_ticking;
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
        if (!e.alive)  // stopped during its own step
            ++m_framesToFree;
        else if (!more)
            Kill(e);
    }
    --m_ticking;
    Compact();
}

void RoutineRunner::Compact() {
    if (m_ticking > 0) return;  // entries are dropped once the tick is over
    // Frames of routines stopped meanwhile, in start order. Their destructors
    // may stop more (counted again, freed in the next round) or start some.
    while (m_framesToFree > 0) {
        m_framesToFree = 0;
        ++m_ticking;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (!m_entries[i].alive) {
                Routine dying = std::move(m_entries[i].routine);
            }
        --m_ticking;
    }
    // One sweep once the dead outnumber the living (and are more than a few),
    // so stopping stays cheap and the list never grows past twice the live ones.
    const size_t dead = m_entries.size() - m_live;
    if (dead == 0 || (dead < 16 && m_live > 0) || dead < m_live) return;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.alive; }),
        m_entries.end());
    for (size_t i = 0; i < m_entries.size(); ++i) m_slotOf[m_entries[i].handle.id] = i;
}

}  // namespace engine
