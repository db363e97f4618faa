#pragma once
// The game's clocks: Unix time stamps, the daily reset, the one-second tick
// (RefreshSecondTime with the time left today) and the play-minute counter.
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "game/core/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
public:
    static constexpr const char* COUNT_MINUTE_KEY = "CountMinute";
    static constexpr const char* LAST_DATE_TIME = "LAST_DATE_TIME";

    // Reads the saved counters. A saved date after today (a clock that was set
    // ahead) is replaced by today, with no daily reset.
    void Init();
    // One frame of game time (scaled frame time). Does nothing before Init.
    void Update();

    // Whole UTC seconds (bflag) or milliseconds since 1970-01-01.
    static int64_t GetTimeStamp(bool bflag = true);
    static int64_t GetTimeStamp(const engine::LocalDateTime& date, bool bflag = true);
    // The same counted from the device's local time.
    static int64_t GetTimeStampNow(bool bflag = true);
    static engine::LocalDateTime TimeSpanToDateTime(int64_t seconds);
    std::string GetTimeDesc() const;
    // "hh:mm:ss" left until the next day; "00:00:00" once the day has changed.
    std::string GetNexDayIntervalDes();
    // The day check: true (and RefreshDaily sent, the new date stored) when a day has passed.
    // False before Init; a stored date after today is replaced by today.
    bool IsDayInterval();
    // Start-up has let every manager read DayInterval; record today so the daily cycle runs.
    void CommitStartupDay();

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int value);
    const engine::LocalDateTime& LastDateTime() const { return m_lastDateTime; }
    void SetLastDateTime(const engine::LocalDateTime& date);
    int DayInterval = 0;

    // Date text in the "en-US" general form: "3/7/2026 12:00:00 AM".
    static std::string FormatDate(const engine::LocalDateTime& date);
    static bool ParseDate(const std::string& text, engine::LocalDateTime& date);
    static engine::LocalDateTime Today();  // local midnight

    float secondTime = 0;
    float countTime = 0;
    float curTime = 1;

private:
    int DaysSinceLast() const;
    void ReplaceFutureDate();

    bool m_hasInit = false;
    int m_countMinute = 0;
    engine::LocalDateTime m_lastDateTime;
};
