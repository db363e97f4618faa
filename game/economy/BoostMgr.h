#pragma once
// Boost items: nine kinds (x2 .. x1000), each with a wall-clock timer and a
// stock per boost row. While timers run, every amount credited to a factory's
// pile is multiplied by the sum of their multipliers. The manager also paces
// the flying reward bubble: one is asked for after 60 seconds without one.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/Subscription.h"
#include "game/economy/BoostInfo.h"
#include "game/economy/BoostTimer.h"

class BoostMgr : public Singleton<BoostMgr> {
public:
    static constexpr float MAX_SHOW_FLY_TIME = 60;

    // Builds the stocks and timers, computes the total multiplier, subscribes.
    void Init();
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();
    // Per-frame tick (after the factory manager).
    void Update();

    // The total multiplier, never below 1.
    float GetTotalMul() const { return TotalMul > 0 ? TotalMul : 1.0f; }
    float GetTotalMulValue() const { return TotalMul; }
    // "x" + the total while it is above 1; empty otherwise (the label hides).
    std::string GetBoostMulDes() const;
    // Sum of the running timers' multipliers (1 when none); sends TotalBoostMulChange on a change.
    void SetTotalMul();
    void AddTime(BoostType type, int64_t time);
    // One more item of row `index`; used at once when `use`.
    void AddBoost(int index, bool use, bool showTip);
    BoostInfo* GetInfo(int index) const;
    BoostTimer* GetTimer(BoostType _type) const;
    // Boost time left at the last save, per running kind: (multiplier, seconds),
    // shortest first. Kinds sharing a multiplier are all kept.
    std::vector<std::pair<float, int64_t>> GetUseTimeDic() const;
    // Every timer remembers now as its last save time.
    void QuitGame();

    const std::vector<std::unique_ptr<BoostInfo>>& InfoList() const { return infoList; }
    const std::vector<std::unique_ptr<BoostTimer>>& TimerList() const { return timerList; }

    bool IsShowFly = false;
    float TotalMul = 0;
    float curShowFlyTime = 0;

private:
    void OnSaveGame();
    void OnHideFlyReward();

    std::vector<std::unique_ptr<BoostInfo>> infoList;
    std::vector<std::unique_ptr<BoostTimer>> timerList;
    Subscriptions m_subs;
};
