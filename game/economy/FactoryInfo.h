#pragma once
// One factory (dock): its floors in table order, its cash pile (what the floors
// earned and the player has not collected yet) and its pooled product records.
//
//   pile .......... Coin (rounded, announced), AddCoin (x boosts), CollectCoin,
//                   OffTimeGain, SaveData
//   floors ........ lookups, GetLastFloor, IsUnlock / IsCompleted / IsFinished,
//                   counts, per-second income
//   products ...... GetProductInfo (a free or new record)
//   debug ......... UnlockAll, UnlockAllAndMax
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/ActionResult.h"
#include "game/economy/EconomyLimits.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ProductInfo.h"

class RefFloor;

class FactoryInfo {
public:
    static constexpr const char* FACTORY_COIN_KEY = "FACTORY_COIN_KEY";
    static constexpr int MAX_FLOOR_LEVEL = EconomyLimits::MAX_FLOOR_LEVEL;

    // Restores the pile and builds one floor per row, in list order.
    FactoryInfo(int _factoryID, const std::vector<const RefFloor*>& refFloorList);
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;
    ~FactoryInfo();

    double Coin() const { return m_coin; }
    // Rounds (halves to even); announces FactoryCoinChange for the current factory. Does not save.
    void SetCoin(double value);
    int SID() const { return m_sid; }
    void SetSID(int value);
    int MaxFloorLevel() const { return MAX_FLOOR_LEVEL; }
    double FloorsPerSecondIncome() const { return m_floorsPerSecondIncome; }
    const std::vector<std::unique_ptr<FloorInfo>>& FloorDic() const { return floorDic; }
    const std::vector<std::unique_ptr<ProductInfo>>& TotalProductList() const { return totalProductList; }

    // "Factory_{key}"; the pile is stored under GetSaveKey("FACTORY_COIN_KEY" + id).
    static std::string GetSaveKey(const std::string& key) { return "Factory_" + key; }
    std::string CoinKey() const;

    void InitFloorInfoDic(const std::vector<const RefFloor*>& refFloorList);
    FloorInfo* GetFloorInfoFromID(int floorID) const;

    // Per-frame tick: drives the floors' unlock countdowns.
    void Update(float speedMul);
    // Writes the pile.
    void SaveData();
    // World reset: empty pile (saved), every floor locked at level 0.
    void Reset();

    void RefreshProfit();
    void RefreshFloorData();
    // Sum of the per-second incomes of the floors at level 1 or more.
    void RefreshSecondIncome();
    bool IsCurrntChooseFactory() const;

    // Adds gain x the total boost multiplier to the pile.
    void AddCoin(double gain);
    // Moves the pile into the cash balance, then empties it and writes it at
    // once, so a crash after collecting cannot pay the same pile again. Never
    // refused: an empty pile collects 0.
    ActionResult CollectCoin();
    // Offline income for `offTime` seconds away (10 % share, boosts allowed for).
    void OffTimeGain(int64_t offTime);

    // isUnlock: the last Unlock floor; otherwise the first floor still to unlock. Null when none.
    FloorInfo* GetLastFloor(bool isUnlock) const;
    bool IsUnlock() const;
    bool IsCompleted() const;
    bool IsFinished() const;
    int UnlockFloorCount() const;
    int GetCanUpgradeCount() const;
    int GetFactoryIndex() const { return ((FactoryID - 1) % 3 + 3) % 3; }

    ProductInfo* GetProductInfo();

    void UnlockAll();
    void UnlockAllAndMax();

    int FactoryID = 0;
    int MAX_FLOOR_COUNT = EconomyLimits::FLOORS_PER_FACTORY;
    ItemState State = ItemState::None;

private:
    double m_coin = 0;
    int m_sid = 0;
    double m_floorsPerSecondIncome = 0;
    std::vector<std::unique_ptr<FloorInfo>> floorDic;  // table order
    std::unordered_map<int, FloorInfo*> floorByID;
    std::vector<std::unique_ptr<ProductInfo>> totalProductList;
};
