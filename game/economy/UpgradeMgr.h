#pragma once
// Research: permanent, levelled bonuses. One UpgradeInfo per common row and
// factory of the row's world range, one per epic row; the bonus of an effect in
// a factory sums Profit x level over that factory's copies and the epic ones.
#include <map>
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/RefEnums.h"
#include "game/economy/UpgradeInfo.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    void Init() { InitDic(); }
    void InitDic();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // The bonus b of `type` in `factoryID` (copies of that factory and of factory 0).
    float GetProfit(ProfitType type, int factoryID) const;
    // Epic: the shared list; Common: the current factory's copies, in table order.
    std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;
    // Copies of the current factory (and epic ones) that CanUpgrade: unlocked,
    // below Max and affordable.
    int GetCanUpgradeCount() const;
    // The copy of row `index` for `factoryID` (epic rows: any factory), or null.
    UpgradeInfo* Find(int index, int factoryID) const;
    const std::map<UpgradeType, std::vector<std::unique_ptr<UpgradeInfo>>>& UpgradeDic() const {
        return upgradeDic;
    }

    // World reset: every level, common and epic, back to 0 (saved).
    void Reset();
    // Reloads every level from the store.
    void ResetAll();

private:
    std::map<UpgradeType, std::vector<std::unique_ptr<UpgradeInfo>>> upgradeDic;
};
