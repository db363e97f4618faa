/*
 * Keeps a list of timed entries, each holding either an action string or a parsed gesture, and
 * plays those that are due. Both kinds append a JSON line with an "ok" flag to the log. Played
 * entries stay in the list marked as done, and the final verdict needs both those marks and the
 * log.
 */
#include "game/core/SimScript.h"

#include <cstdio>

#include "game/economy/EconomyActions.h"

void SimScript::AddAction(double at, std::string action) {
    m_entries.push_back({at, std::move(action), std::nullopt, false});
}

bool SimScript::AddGesture(double at, const std::string& kind, const std::string& arg, std::string& error) {
    // Parsing happens here and not at play time, so an unreadable gesture is reported at once and
    // never queued.
    std::optional<Gesture> gesture = Gesture::Parse(kind, arg, error);
    if (!gesture) return false;
    m_entries.push_back({at, {}, std::move(gesture), false});
    return true;
}

void SimScript::RunDue(double now, const std::function<void()>& frame, bool quiet) {
    // Earliest first, the order given among equal times; an entry added while
    // running (none today) waits for the next call.
    for (;;) {
        // The strict comparison keeps the entry added first on a tie. The 1e-9 absorbs rounding in
        // a summed clock: ten steps of 0.1 give slightly less than 1.0, yet an entry due at 1.0
        // still runs.
        Entry* next = nullptr;
        for (Entry& e : m_entries)
            if (!e.done && e.at <= now + 1e-9 && (!next || e.at < next->at)) next = &e;
        if (!next) return;
        Run(*next, frame, quiet);
    }
}

void SimScript::RunAll(const std::function<void()>& frame, bool quiet) {
    RunDue(1e300, frame, quiet);
}

void SimScript::Run(Entry& entry, const std::function<void()>& frame, bool quiet) {
    // Marked before it plays, so that a `frame` that calls RunDue again cannot start the same
    // entry twice.
    entry.done = true;
    if (entry.gesture) {
        const std::string what = entry.gesture->Describe();
        const FingerResult result = Finger::Play(*entry.gesture, frame);
        if (!result.ok && !quiet)
            std::fprintf(stderr, "missed: %s: %s\n", what.c_str(), result.message.c_str());
        m_log.push_back(
            {{"at", entry.at}, {"gesture", what}, {"ok", result.ok}, {"message", result.message}});
        return;
    }
    std::string message;
    const ActionResult result = ApplyEconomyAction(entry.action, message);
    if (!result && !quiet) std::fprintf(stderr, "refused: %s: %s\n", entry.action.c_str(), message.c_str());
    m_log.push_back({{"at", entry.at},
                     {"action", entry.action},
                     {"ok", result.IsOk()},
                     {"outcome", ActionOutcomeName(result.outcome)},
                     {"cost", result.cost},
                     {"message", message}});
}

// An empty script passes, since neither loop finds a failure.
bool SimScript::AllOk() const {
    for (const Entry& e : m_entries)
        if (!e.done) return false;
    for (const auto& line : m_log)
        if (!line.value("ok", false)) return false;
    return true;
}
