/*
 * Keeps a saved date and a play-minute count, and turns frame time into ticks. Init loads both and
 * leaves the number of days passed in DayInterval; CommitStartupDay then stores today and clears
 * it. From there Update sends a countdown text about once a second, and building that text also
 * runs the day check, which sends RefreshDaily and stores the new date. Both setters write to
 * LocalSave at once, so memory and save stay in step.
 */
#include "game/core/TimeMgr.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/data/RefEnums.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/LocalSave.h"

using engine::LocalDateTime;

void TimeMgr::Init() {
    m_countMinute = LocalSave::GetInt(COUNT_MINUTE_KEY, 0);
    // With no saved date yesterday stands in, so a first run gets DayInterval 1 and counts as a
    // new day.
    LocalDateTime yesterday = engine::FromEpochSeconds(engine::ToEpochSeconds(Today()) - 86400);
    const std::string text = LocalSave::GetString(LAST_DATE_TIME, FormatDate(yesterday));
    if (!ParseDate(text, m_lastDateTime)) {
        engine::Log::Error("LAST_DATE_TIME is not a date: " + text);
        m_lastDateTime = yesterday;
    }
    m_hasInit = true;
    DayInterval = DaysSinceLast();
    if (DayInterval < 0) ReplaceFutureDate();
}

void TimeMgr::ReplaceFutureDate() {
    // A date after today was written under a clock set ahead. Kept, it would
    // hold the daily cycle back until that day came; today takes its place,
    // without a daily reset.
    engine::Log::Warning("LAST_DATE_TIME " + FormatDate(m_lastDateTime) +
                         " lies after today; today is recorded instead, with no daily reset");
    SetLastDateTime(Today());
    DayInterval = 0;
}

void TimeMgr::CommitStartupDay() {
    // Until this runs, a DayInterval of 1 or more makes GetNexDayIntervalDes return zeros before
    // its day check, so the tick sends no RefreshDaily.
    if (DayInterval < 1) return;
    SetLastDateTime(Today());
    DayInterval = 0;
}

void TimeMgr::Update() {
    // Until Init has read the saved date there is nothing to count against:
    // a day check now would compare today with 1970.
    if (!m_hasInit) return;
    const float dt = engine::Time::deltaTime();
    secondTime += dt;
    if (secondTime >= 1.0f) {
        secondTime = 0;
        Send::SendMsg<SendType::RefreshSecondTime>(GetNexDayIntervalDes());
    }
    // Stands after the tick, so the countdown goes on without a factory or income; countTime keeps
    // its value meanwhile and the minute resumes where it paused.
    if (!FactoryMgr::HasInstance() || FactoryMgr::Instance().GetTotalSecondIncome() == 0) return;
    countTime += dt;
    if (countTime >= 60.0f) {
        countTime = 0;
        SetCountMinute(m_countMinute + 1);
        Send::SendMsg<SendType::MissionValueAdd>(MissionType::PlayTime, 1.0, 0);
    }
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const int64_t ms = engine::Clock::Get().UtcMilliseconds();
    // Rounds to the nearest second: 1500 ms gives 2, 1499 ms gives 1.
    return bflag ? static_cast<int64_t>(std::llround(ms / 1000.0)) : ms;
}

int64_t TimeMgr::GetTimeStamp(const LocalDateTime& date, bool bflag) {
    const int64_t s = engine::ToEpochSeconds(date);
    return bflag ? s : s * 1000;
}

int64_t TimeMgr::GetTimeStampNow(bool bflag) {
    const auto& clock = engine::Clock::Get();
    const int64_t ms = clock.UtcMilliseconds() + clock.LocalOffsetSeconds() * 1000;
    return bflag ? static_cast<int64_t>(std::llround(ms / 1000.0)) : ms;
}

LocalDateTime TimeMgr::TimeSpanToDateTime(int64_t seconds) {
    return engine::FromEpochSeconds(seconds);
}

std::string TimeMgr::GetTimeDesc() const {
    return FormatDate(engine::Clock::Get().LocalNow());
}

std::string TimeMgr::GetNexDayIntervalDes() {
    if (DayInterval >= 1) return "00:00:00";
    if (IsDayInterval()) return "00:00:00";
    const auto& clock = engine::Clock::Get();
    // Shifted by the local offset to match the stored date, which is a local one. At 22:58:55 on
    // that day 82735 s have gone, leaving 3665 s, shown as 01:01:05.
    const int64_t nowLocal = clock.UtcSeconds() + clock.LocalOffsetSeconds();
    int64_t left = engine::ToEpochSeconds(m_lastDateTime) + 86400 - nowLocal;
    if (left < 0) left = 0;
    left %= 86400;  // hours stay within 0-23: whole days are not shown
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(left / 3600), int(left / 60 % 60), int(left % 60));
    return buf;
}

bool TimeMgr::IsDayInterval() {
    if (!m_hasInit) return false;
    DayInterval = DaysSinceLast();
    if (DayInterval < 0) ReplaceFutureDate();
    if (DayInterval < 1) return false;
    // Handlers run while DayInterval and the stored date still describe the old day. Three missed
    // days send this once, not three times.
    Send::SendMsg<SendType::RefreshDaily>();
    SetLastDateTime(Today());
    DayInterval = 0;
    return true;
}

void TimeMgr::SetCountMinute(int value) {
    m_countMinute = value;
    LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void TimeMgr::SetLastDateTime(const LocalDateTime& date) {
    m_lastDateTime = date;
    LocalSave::SetString(LAST_DATE_TIME, FormatDate(date));
}

LocalDateTime TimeMgr::Today() {
    LocalDateTime now = engine::Clock::Get().LocalNow();
    now.hour = now.minute = now.second = 0;
    return now;
}

int TimeMgr::DaysSinceLast() const {
    const LocalDateTime today = Today();
    // Compares calendar days, not elapsed time: 23:59 to 00:01 the next day is 1. Negative when
    // the stored date lies after today.
    return static_cast<int>(
        engine::DaysFromCivil(today.year, today.month, today.day) -
        engine::DaysFromCivil(m_lastDateTime.year, m_lastDateTime.month, m_lastDateTime.day));
}

std::string TimeMgr::FormatDate(const LocalDateTime& d) {
    const int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", d.month, d.day, d.year, hour12, d.minute,
                  d.second, d.hour < 12 ? "AM" : "PM");
    return buf;
}

// Accepts a date alone (3 fields, midnight), a 24-hour time (6) or a 12-hour time with AM or PM
// (7); `date` is written only on success.
bool TimeMgr::ParseDate(const std::string& text, LocalDateTime& date) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char ampm[3] = {0, 0, 0};
    int consumed = 0;
    const int n = std::sscanf(text.c_str(), " %d/%d/%d %d:%d:%d %2[APMapm]%n", &month, &day, &year, &hour,
                              &minute, &second, ampm, &consumed);
    if (n < 3) return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) return false;
    if (n >= 7) {
        const bool pm = ampm[0] == 'P' || ampm[0] == 'p';
        if (hour < 1 || hour > 12) return false;
        // 12 % 12 is 0, so 12 AM gives hour 0 and 12 PM gives 12; 7 PM gives 19.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (n != 3 && n != 6) {
        return false;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    date = LocalDateTime{year, month, day, hour, minute, second};
    return true;
}
