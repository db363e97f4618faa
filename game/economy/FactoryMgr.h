#pragma once
// The centre of the economy: every factory (built from the floor table), the
// current world and factory, the per-frame tick, the four timed rewards a
// rewarded video starts, the game-wide income per second, moving between
// factories, and world completion.
//
//   lifetime ......... Init, InitMsg, Clear, ClearMsg, Update, Reset
//   current .......... CurFactoryID / CurWorldID / ShowNextWorld (saved)
//   lookups .......... factories, worlds, maps, next / previous factory
//   timed rewards .... speed boost (300 s + research), automatic collection
//                      (600 s + research), extra forklift and truck (480 s each)
//   totals ........... RefreshTotalPerSecondIncome, RefreshProfit
//   worlds ........... CheckAllComplete, WorldLvUp, EnterResetWorld
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/ActionResult.h"
#include "game/core/Singleton.h"
#include "game/core/Subscription.h"
#include "game/economy/FactoryInfo.h"

class RefMap;
class RefWorld;

class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr int FactoryType = 3;
    static constexpr const char* CURRENT_FACTORY_ID_KEY = "CURRENT_FACTORY_ID_KEY";
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr const char* SHOW_NEXT_WORLD = "SHOW_NEXT_WORLD";
    static constexpr float MAX_BOOST_TIME = 300;
    static constexpr float MAX_AUTOCOLLECT_TIME = 600;
    static constexpr float MAX_AD_CAR_TIME = 480;
    static constexpr int FIRST_WORLD = 100;

    // Restores the current factory and world, builds every factory, subscribes.
    void Init();
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();
    // Per-frame tick (after the time service, before the boost manager).
    void Update();
    // World reset: factory 1 and world 100 (saved), every factory emptied and locked.
    void Reset();

    int CurFactoryID() const { return m_curFactoryID; }
    // Stores, saves and sends FactoryChange.
    void SetCurFactoryID(int value);
    int CurWorldID() const { return m_curWorldID; }
    void SetCurWorldID(int value);
    bool ShowNextWorld() const { return m_showNextWorld; }
    // Stores, saves and sends ShowNextWorld.
    void SetShowNextWorld(bool value);
    const RefWorld* GetRefWorld() const { return refWorld; }
    double FactorysPerSecondIncome() const { return m_factorysPerSecondIncome; }
    // The game-wide income per second (offline income, time warps, missions, gifts).
    double GetTotalSecondIncome() const { return m_factorysPerSecondIncome; }
    const std::vector<std::unique_ptr<FactoryInfo>>& FactoryDic() const { return factoryDic; }

    bool IsCurrntChooseFactory(int factoryID) const { return factoryID == m_curFactoryID; }
    FactoryInfo* GetCurrentFactory() const { return GetFacotryInfoFromID(m_curFactoryID); }
    // The factory, or null after logging "FactoryInfo is null: " + id.
    FactoryInfo* GetFacotryInfoFromID(int factoryID) const;
    // The same without the log, for questions that expect absent factories.
    FactoryInfo* FindFactory(int factoryID) const;
    // Key of the first world (table order) whose EndFactory >= factoryID; 0 if none.
    int GetWorldID(int factoryID) const;
    FactoryInfo* GetNextFactory(bool isNext) const;
    // The neighbouring factory the player may move to, or 0.
    int GetNextFactoryID(bool isNext) const;
    // What TrySwitchFactory would answer: refused "Unlock this dock first"
    // while the next dock waits for this one's first floor, "No dock that way"
    // past either end of the world.
    ActionResult CanSwitchFactory(bool isNext) const;
    // The dock arrows: saves the shown factory's records and makes the
    // neighbour current (FactoryChange).
    ActionResult TrySwitchFactory(bool isNext);
    const RefMap* GetCurrentMap() const;
    const RefMap* GetMapFromID(int id) const;
    int GetUnlcokFloorCount() const;
    // Factories of the current world (0 when its row is missing).
    int GetPointCount() const;

    bool HasIncome() const { return m_factorysPerSecondIncome > 0; }
    bool IsShowNextWorld() const { return GetNextFactoryID(true) != 0; }
    bool IsShowPreWorld() const { return GetNextFactoryID(false) > 0; }
    bool IsLastFloorCanUnlock() const;
    // Whether the current world's factory number `index` (from 0) has its last floor unlocked.
    bool IsFactoryInfoFinish(int index) const;

    float GetBoostSpeedMul() const { return BoostOpen ? BoostMul : 1.0f; }
    // Remaining whole seconds of each timed reward.
    int GetDoubleIncomeTime() const;
    int GetBoostTime() const;
    int GetADForkliftTime() const;
    int GetADTruckTime() const;
    // Collects every pile of the current world (every factory when its row is missing).
    void TotalCollect();

    void RefreshTotalPerSecondIncome();
    // Every factory's per-second income, then the total: after an input that
    // changes every floor (speed boost, research, CEO, achievements).
    void RefreshAllSecondIncome();
    // Research time extensions of the current factory, then every floor's inputs.
    void RefreshProfit();

    // True when the world is complete and the reset was requested.
    bool CheckAllComplete();
    void WorldLvUp();
    // The world-clear window's go button: back to the first factory of world 100.
    void EnterResetWorld();

    void UnlockAll();
    void UnlockAllAndMax();
    void AllFacotryMax();

    // Starting the timed rewards (the handlers of OpenBoost ... OpenADTruck).
    // Never refused: a reward that is running starts its time again.
    ActionResult StartBoost();
    ActionResult StartAutoCollect();
    ActionResult StartADForklift();
    ActionResult StartADTruck();

    float BoostMul = 3;
    bool BoostOpen = false;
    bool AutoCollect = false;
    bool ADForkliftOpen = false;
    bool ADTruckOpen = false;
    float autoCollectTime = 0;
    float lastCollectIncomeTime = 0;
    float offsetCollectTime = 1;
    float boostTime = 0;
    float adForkliftTime = 0;
    float adTruckTime = 0;
    float extraAutoCollectTime = 0;
    float extraBoostTime = 0;
    bool IsClickBoost = false;

private:
    bool InCurrentWorld(int factoryID) const;

    void OnSaveGame();
    void OnOpenBoost();
    void OnOpenAutoCollect();
    void OnOpenADForklift();
    void OnOpenADTruck();
    void OnCEOUpgrade();
    void OnResearchRefresh();
    void OnAchievementProfitChange();
    void OnOfflineTimeGain(int64_t seconds);
    void OnTrySetTotalSecondIncome();

    int m_curFactoryID = 1;
    int m_curWorldID = FIRST_WORLD;
    bool m_showNextWorld = false;
    const RefWorld* refWorld = nullptr;
    double m_factorysPerSecondIncome = 0;
    std::vector<std::unique_ptr<FactoryInfo>> factoryDic;  // creation order
    std::unordered_map<int, FactoryInfo*> factoryByID;
    Subscriptions m_subs;
};
