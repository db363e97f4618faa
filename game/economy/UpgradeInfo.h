#pragma once
// One copy of a research row: common research has one copy per factory (paid
// in cash), epic research one copy for the whole game (factory 0, paid in
// diamonds). The level is saved under "{Index}_{factory}_UpgradeLv".
#include <string>

#include "game/core/ActionResult.h"
#include "game/data/RefEnums.h"

class RefUpgrade;

class UpgradeInfo {
public:
    static constexpr const char* UPGRADE_LV_KEY = "{0}_{1}_UpgradeLv";

    UpgradeInfo(const RefUpgrade* _refUpgrade, int _factoryID);

    const RefUpgrade& GetRefUpgrade() const { return *refUpgrade; }
    int FactoryID() const { return m_facotryID; }
    void SetFactoryID(int value) { m_facotryID = value; }
    int Lv() const { return m_Lv; }
    // Stores and saves the level.
    void SetLv(int value);
    std::string SaveKey() const;

    bool IsMax() const;
    float GetLvProgress() const;
    // Row valid everywhere (WorldID 0) or in the current world.
    bool IsUnLock() const;
    // Below Max and the matching balance covers GetCost().
    bool CanUpgrade() const { return static_cast<bool>(CanTryUpgrade(false)); }
    // What Upgrade(isFree) would answer: refused at Max ("Max", also when
    // free) and, when paid, when the balance is short ("Not much cash" for
    // common rows, "Not much diamonds" for epic ones).
    ActionResult CanTryUpgrade(bool isFree) const;
    // Cash for common rows, diamonds for epic ones.
    CurrencyType Currency() const;
    // Diamonds for epic rows, cash for common ones (with the ResearchCost discount).
    double GetCost() const { return CostAtLevel(m_Lv); }
    // The price of the level after `lv` (balance work and previews).
    double CostAtLevel(int lv) const;
    // Profit x (lv, or the current level when lv is 0).
    float GetProfit(int _lv) const;
    std::string GetProfitStr(int _lv) const;
    // Pays unless free, gains a level and sends ResearchRefresh.
    ActionResult Upgrade(bool isFree);
    // A free level for a rewarded video is on offer.
    bool CanFreeUpgradeCount() const;

    void Reset() { SetLv(0); }
    void ResetAll() { InitData(); }

private:
    void InitData();

    const RefUpgrade* refUpgrade = nullptr;
    int m_facotryID = 0;
    int m_Lv = 0;
};
