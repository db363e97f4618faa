#pragma once
// The wall-clock timer of one boost kind. It stores the stamp at which the
// boost ends, so it keeps running while the game is closed, and the stamp of
// the last save, so the offline reward knows how much boost was left.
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
    int64_t m_totalTime = 0;
    int64_t m_lastTime = 0;
};
