#pragma once
// What the economy needs from subsystems that are built on top of it
// (achievements, missions, windows, ads). Those subsystems fill these slots in
// their own Init; until a slot is filled the economy reads the neutral answer
// named beside it, so it runs headless and in tests without them.
//
//   EconomyLinks::Instance().achievementProfit = [](int factoryID) { return
//   AchievementMgr::Instance().GetProfit(factoryID); };
#include <cstdint>
#include <functional>

#include "game/core/Singleton.h"

class EconomyLinks : public Singleton<EconomyLinks> {
public:
    // AchievementMgr.GetProfit(factoryID): the factory's achievement multiplier. Unset: 0 (no achievement
    // record).
    std::function<float(int factoryID)> achievementProfit;
    // MissionMgr.Reset and AchievementMgr.Reset, run by the world reset. Unset: nothing to reset.
    std::function<void()> resetMissions;
    std::function<void()> resetAchievements;
    // Opens GameClearWindow when a world reset starts. Unset: no window; EnterResetWorld is then the caller's
    // job.
    std::function<void()> openGameClearWindow;
    // Opens OfflineWindow on the offer OfflineMgr has just made (OfflineMgr::Offer()). Unset: the offer
    // waits.
    std::function<void()> openOfflineWindow;
    // NoAdsMgr.IsMaxRewardPlusCount(adType). Unset: false (today's allowance is not used up).
    std::function<bool(int adType)> isMaxRewardPlusCount;

    // The answers the economy reads, neutral while a slot is empty.
    static float AchievementProfit(int factoryID);
    static void ResetMissions();
    static void ResetAchievements();
    static void OpenGameClearWindow();
    static void OpenOfflineWindow();
    static bool IsMaxRewardPlusCount(int adType);
};
