/*
 * Holds one factory's uncollected cash, its floors and a pool of reusable product records. Gains
 * enter the pile through AddCoin and leave through CollectCoin; both end in SetCoin, which rounds
 * and announces the new amount. Saving is a separate step: collecting and resetting write at once,
 * other changes last only once SaveData runs. The per-second income is a cached sum that offline
 * earnings read, so RefreshSecondIncome has to run after floor incomes change.
 */
#include "game/economy/FactoryInfo.h"

#include <climits>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/data/RefFloor.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/save/LocalSave.h"

FactoryInfo::FactoryInfo(int _factoryID, const std::vector<const RefFloor*>& refFloorList)
    : FactoryID(_factoryID) {
    // Set directly rather than through SetCoin, so loading a save announces nothing. A missing key
    // reads as 0.
    m_coin = EconomyMath::WholeAmount(LocalSave::ParseDouble(LocalSave::GetString(CoinKey(), "0")),
                                      "factory pile");
    InitFloorInfoDic(refFloorList);
    RefreshSecondIncome();
}

FactoryInfo::~FactoryInfo() = default;

std::string FactoryInfo::CoinKey() const {
    return GetSaveKey(std::string(FACTORY_COIN_KEY) + std::to_string(FactoryID));
}

void FactoryInfo::SetCoin(double value) {
    m_coin = EconomyMath::WholeAmount(value, "factory pile");
    if (IsCurrntChooseFactory()) Send::SendMsg<SendType::FactoryCoinChange>(FactoryID);
}

void FactoryInfo::SetSID(int value) {
    // Wrapping to 0 at INT_MAX keeps the m_sid + 1 in GetProductInfo from overflowing.
    m_sid = value >= INT_MAX ? 0 : value;
}

void FactoryInfo::InitFloorInfoDic(const std::vector<const RefFloor*>& refFloorList) {
    for (const RefFloor* row : refFloorList) {
        if (!row) continue;
        // The first row of a repeated FloorID wins; a second floor would be ticked and summed but
        // unreachable by ID.
        if (floorByID.count(row->FloorID)) {
            engine::Log::Error("floor " + std::to_string(row->FloorID) + " is listed twice in factory " +
                               std::to_string(FactoryID));
            continue;
        }
        auto floor = std::make_unique<FloorInfo>(this, row);
        // The map only borrows the pointer. floorDic owns the floor, and its address stays valid
        // when the vector grows.
        floorByID[row->FloorID] = floor.get();
        floorDic.push_back(std::move(floor));
    }
}

FloorInfo* FactoryInfo::GetFloorInfoFromID(int floorID) const {
    auto it = floorByID.find(floorID);
    return it == floorByID.end() ? nullptr : it->second;
}

void FactoryInfo::Update(float speedMul) {
    for (auto& floor : floorDic) floor->Update(speedMul);
}

void FactoryInfo::SaveData() {
    LocalSave::SetDoubleWhole(CoinKey(), m_coin);
}

void FactoryInfo::Reset() {
    SetCoin(0);
    SaveData();  // the emptied pile must not come back after a crash
    for (auto& floor : floorDic) floor->Reset();
    RefreshSecondIncome();
}

void FactoryInfo::RefreshProfit() {
    for (auto& floor : floorDic) floor->RefreshProfit();
}

void FactoryInfo::RefreshFloorData() {
    for (auto& floor : floorDic) floor->RefreshData();
}

void FactoryInfo::RefreshSecondIncome() {
    double sum = 0;
    for (const auto& floor : floorDic)
        if (floor->Level() >= 1) sum += floor->GetPerSecondIncome();
    m_floorsPerSecondIncome = EconomyMath::Finite(sum, "factory income");
}

bool FactoryInfo::IsCurrntChooseFactory() const {
    // HasInstance is asked first, so before the manager exists a factory simply counts as not
    // current.
    return FactoryMgr::HasInstance() && FactoryMgr::Instance().CurFactoryID() == FactoryID;
}

void FactoryInfo::AddCoin(double gain) {
    const double mul = static_cast<double>(BoostMgr::Instance().GetTotalMul());
    // A sum that overflows is capped at the largest double, then SetCoin rounds: pile 10, gain
    // 2.5, multiplier 3 gives 17.5, stored as 18.
    SetCoin(EconomyMath::Finite(m_coin + gain * mul, "factory pile"));
}

ActionResult FactoryInfo::CollectCoin() {
    // The pile must be paid out before SetCoin(0) clears it, or the player would receive 0.
    CurrencyMgr::Instance().AddCoin(m_coin);
    SetCoin(0);
    SaveData();
    return ActionResult::Done();
}

void FactoryInfo::OffTimeGain(int64_t offTime) {
    if (offTime < 1 || m_floorsPerSecondIncome <= 0) return;
    auto& offline = OfflineMgr::Instance();
    AddCoin(offline.CountBoostReward(m_floorsPerSecondIncome, offTime) *
            static_cast<double>(offline.GetOffTimeRewardMul()));
}

FloorInfo* FactoryInfo::GetLastFloor(bool isUnlock) const {
    // With floors unlocked, unlocked, locked, true returns the second floor and false the third.
    if (isUnlock) {
        FloorInfo* last = nullptr;
        for (const auto& floor : floorDic)
            if (floor->State == FloorState::Unlock) last = floor.get();
        return last;
    }
    for (const auto& floor : floorDic)
        if (floor->State != FloorState::Unlock) return floor.get();
    return nullptr;
}

bool FactoryInfo::IsUnlock() const {
    if (floorDic.empty()) {
        engine::Log::Error("floorDic count is Error!");
        return false;
    }
    return floorDic.front()->Level() > 0;
}

bool FactoryInfo::IsCompleted() const {
    for (const auto& floor : floorDic)
        if (floor->Level() <= 0) return false;
    return true;
}

bool FactoryInfo::IsFinished() const {
    // Looks at the last floor only: levels 3, 0, 1 are finished but not completed. An empty
    // factory counts as both.
    return floorDic.empty() || floorDic.back()->Level() >= 1;
}

int FactoryInfo::UnlockFloorCount() const {
    int n = 0;
    for (const auto& floor : floorDic) n += floor->State == FloorState::Unlock;
    return n;
}

int FactoryInfo::GetCanUpgradeCount() const {
    int n = 0;
    // A floor counts once, even if both checks pass.
    for (const auto& floor : floorDic)
        if (floor->Level() < MAX_FLOOR_LEVEL && (floor->CanUnlock() || floor->CanUpgrade())) ++n;
    return n;
}

ProductInfo* FactoryInfo::GetProductInfo() {
    // A record is free while its State is None, so a caller that leaves it at None can be handed
    // the same one again.
    for (auto& product : totalProductList)
        if (product->State == ItemState::None) return product.get();
    auto product = std::make_unique<ProductInfo>("Product_" + std::to_string(m_sid));
    SetSID(m_sid + 1);
    totalProductList.push_back(std::move(product));
    return totalProductList.back().get();
}

void FactoryInfo::UnlockAll() {
    for (auto& floor : floorDic)
        if (floor->Level() <= 0) floor->UpgradeSuccess();
    Send::SendMsg<SendType::UnlockAllView>();
}

void FactoryInfo::UnlockAllAndMax() {
    for (auto& floor : floorDic)
        if (floor->Level() < MAX_FLOOR_LEVEL) {
            // Fixed before the loop, so level changes during the calls cannot alter it: level 3
            // gets 25 - 3 = 22 calls.
            const int times = MAX_FLOOR_LEVEL - floor->Level();
            for (int i = 0; i < times; ++i) floor->UpgradeSuccess();
        }
    Send::SendMsg<SendType::UnlockAllView>();
}
