#include "game/economy/BoostTimer.h"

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
    CountTime();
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
    if (m_totalTime > now) {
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
    if (m_totalTime <= now) {
        SetTotalTime(now);
        SetLastTime(now);
    }
    SetTotalTime(m_totalTime + addTime);
    inUse = true;
    BoostMgr::Instance().SetTotalMul();
}

void BoostTimer::QuitGame() {
    SetLastTime(TimeMgr::GetTimeStamp());
}

void BoostTimer::Update(float deltaTime) {
    if (!inUse) return;
    curTime += deltaTime;
    if (curTime >= refreshTime) {
        curTime = 0;
        CountTime();
    }
}
