#pragma once
// The wall-clock timer of one boost kind. It stores the stamp at which the
// boost ends, so it keeps running while the game is closed, and the stamp of
// the last save, so the offline reward knows how much boost was left.
// An end stamp of 0 means the boost was never used. A clock that goes back
// takes both stamps back with it: the time left never grows that way.
#include <cstdint>
#include <string>

#include "game/data/RefEnums.h"

class BoostTimer {
public:
    static constexpr const char* TOTAL_TIME_KEY = "BoostTotalTime_";
    static constexpr const char* LAST_TIME_KEY = "BoostLastTime_";

    explicit BoostTimer(BoostType _type);

    // Once a second while running, and at start-up: running or not, time left, BoostTime.
    void CountTime();
    // Adds seconds to the end of a running boost, or starts one now.
    void AddTime(int64_t addTime);
    // The game is being saved: remember when.
    void QuitGame();
    // Per-frame tick from BoostMgr.
    void Update(float deltaTime);

    // False while the end stamp is 0: never used.
    bool Started() const { return m_totalTime != 0; }
    int64_t TotalTime() const { return m_totalTime; }
    void SetTotalTime(int64_t value);
    int64_t LastTime() const { return m_lastTime; }
    void SetLastTime(int64_t value);
    std::string TypeName() const;

    BoostType type;
    std::string iconStr;
    int64_t OffestTime = 0;
    float multiple = 1;
    float curTime = 0;
    float refreshTime = 1;
    bool inUse = false;

private:
    // Notes `now`; when it lies before the latest time seen, moves the stamps back (above).
    void FollowClock(int64_t now);

    int64_t m_totalTime = 0;
    int64_t m_lastTime = 0;
    // The latest wall-clock time this timer has seen (not saved: the last save stands in for it).
    int64_t m_seenTime = 0;
};
