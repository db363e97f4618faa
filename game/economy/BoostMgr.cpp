/*
 * Holds the boost stocks and the boost timers, and sums the running timers into the one multiplier
 * TotalMul. Init builds both lists, then computes the multiplier and subscribes to messages.
 * Update advances the timers and paces the fly reward, which alternates between waiting and shown
 * through IsShowFly.
 */
#include "game/economy/BoostMgr.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/data/RefBoost.h"

void BoostMgr::Init() {
    infoList.clear();
    timerList.clear();
    for (const auto& [key, row] : RefBoost::cacheMap) {
        (void)key;
        infoList.push_back(std::make_unique<BoostInfo>(RefBoost::Row(row)));
    }
    for (int t = static_cast<int>(BoostType::Boost_x2); t <= static_cast<int>(BoostType::Boost_x1000); ++t)
        timerList.push_back(std::make_unique<BoostTimer>(static_cast<BoostType>(t)));
    SetTotalMul();
    InitMsg();
}

void BoostMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::SaveGame, &BoostMgr::OnSaveGame>(this));
    m_subs.Add(Send::RegisterMsg<SendType::HideFlyReward, &BoostMgr::OnHideFlyReward>(this));
}

void BoostMgr::ClearMsg() {
    m_subs.Clear();
}

void BoostMgr::Update() {
    const float dt = engine::Time::deltaTime();
    for (auto& timer : timerList) timer->Update(dt);
    if (!IsShowFly) {
        curShowFlyTime += dt;
        if (curShowFlyTime >= MAX_SHOW_FLY_TIME) {
            // Cleared here because counting stops while the reward is shown; after HideFlyReward
            // the next wait starts from zero.
            curShowFlyTime = 0;
            IsShowFly = true;
            Send::SendMsg<SendType::ShowFlyReward>();
        }
    }
}

std::string BoostMgr::GetBoostMulDes() const {
    if (TotalMul <= 1) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%g", static_cast<double>(TotalMul));
    return buf;
}

// Multiples of running timers are added, not multiplied: 2 and 10 in use give 12. With none in use
// the sum is 0 and the total falls back to 1. The message goes out only when the total changes.
void BoostMgr::SetTotalMul() {
    float sum = 0;
    for (const auto& timer : timerList)
        if (timer->inUse) sum += timer->multiple;
    const float total = sum == 0 ? 1.0f : sum;
    if (total != TotalMul) {
        TotalMul = total;
        Send::SendMsg<SendType::TotalBoostMulChange>();
    }
}

void BoostMgr::AddTime(BoostType type, int64_t time) {
    if (BoostTimer* timer = GetTimer(type)) timer->AddTime(time);
}

void BoostMgr::AddBoost(int index, bool use, bool showTip) {
    BoostInfo* info = GetInfo(index);
    if (!info) return;
    info->Add(showTip);
    // Stocking the item first lets Use(1) draw on it, so the stock ends where it began.
    if (use) info->Use(1);
}

BoostInfo* BoostMgr::GetInfo(int index) const {
    for (const auto& info : infoList)
        if (info->index == index) return info.get();
    return nullptr;
}

BoostTimer* BoostMgr::GetTimer(BoostType _type) const {
    for (const auto& timer : timerList)
        if (timer->type == _type) return timer.get();
    return nullptr;
}

std::vector<std::pair<float, int64_t>> BoostMgr::GetUseTimeDic() const {
    std::vector<std::pair<float, int64_t>> entries;
    for (const auto& timer : timerList) {
        if (!timer->Started() || timer->LastTime() == 0) continue;
        const int64_t left = timer->TotalTime() - timer->LastTime();
        if (left >= 1) entries.emplace_back(timer->multiple, left);
    }
    // Shortest time left comes first; the stable sort keeps equal times in timerList order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return entries;
}

void BoostMgr::QuitGame() {
    for (auto& timer : timerList) timer->QuitGame();
}

void BoostMgr::OnSaveGame() {
    // Each save runs the timers' QuitGame, so that call has to stand being repeated while the game
    // goes on.
    QuitGame();
}

void BoostMgr::OnHideFlyReward() {
    IsShowFly = false;
}
