/*
 * Builds and owns the research copies and answers questions across them. InitDic fills a map from
 * upgrade type to copies, and the other methods walk it, using factory 0 as the mark of an epic
 * copy that counts in every factory. The UpgradeInfo pointers handed out stay owned by the map.
 */
#include "game/economy/UpgradeMgr.h"

#include "engine/core/Log.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"
#include "game/economy/FactoryMgr.h"

void UpgradeMgr::InitDic() {
    // Destroys the existing copies, so pointers obtained earlier from GetTypeList or Find must not
    // be used after this.
    upgradeDic.clear();
    for (const auto& [key, row] : RefUpgrade::cacheMap) {
        (void)key;
        const RefUpgrade* upgrade = RefUpgrade::Row(row);
        auto& list = upgradeDic[upgrade->UpgradeType];
        if (upgrade->UpgradeType == UpgradeType::Epic) {
            list.push_back(std::make_unique<UpgradeInfo>(upgrade, 0));
            continue;
        }
        const RefWorld* world = RefWorld::GetRef(upgrade->WorldID);
        if (!world) {
            // A common row must name a world; without one it has no factories to belong to.
            engine::Log::Error("research " + std::to_string(upgrade->Index) + " names no world row (" +
                               std::to_string(upgrade->WorldID) + "): left out");
            continue;
        }
        // Factory numbers start at 1 and EndFactory is included: an EndFactory of 5 gives five
        // copies, each with its own saved level.
        for (int id = 1; id <= world->EndFactory; ++id)
            list.push_back(std::make_unique<UpgradeInfo>(upgrade, id));
    }
}

float UpgradeMgr::GetProfit(ProfitType type, int factoryID) const {
    float sum = 0;
    for (const auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (const auto& info : list) {
            if (info->FactoryID() != factoryID && info->FactoryID() != 0) continue;
            if (info->GetRefUpgrade().ProfitType != type) continue;
            // A copy at level 0 adds nothing. With Profit 0.1 at level 3 in this factory and an
            // epic 0.05 at level 2, the sum is 0.3 + 0.1 = 0.4.
            sum += info->GetRefUpgrade().Profit * static_cast<float>(info->Lv());
        }
    }
    return sum;
}

std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
    std::vector<UpgradeInfo*> result;
    auto it = upgradeDic.find(type);
    if (it == upgradeDic.end()) return result;
    const int current = FactoryMgr::Instance().CurFactoryID();
    for (const auto& info : it->second) {
        if (type == UpgradeType::Epic || info->FactoryID() == current) result.push_back(info.get());
    }
    return result;
}

int UpgradeMgr::GetCanUpgradeCount() const {
    const int current = FactoryMgr::Instance().CurFactoryID();
    int n = 0;
    for (const auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (const auto& info : list)
            if ((info->FactoryID() == current || info->FactoryID() == 0) && info->CanUpgrade()) ++n;
    }
    return n;
}

UpgradeInfo* UpgradeMgr::Find(int index, int factoryID) const {
    for (const auto& [kind, list] : upgradeDic) {
        for (const auto& info : list) {
            if (info->GetRefUpgrade().Index != index) continue;
            if (kind == UpgradeType::Epic || info->FactoryID() == factoryID) return info.get();
        }
    }
    return nullptr;
}

void UpgradeMgr::Reset() {
    for (auto& [kind, list] : upgradeDic) {
        (void)kind;
        // Levels drop in place and each is saved; the objects survive, so pointers to them remain
        // valid.
        for (auto& info : list) info->Reset();
    }
}

void UpgradeMgr::ResetAll() {
    for (auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (auto& info : list) info->ResetAll();
    }
}
