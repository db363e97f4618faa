/*
 * Carries a world reset from trigger to finish. Init loads the saved count, may mark a reset as
 * pending and subscribes to TryResetWorld; StartBattle then runs a pending reset or asks
 * FactoryMgr for the completion check. The message and the pending flag both end in Reset, which
 * clears each manager in turn.
 */
#include "game/economy/ResetWorldMgr.h"

#include "game/core/Send.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"

void ResetWorldMgr::Init() {
    m_resetWorldLevel = LocalSave::LoadInt(RESET_WORLD_LEVEL, 0, 0, LocalSave::MAX_COUNT);
    InitOlderReset();
    InitMsg();
}

void ResetWorldMgr::InitOlderReset() {
    if (FactoryMgr::LoadWorldID() > FactoryMgr::LAST_WORLD) {
        IsReset = true;
        CurrencyMgr::Instance().SetGold(0);
    }
}

void ResetWorldMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::TryResetWorld, &ResetWorldMgr::OnTryResetWorld>(this));
}

void ResetWorldMgr::ClearMsg() {
    m_subs.Clear();
}

void ResetWorldMgr::StartBattle() {
    if (IsReset)
        Reset();
    else
        FactoryMgr::Instance().CheckAllComplete();
}

void ResetWorldMgr::SetResetWorldLevel(int value) {
    m_resetWorldLevel = value;
    LocalSave::SetInt(RESET_WORLD_LEVEL, m_resetWorldLevel);
    Send::SendMsg<SendType::ResetWorldLevelChange>();
}

void ResetWorldMgr::Reset() {
    EconomyLinks::OpenGameClearWindow();
    // Lowered so that the next StartBattle goes to the completion check instead of resetting
    // again.
    IsReset = false;
    // The raised count is saved and announced before CEOs, research and factories are cleared
    // below.
    SetResetWorldLevel(m_resetWorldLevel + 1);
    CurrencyMgr::Instance().SetGold(0);
    CEOMgr::Instance().Reset();
    UpgradeMgr::Instance().Reset();
    EconomyLinks::ResetMissions();
    EconomyLinks::ResetAchievements();
    FactoryMgr::Instance().Reset();
}

void ResetWorldMgr::OnTryResetWorld() {
    Reset();
}
