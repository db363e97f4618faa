#pragma once
// SimScript: the scripted player of quayside-sim and of `quayside
// --screenshot`: economy actions ("unlock 1", "collect") and finger gestures
// (taps on controls, drags, pinches), each due at a simulated time, run in
// time order (entries due at the same time in the order given). Every entry
// leaves a line in the log: when, what, whether it worked and why not.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Finger.h"

class SimScript {
public:
    // An economy action (see EconomyActions.h) due at `at` seconds.
    void AddAction(double at, std::string action);
    // A gesture ("tap", "drag", "pinch" and its argument) due at `at`
    // seconds; false (with `error`) when it cannot be read.
    bool AddGesture(double at, const std::string& kind, const std::string& arg, std::string& error);

    // Runs every entry due at or before `now`; a gesture runs its frames
    // through `frame` (and the clock with them). Refusals and missed taps are
    // printed on stderr unless `quiet`.
    void RunDue(double now, const std::function<void()>& frame, bool quiet = false);
    // Runs every entry left, whatever its time.
    void RunAll(const std::function<void()>& frame, bool quiet = false);

    const nlohmann::json& Log() const { return m_log; }
    // True when every entry ran and none was refused or missed.
    bool AllOk() const;

private:
    struct Entry {
        double at = 0;
        std::string action;  // economy action, or empty for a gesture
        std::optional<Gesture> gesture;
        bool done = false;
    };
    void Run(Entry& entry, const std::function<void()>& frame, bool quiet);

    std::vector<Entry> m_entries;
    nlohmann::json m_log = nlohmann::json::array();
};
