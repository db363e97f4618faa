#pragma once
// Income while the game is closed. The manager stamps the moment the player
// leaves, measures the time away on return (capped at 300 s plus the CEO
// AwayTime skill), announces it so every factory pays 10 % of its income into
// its pile, and, after at least 300 s away, makes the offline offer.
#include <cstdint>

#include "game/core/Singleton.h"
#include "game/economy/OfflineOffer.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";

    // Restores the leave stamp. A stored value that is not a number reads as 0
    // (nothing is paid for that absence) and is logged.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(int64_t value);
    // true: the game is left (stamp now); false: it is back (measure, pay, offer).
    void OnPause(bool pause);
    // Seconds away, capped; 0 before the first leave; negative when the clock went back.
    int64_t CountOffTime() const;
    // 0.1 x (1 + CEO AwayProfit).
    float GetOffTimeRewardMul() const;
    // Income over `time` seconds allowing for the boosts that were still running at the last save.
    double CountBoostReward(double income, int64_t time) const;

    // The offer of the last long absence (Available() while it can be collected).
    OfflineOffer& Offer() { return offer; }
    // Makes the offer for `off` seconds at the whole game's income (OfflineWindow.OpenWindow).
    void OpenOffer(int64_t off);

    bool hasInit = false;
    int maxOffTime = 300;
    int showWindowTime = 300;
    float rewardMul = 0.1f;

private:
    int64_t m_offlineDate = 0;
    OfflineOffer offer;
};
