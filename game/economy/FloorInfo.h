#pragma once
// One production floor of a factory: one crane on the quay.
//
//   FloorState ............ Lock / Unlock / WaitCutDown / CompleteCutDown
//   FloorInfo
//     construction, Load .. saved level, prestige, countdown stamp, crane record
//     economy values ...... GetGain, GetSpeed (cycle time), GetPerSecondIncome,
//                           GetUnlockTime, GetUnlockCost, GetUpgradeCost
//     actions ............. TryUnlock (with its countdown), TryUpgrade,
//                           PrestigeUpgrade, each with the Can… that answers
//                           the same result without acting; UpgradeSuccess, AddCoin
//     containers .......... the stack at the crane and the promised deliveries
//     products ............ the product records of FactoryInfo
//
// FloorID is global and runs in blocks of ten per factory: factory f owns
// floors (f - 1) * 10 + 1 .. f * 10. The floor number inside the factory is
// FloorID mod 10 with 0 read as 10; the floor index is that minus one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/ActionResult.h"
#include "game/data/RefEnums.h"
#include "game/economy/EconomyLimits.h"

class FactoryInfo;
class FloorInfoSaveData;
class FloorView;
class ProductInfo;
class RefFloor;

enum class FloorState : int32_t { Lock = 0, Unlock = 1, WaitCutDown = 2, CompleteCutDown = 3 };
// The state's name as dumps and logs write it ("Lock", "WaitCutDown", ...).
const char* FloorStateName(FloorState state);

class FloorInfo {
public:
    static constexpr float BASE_SPEED = 1.0f;
    static constexpr float MAX_SPEED = 3.0f;
    static constexpr float SHIP_INTERVAL_TIME = 9.0f;
    static constexpr float BASE_GAIN = 10.0f;
    static constexpr float BASE_LEVEL_GAIN = 7.0f;
    static constexpr float BASE_DATA_MUL = 12.0f;
    static constexpr int STEP_MUL = 5;
    static constexpr int LAST_STEP_Level = 15;
    static constexpr float INCOME_BOOST_MUL = 3.0f;
    static constexpr float INCOME_NORMAL_MUL = 1.0f;
    static constexpr int MAX_FLOOR_COUNT = EconomyLimits::FLOORS_PER_FACTORY;
    static constexpr float REFRESH_TIME = 1.0f;
    static constexpr int MAX_CONTAINER_COUNT = 6;
    static constexpr float NEW_BALANCE_MUL = 3.0f;

    // Builds the floor and restores it from the store. Only the factory creates floors.
    FloorInfo(FactoryInfo* _factoryInfo, const RefFloor* _refFloor);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;
    ~FloorInfo();

    // Registers and restores the crane's save record (done by the constructor).
    void Load();
    // Re-reads research, achievement and CEO inputs, then RefreshData().
    void RefreshProfit();
    // Recomputes prestige factor, cycle time, gain and countdown length.
    void RefreshData();
    // Per-frame tick from the factory: drives the unlock countdown only.
    void Update(float speedMul);
    void SetView(FloorView* _view) { View = _view; }
    // World reset: locked at level 0 without prestige or countdown (all saved).
    void Reset();
    // Whether the saved level was damaged and had to be repaired while loading.
    bool LevelRepaired() const { return m_levelRepaired; }
    // Loading: the damaged level was read as 0 (locked), but `why` shows the
    // floor was open; it opens at level 1 (saved, logged). Called by the factory that builds it.
    void ReopenAtLevelOne(const std::string& why);

    // Saved properties: each setter writes its key at once.
    int Level() const { return m_level; }
    void SetLevel(int value);
    int64_t UnlockTime() const { return m_unlockTime; }
    void SetUnlockTime(int64_t value);
    int PrestigeLv() const { return m_prestigeLv; }
    void SetPrestigeLv(int value);

    const RefFloor& GetRefFloor() const { return *m_refFloor; }
    FactoryInfo* GetFactoryInfo() const { return m_factoryInfo; }
    const std::vector<ProductInfo*>& ProductInfoList() const { return productInfoList; }
    float ProductMoveTime() const { return 3.0f; }
    int FloorID() const;
    // Floor number inside the factory, 1..10.
    int GetFloorID() const;
    // Floor index inside the factory, 0..9.
    int GetFloorIndex() const;
    int GetProductID() const;
    // "{base}_{FloorID}_{Factory}", e.g. FLOOR_LEVEL_12_2.
    std::string GetSaveKey(const std::string& key) const;
    bool IsMax() const { return m_level >= EconomyLimits::MAX_FLOOR_LEVEL; }

    // Cash one delivered container earns (before the boost multiplier).
    double GetGain() const;
    // Updates productTime from the level; returns speed x efficiency.
    float GetSpeed();
    // gain / productTime, tripled while the speed boost runs; 0 for a floor never unlocked.
    double GetPerSecondIncome() const;
    // Countdown length in minutes.
    float GetUnlockTime() const;
    double GetUnlockCost() const;
    // Price of going from the current level to the next.
    double GetUpgradeCost() const;
    // The same values for another level or prestige factor with the floor's
    // current inputs (research, CEOs, achievements), for previews and balance work.
    double GainAtLevel(int level, double prestigeProfit) const;
    float ProductTimeAtLevel(int level) const;
    // gain / cycle time at `level` without the speed boost; 0 below level 1.
    double IncomeAtLevel(int level, double prestigeProfit) const;
    double UpgradeCostAtLevel(int level, double prestigeProfit) const;
    // 0..1 share of the countdown that has passed (wall clock).
    float GetUnlockTimeProgress() const;
    // 4 to the power lv; lv 0 means the current prestige level.
    double GetPrestigeProfit(int _lv) const;
    int GetShowStep() const;
    float GetStepProgress() const;

    // The affordability questions of the panels and counters: below the top
    // level and the cash covers the price (whatever the floor's state).
    bool CanUnlock() const;
    bool CanUpgrade() const;
    // The first floor of a factory (floor number 1).
    bool IsFreeFloor() const;
    // Floor 1 of the game, and the first floor of the current world's first factory.
    bool IsFreeCost() const;
    bool IsPrestigeMax() const { return m_prestigeLv >= GetFloorID(); }

    // What TryUnlock would answer now, without acting: refused when the floor is
    // unlocked already ("Already unlocked"), when it is not the first floor of
    // its factory still to unlock ("Unlock the floors below first") or when the
    // cash is short ("Not much cash"); otherwise Done, or CountdownStarted for a
    // locked floor with a countdown (unless skipTime).
    ActionResult CanTryUnlock(bool skipTime) const;
    // Pays the unlock and unlocks (Done), or pays and starts the countdown
    // (CountdownStarted). A floor with a countdown is paid when it starts and
    // again when it is confirmed. Refused: nothing changed.
    ActionResult TryUnlock(bool skipTime, bool _isAdUnlock);
    // What TryUpgrade would answer: refused for a locked floor ("Unlock this
    // floor first"), at the top level ("Max") or when the cash is short.
    ActionResult CanTryUpgrade() const;
    // Pays and gains one level.
    ActionResult TryUpgrade();
    // The single place a level is gained; never past the top level (logged).
    void UpgradeSuccess();
    // What PrestigeUpgrade would answer: refused for a locked floor, below the
    // top level ("Reach the top level first") or after the floor's last stage ("Max").
    ActionResult CanPrestige() const;
    // Next prestige stage (after its rewarded video): level back to 1, gain and upgrade price x4.
    ActionResult PrestigeUpgrade();
    // Debug: level 25 and prestige up to the floor number.
    void CheatMax();

    // Once a second while counting down: confirm, complete, or report progress.
    void CheckUnlockTimeProgress();
    void CutDown(float mul, float targetTime, const std::function<void()>& action);

    // One container landed on a ship: credits gain (x boosts) to the factory's pile.
    double AddCoin();

    int ContainerCount() const;
    void SetContainerCount(int count);
    void AddContainer();
    // Never below 0.
    void RemoveContainer();
    void AddPreAddContainerCount(int addCount) { PreAddContainerCount += addCount; }
    void RemovePreAddContainer() { PreAddContainerCount -= 1; }

    void Produce();
    void AddProductInfo(ProductInfo* info);
    void RemoveProductInfo(ProductInfo* info);

    // Plain state (not saved).
    int CurStepLevel = 1;
    FloorState State = FloorState::Lock;
    ::FactoryType factoryType = ::FactoryType{};  // copied from the row's FactoryType
    float TotalUnlockTime = 0;
    bool IsAdUnlock = false;
    float achieveProfit = 1;
    double gain = 0;
    float productTime = 0;
    float minuteToSecond = 60;
    int baseCost = 10;
    int baseCostMul = 2;
    float curTime = 0;
    double CurPrestigeProfit = 1;
    float ConveyorSpeedMul = 1;
    float productPriceMul = 1;
    float efficiencyMul = 1;
    float revenueMul = 1;
    int PreAddContainerCount = 0;
    // Containers this floor's crane has landed on ships since start-up (not saved).
    int ShippedCount = 0;
    bool IsOpenUpgradeUI = true;
    FloorInfoSaveData* saveData = nullptr;  // owned by SaveMgr
    int PreStepLevel = 1;
    FloorView* View = nullptr;  // the floor's view while its factory is shown; the model never uses it

private:
    void SetStepLevel() { CurStepLevel = m_level % 5 + 1; }
    int ShowStepOf(int level) const;
    void ContainersChanged();
    bool IsCurrentFactory() const;

    int m_level = 0;
    bool m_levelRepaired = false;  // the saved level was damaged (out of range or unreadable)
    int64_t m_unlockTime = 0;
    int m_prestigeLv = 0;
    const RefFloor* m_refFloor = nullptr;
    FactoryInfo* m_factoryInfo = nullptr;
    std::vector<ProductInfo*> productInfoList;
};
