#include "game/economy/BoostTimer.h"

#include <limits>

#include "engine/core/Clock.h"

#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/RefBoost.h"
#include "game/economy/BoostMgr.h"
#include "game/save/LocalSave.h"

namespace {
int64_t LoadStamp(const std::string& key) {
    int64_t value = 0;
    return LocalSave::TryParseLong(LocalSave::GetString(key, "0"), value) ? value : 0;
}
// a + b, held at the ends of the 64-bit range instead of overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
}  // namespace

BoostTimer::BoostTimer(BoostType _type) : type(_type) {
    multiple = 1;
    refreshTime = 1;
    for (const auto& [key, row] : RefBoost::cacheMap) {
        (void)key;
        const RefBoost* boost = RefBoost::Row(row);
        if (boost->BoostType != type) continue;
        multiple = boost->Multiple;
        iconStr = boost->IconStr;
        break;
    }
    m_totalTime = LoadStamp(TOTAL_TIME_KEY + TypeName());
    m_lastTime = LoadStamp(LAST_TIME_KEY + TypeName());
    // The last save is the latest moment this timer is known to have seen.
    m_seenTime = m_lastTime != 0 ? engine::Clock::ClampUtcSeconds(m_lastTime) : TimeMgr::GetTimeStamp();
    CountTime();
}

void BoostTimer::FollowClock(int64_t now) {
    if (now >= m_seenTime) {
        m_seenTime = now;
        return;
    }
    // The clock went back. Moving both stamps back by as much leaves the boost
    // the time it had left at the latest moment seen, so turning the clock
    // back neither lengthens a running boost nor revives an ended one.
    const int64_t back = now - m_seenTime;
    m_seenTime = now;
    if (!Started()) return;
    SetTotalTime(SaturatingAdd(m_totalTime, back));
    if (m_lastTime != 0) SetLastTime(SaturatingAdd(m_lastTime, back));
}

std::string BoostTimer::TypeName() const {
    return std::string(EnumName(type));
}

void BoostTimer::SetTotalTime(int64_t value) {
    m_totalTime = value;
    LocalSave::SetLong(TOTAL_TIME_KEY + TypeName(), m_totalTime);
}

void BoostTimer::SetLastTime(int64_t value) {
    m_lastTime = value;
    LocalSave::SetLong(LAST_TIME_KEY + TypeName(), m_lastTime);
}

void BoostTimer::CountTime() {
    const int64_t now = TimeMgr::GetTimeStamp();
    FollowClock(now);
    // An end stamp of 0 means never used, also under a clock before 1970.
    if (Started() && m_totalTime > now) {
        inUse = true;
    } else if (inUse) {
        inUse = false;
        BoostMgr::Instance().SetTotalMul();
    }
    OffestTime = m_totalTime - now;
    Send::SendMsg<SendType::BoostTime>(type, OffestTime, multiple);
}

void BoostTimer::AddTime(int64_t addTime) {
    const int64_t now = TimeMgr::GetTimeStamp();
    FollowClock(now);
    if (!Started() || m_totalTime <= now) {
        SetTotalTime(now);
        SetLastTime(now);
    }
    SetTotalTime(m_totalTime + addTime);
    inUse = true;
    BoostMgr::Instance().SetTotalMul();
}

void BoostTimer::QuitGame() {
    const int64_t now = TimeMgr::GetTimeStamp();
    FollowClock(now);
    SetLastTime(now);
}

void BoostTimer::Update(float deltaTime) {
    if (!inUse) return;
    curTime += deltaTime;
    if (curTime >= refreshTime) {
        curTime = 0;
        CountTime();
    }
}
