#pragma once
// What a window with a video button asks of the advertising service. The ads
// (MyAdManager, AdManager) plug in here: until they exist no video can be
// shown, so every video button is disabled and no reward is ever granted
// through one. A window's success callback (the reward) is what the service
// will call once a video has been watched.
#include <functional>

#include "game/ads/AdType.h"

struct AdQuery {
    // A rewarded video of this kind can be shown now (MyAdManager: ready, or ads removed).
    static bool CanShowRewardAD(AdType) { return false; }
    // MyAdManager.ShowRewardAD: shows the video and calls `onSuccess` when it
    // was watched. With no video ready nothing happens and no callback runs.
    static void ShowRewardAD(AdType, const std::function<void()>&) {}
};
