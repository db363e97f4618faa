/*
 * Each call looks up the shared link table and runs the matching slot only if it is filled, so
 * subsystems may fill or replace slots at any time. The test comes first because calling an empty
 * std::function throws std::bad_function_call.
 */
#include "game/economy/EconomyLinks.h"

float EconomyLinks::AchievementProfit(int factoryID) {
    auto& links = Instance();
    return links.achievementProfit ? links.achievementProfit(factoryID) : 0.0f;
}

void EconomyLinks::ResetMissions() {
    auto& links = Instance();
    if (links.resetMissions) links.resetMissions();
}

void EconomyLinks::ResetAchievements() {
    auto& links = Instance();
    if (links.resetAchievements) links.resetAchievements();
}

void EconomyLinks::OpenGameClearWindow() {
    auto& links = Instance();
    if (links.openGameClearWindow) links.openGameClearWindow();
}

void EconomyLinks::OpenOfflineWindow() {
    auto& links = Instance();
    if (links.openOfflineWindow) links.openOfflineWindow();
}

bool EconomyLinks::IsMaxRewardPlusCount(int adType) {
    auto& links = Instance();
    return links.isMaxRewardPlusCount ? links.isMaxRewardPlusCount(adType) : false;
}
