#pragma once
// The world reset that ends a run, and the count of resets made. A reset
// returns cash, floors, research, CEOs, missions and achievements to zero and
// the player to world 100; diamonds, boosts, vehicles, the farm, the shop and
// the reset count stay.
#include "game/core/Singleton.h"
#include "game/core/Subscription.h"

class ResetWorldMgr : public Singleton<ResetWorldMgr> {
public:
    static constexpr const char* RESET_WORLD_LEVEL = "RESET_WORLD_LEVEL";
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";

    // Restores the reset count, marks a save from beyond the last world, subscribes.
    void Init();
    // A stored world key past the last world: a reset is pending and the cash is
    // cleared before CurrencyMgr loads it. The key is held to the worlds there
    // are (FactoryMgr::LoadWorldID), so only a world table with keys of 105 and
    // more lets a save reach it; a damaged key never wipes the run.
    void InitOlderReset();
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();
    // When play starts: the pending reset, or the completion check.
    void StartBattle();
    // The reset itself (on TryResetWorld).
    void Reset();

    int ResetWorldLevel() const { return m_resetWorldLevel; }
    // Stores, saves and sends ResetWorldLevelChange.
    void SetResetWorldLevel(int value);

    bool IsReset = false;

private:
    void OnTryResetWorld();

    int m_resetWorldLevel = 0;
    Subscriptions m_subs;
};
