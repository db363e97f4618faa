/*
 * Measures how long the player was away from a saved wall-clock stamp and turns that time into
 * pay. OnPause(true) writes the stamp; OnPause(false) reads the capped time, announces it and, if
 * it is long enough, has OpenOffer price it at the factories' joint income. Init must run first,
 * because OnPause does nothing until then.
 */
#include "game/economy/OfflineMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/LocalSave.h"

void OfflineMgr::Init() {
    // A wall-clock stamp: within the span the clock works in. Text that is not
    // a number reads as 0, "never left", so that absence is not paid.
    m_offlineDate = LocalSave::LoadLong(OFFLINE_DATE_KEY, 0, engine::Clock::kMinUtcSeconds,
                                        engine::Clock::kMaxUtcSeconds);
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetLong(OFFLINE_DATE_KEY, m_offlineDate);
}

int64_t OfflineMgr::CountOffTime() const {
    const int64_t away = m_offlineDate == 0 ? 0 : TimeMgr::GetTimeStamp() - m_offlineDate;
    // The skill's addition counts in minutes: 5 gives a cap of 5 * 60 + 300 = 600 seconds.
    const float cap =
        CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime) * 60.0f + static_cast<float>(maxOffTime);
    return std::min(away, static_cast<int64_t>(cap));
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    if (pause) {
        SetOfflineDate(TimeMgr::GetTimeStamp());
        return;
    }
    // Measured before the stamp is renewed, since CountOffTime subtracts that stamp; the renewal
    // keeps a second resume from counting the same absence again.
    const int64_t off = CountOffTime();
    engine::Log::Info("OffTime :" + std::to_string(off));
    SetOfflineDate(TimeMgr::GetTimeStamp());
    Send::SendMsg<SendType::OfflineTimeGain>(off);
    if (off >= showWindowTime) OpenOffer(off);
}

void OfflineMgr::OpenOffer(int64_t off) {
    // Without a factory manager the income is 0, so the offer stays closed and no window opens.
    const double income = FactoryMgr::HasInstance() ? FactoryMgr::Instance().FactorysPerSecondIncome() : 0.0;
    offer.Open(off, income);
    if (offer.Available()) EconomyLinks::OpenOfflineWindow();
}

float OfflineMgr::GetOffTimeRewardMul() const {
    return rewardMul * (1.0f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayProfit));
}

// Walks the boosts in list order, paying each stretch at the sum of the multipliers from that
// entry on, and any time left after the last at plain income. With entries (2, 100) and (3, 50)
// and 200 seconds, that is 100 at 5, 50 at 3 and 50 at 1: 700 times the income.
double OfflineMgr::CountBoostReward(double income, int64_t time) const {
    auto entries = BoostMgr::Instance().GetUseTimeDic();
    if (entries.empty()) return EconomyMath::Finite(static_cast<double>(time) * income, "offline income");
    int64_t t = time;
    double total = 0;
    size_t first = 0;
    while (first < entries.size()) {
        const auto [m1, s1] = entries[first];
        (void)m1;
        // The remaining time after this boost, through single precision and truncated.
        const float rest = std::max(static_cast<float>(t - s1), 0.0f);
        const int64_t tNext = static_cast<int64_t>(rest);
        float k = 0;
        for (size_t i = first; i < entries.size(); ++i) k += entries[i].first;
        if (tNext < 1) {
            total += static_cast<double>(k) * income * static_cast<double>(t);
            return EconomyMath::Finite(total, "offline income");
        }
        total += static_cast<double>(k) * income * static_cast<double>(s1);
        ++first;
        t = tNext;
    }
    total += static_cast<double>(t) * income;
    return EconomyMath::Finite(total, "offline income");
}
