/*
 * Builds the factories from the floor table and ticks those of the current world, while four
 * timers run the speed boost, automatic collection and the two extra vehicles. Incoming messages
 * reach the handlers at the end, which save, start a timer, pass on offline time or refresh
 * incomes. Refreshes depend on order: multipliers first, then each factory's income, then the sum
 * over factories. The current factory, world and next-world flag go to LocalSave as they change,
 * and refWorld holds the row that bounds the current world.
 */
#include "game/economy/FactoryMgr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/data/RefFloor.h"
#include "game/data/RefMap.h"
#include "game/data/RefWorld.h"
#include "game/economy/CarType.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"
#include "game/save/SaveMgr.h"

// ---------------------------------------------------------------- lifetime

void FactoryMgr::Init() {
    m_curFactoryID = LocalSave::GetInt(CURRENT_FACTORY_ID_KEY, 1);
    m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID_KEY, FIRST_WORLD);
    m_showNextWorld = LocalSave::GetBool(SHOW_NEXT_WORLD, false);
    // Null when the saved world id has no row; InCurrentWorld, GetNextFactoryID and GetPointCount
    // each have a branch for that case.
    refWorld = RefWorld::GetRef(m_curWorldID);

    // Group the floor rows by factory, keeping the order in which factories
    // first appear and the table order of the floors inside each group.
    std::vector<int> order;
    std::unordered_map<int, std::vector<const RefFloor*>> groups;
    for (const auto& [key, row] : RefFloor::cacheMap) {
        (void)key;
        const RefFloor* floor = RefFloor::Row(row);
        // try_emplace tells whether the factory is new, so order gets each id once: rows for
        // factories 1, 1, 2, 1 give the order 1, 2, with three floors under factory 1.
        auto [it, fresh] = groups.try_emplace(floor->Factory);
        if (fresh) order.push_back(floor->Factory);
        it->second.push_back(floor);
    }
    factoryDic.clear();
    factoryByID.clear();
    for (int id : order) {
        auto factory = std::make_unique<FactoryInfo>(id, groups[id]);
        // The map holds plain pointers to objects that factoryDic owns. Moving the unique_ptr or
        // growing the vector does not move the objects, so the pointers stay valid until
        // factoryDic is cleared.
        factoryByID[id] = factory.get();
        factoryDic.push_back(std::move(factory));
    }
    RefreshTotalPerSecondIncome();
    RefreshProfit();
    // The handlers walk factoryDic, so subscribing waits until the list is complete.
    InitMsg();
}

// Each handler is bound to this object, so the subscriptions in m_subs must not outlive it;
// ClearMsg releases them as one group.
void FactoryMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::SaveGame, &FactoryMgr::OnSaveGame>(this));
    m_subs.Add(Send::RegisterMsg<SendType::OpenBoost, &FactoryMgr::OnOpenBoost>(this));
    m_subs.Add(Send::RegisterMsg<SendType::OpenAutoCollect, &FactoryMgr::OnOpenAutoCollect>(this));
    m_subs.Add(Send::RegisterMsg<SendType::OpenADForklift, &FactoryMgr::OnOpenADForklift>(this));
    m_subs.Add(Send::RegisterMsg<SendType::OpenADTruck, &FactoryMgr::OnOpenADTruck>(this));
    m_subs.Add(Send::RegisterMsg<SendType::CEOUpgrade, &FactoryMgr::OnCEOUpgrade>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ResearchRefresh, &FactoryMgr::OnResearchRefresh>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::AchievementProfitChange, &FactoryMgr::OnAchievementProfitChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::OfflineTimeGain, &FactoryMgr::OnOfflineTimeGain>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::TrySetTotalSecondIncome, &FactoryMgr::OnTrySetTotalSecondIncome>(this));
}

void FactoryMgr::ClearMsg() {
    m_subs.Clear();
}

bool FactoryMgr::InCurrentWorld(int factoryID) const {
    if (!refWorld) return true;  // a missing world row covers every factory
    return factoryID >= refWorld->StartFactory && factoryID <= refWorld->EndFactory;
}

void FactoryMgr::Update() {
    const float dt = engine::Time::deltaTime();
    // Chosen before the timers advance, so the frame in which the boost runs out still ticks the
    // factories at the boosted speed.
    const float speedMul = BoostOpen ? BoostMul : 1.0f;
    for (auto& factory : factoryDic)
        if (InCurrentWorld(factory->FactoryID)) factory->Update(speedMul);

    if (BoostOpen) {
        boostTime += dt;
        // With 120 extra seconds the limit is 420. It is worked out anew each frame, so an
        // extension gained during a boost lengthens the one already running.
        if (boostTime >= extraBoostTime + MAX_BOOST_TIME) {
            boostTime = 0;
            // The flag must drop before the refresh, because FloorInfo::GetPerSecondIncome reads
            // BoostOpen; in the other order the boosted figures would remain.
            BoostOpen = false;
            RefreshAllSecondIncome();
            Send::SendMsg<SendType::SpeedBoostOpen>(false);
        }
    }
    if (AutoCollect) {
        autoCollectTime += dt;
        if (autoCollectTime - lastCollectIncomeTime >= offsetCollectTime) {
            // The mark jumps to the current time, not one interval ahead, so a frame of 2.5
            // seconds with an offset of 1 still gives a single collection.
            lastCollectIncomeTime = autoCollectTime;
            TotalCollect();
        }
        if (autoCollectTime >= extraAutoCollectTime + MAX_AUTOCOLLECT_TIME) {
            autoCollectTime = 0;
            AutoCollect = false;
            Send::SendMsg<SendType::AutoCollectOpen>(false);
        }
    }
    if (ADForkliftOpen) {
        adForkliftTime += dt;
        if (adForkliftTime >= MAX_AD_CAR_TIME) {
            adForkliftTime = 0;
            ADForkliftOpen = false;
            Send::SendMsg<SendType::ADCarBack>(CarType::Forklift);
        }
    }
    if (ADTruckOpen) {
        adTruckTime += dt;
        if (adTruckTime >= MAX_AD_CAR_TIME) {
            adTruckTime = 0;
            ADTruckOpen = false;
            Send::SendMsg<SendType::ADCarBack>(CarType::Truck);
        }
    }
}

void FactoryMgr::Reset() {
    // Written directly, so no FactoryChange goes out here; EnterResetWorld sends it when the
    // player enters the world.
    m_curFactoryID = 1;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, m_curFactoryID);
    // Stores the id alone: refWorld keeps its old row until EnterResetWorld looks up the new one.
    SetCurWorldID(FIRST_WORLD);
    for (auto& factory : factoryDic) factory->Reset();
    // Research was cleared before this step: the timed rewards lose its extensions too.
    RefreshProfit();
    RefreshTotalPerSecondIncome();
}

// ---------------------------------------------------------------- current factory and world

void FactoryMgr::SetCurFactoryID(int value) {
    m_curFactoryID = value;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, m_curFactoryID);
    // Sent after the field is stored, so a listener that asks for CurFactoryID gets the new
    // factory.
    Send::SendMsg<SendType::FactoryChange>();
}

void FactoryMgr::SetCurWorldID(int value) {
    m_curWorldID = value;
    LocalSave::SetInt(CUR_WORLD_ID_KEY, m_curWorldID);
}

void FactoryMgr::SetShowNextWorld(bool value) {
    m_showNextWorld = value;
    LocalSave::SetBool(SHOW_NEXT_WORLD, m_showNextWorld);
    Send::SendMsg<SendType::ShowNextWorld>();
}

FactoryInfo* FactoryMgr::FindFactory(int factoryID) const {
    auto it = factoryByID.find(factoryID);
    return it == factoryByID.end() ? nullptr : it->second;
}

FactoryInfo* FactoryMgr::GetFacotryInfoFromID(int factoryID) const {
    FactoryInfo* factory = FindFactory(factoryID);
    if (!factory) engine::Log::Error("FactoryInfo is null: " + std::to_string(factoryID));
    return factory;
}

int FactoryMgr::GetWorldID(int factoryID) const {
    for (const auto& [key, row] : RefWorld::cacheMap) {
        (void)key;
        const RefWorld* world = RefWorld::Row(row);
        // Only the upper end is tested, so the rows must be in ascending order: with worlds ending
        // at 5 and 10, factory 7 fails the first and matches the second.
        if (world->EndFactory >= factoryID) return world->Index;
    }
    return 0;
}

int FactoryMgr::GetNextFactoryID(bool isNext) const {
    if (isNext) {
        const int candidate = m_curFactoryID + 1;
        const int limit = refWorld ? refWorld->EndFactory : static_cast<int>(factoryDic.size());
        if (candidate > limit || !FindFactory(candidate)) return 0;
        const FactoryInfo* current = FindFactory(m_curFactoryID);
        // The way forward opens with the current factory, so a locked one gives 0 even though the
        // neighbour exists.
        return current && current->IsUnlock() ? candidate : 0;
    }
    const int candidate = m_curFactoryID - 1;
    // One below the lowest allowed id: in a world starting at 6, factory 6 gives candidate 5, and
    // 5 > 5 fails, so the answer is 0.
    const int floor = refWorld ? refWorld->StartFactory - 1 : 0;
    return candidate > floor ? candidate : 0;
}

ActionResult FactoryMgr::CanSwitchFactory(bool isNext) const {
    const int id = GetNextFactoryID(isNext);
    if (id != 0 && FindFactory(id)) return ActionResult::Done();
    // GetNextFactoryID answers 0 for several causes, so the range and existence tests are repeated
    // here to tell a locked dock from the end of the world.
    if (isNext) {
        // The neighbour exists in this world but opens with this dock's first floor.
        const int candidate = m_curFactoryID + 1;
        const int limit = refWorld ? refWorld->EndFactory : static_cast<int>(factoryDic.size());
        if (candidate <= limit && FindFactory(candidate))
            return ActionResult::Refuse(ActionReason::UnlockThisDockFirst);
    }
    return ActionResult::Refuse(ActionReason::NoDockThatWay);
}

ActionResult FactoryMgr::TrySwitchFactory(bool isNext) {
    const ActionResult check = CanSwitchFactory(isNext);
    if (!check) return check;
    const int id = GetNextFactoryID(isNext);
    // The records of the factory left behind are written as the player leaves it.
    if (SaveMgr* save = SaveMgr::Instance()) save->CoSaveData();
    SetCurFactoryID(id);
    return check;
}

FactoryInfo* FactoryMgr::GetNextFactory(bool isNext) const {
    return GetFacotryInfoFromID(GetNextFactoryID(isNext));
}

const RefMap* FactoryMgr::GetCurrentMap() const {
    return RefMap::GetRef(m_curFactoryID);
}

const RefMap* FactoryMgr::GetMapFromID(int id) const {
    return RefMap::GetRef(id);
}

int FactoryMgr::GetUnlcokFloorCount() const {
    const FactoryInfo* factory = FindFactory(m_curFactoryID);
    return factory ? factory->UnlockFloorCount() : 0;
}

int FactoryMgr::GetPointCount() const {
    // Both ends belong to the world, hence the + 1: factories 6 to 10 make 5.
    return refWorld ? refWorld->EndFactory - refWorld->StartFactory + 1 : 0;
}

bool FactoryMgr::IsLastFloorCanUnlock() const {
    const FactoryInfo* factory = FindFactory(m_curFactoryID);
    if (!factory) return false;
    const FloorInfo* next = factory->GetLastFloor(false);
    // An unlock time under 1 means no countdown has started, so a floor already counting down is
    // not reported.
    return next && next->CanUnlock() && next->UnlockTime() < 1;
}

bool FactoryMgr::IsFactoryInfoFinish(int index) const {
    // Index 2 in a world starting at 6 is factory 8; without a world row the count starts at
    // factory 1.
    const int id = (refWorld ? refWorld->StartFactory : 1) + index;
    const FactoryInfo* factory = FindFactory(id);
    if (!factory) {
        engine::Log::Error("factoryInfo is null : " + std::to_string(id));
        return false;
    }
    return factory->IsFinished();
}

// ---------------------------------------------------------------- timed rewards

int FactoryMgr::GetBoostTime() const {
    // The cast drops the fraction: half a second into a 300 second boost this gives 299. An
    // expired boost has its timer back at 0, so the full length is returned.
    return static_cast<int>(extraBoostTime + MAX_BOOST_TIME - boostTime);
}

int FactoryMgr::GetDoubleIncomeTime() const {
    return static_cast<int>(extraAutoCollectTime + MAX_AUTOCOLLECT_TIME - autoCollectTime);
}

int FactoryMgr::GetADForkliftTime() const {
    return static_cast<int>(MAX_AD_CAR_TIME - adForkliftTime);
}

int FactoryMgr::GetADTruckTime() const {
    return static_cast<int>(MAX_AD_CAR_TIME - adTruckTime);
}

void FactoryMgr::TotalCollect() {
    for (auto& factory : factoryDic)
        if (InCurrentWorld(factory->FactoryID)) factory->CollectCoin();
    // One message serves the whole pass and names just the current factory, whatever else was
    // collected.
    Send::SendMsg<SendType::FactoryCoinChange>(m_curFactoryID);
}

ActionResult FactoryMgr::StartBoost() {
    BoostOpen = true;
    boostTime = 0;
    // BoostOpen is already set above, because the floors read it while their income is recomputed.
    RefreshAllSecondIncome();
    Send::SendMsg<SendType::SpeedBoostOpen>(true);
    return ActionResult::Done();
}

void FactoryMgr::RefreshAllSecondIncome() {
    // Factories come first, since the total adds up the figures they report.
    for (auto& factory : factoryDic) factory->RefreshSecondIncome();
    RefreshTotalPerSecondIncome();
}

ActionResult FactoryMgr::StartAutoCollect() {
    AutoCollect = true;
    autoCollectTime = 0;
    // Cleared with the timer: a mark of 599 left from an earlier run would hold back the next
    // collection until the new timer reached 600.
    lastCollectIncomeTime = 0;
    TotalCollect();
    Send::SendMsg<SendType::AutoCollectOpen>(true);
    return ActionResult::Done();
}

ActionResult FactoryMgr::StartADForklift() {
    ADForkliftOpen = true;
    adForkliftTime = 0;
    Send::SendMsg<SendType::ADForkliftOpen>(true);
    return ActionResult::Done();
}

ActionResult FactoryMgr::StartADTruck() {
    ADTruckOpen = true;
    adTruckTime = 0;
    Send::SendMsg<SendType::ADTruckOpen>(true);
    return ActionResult::Done();
}

// ---------------------------------------------------------------- totals

void FactoryMgr::RefreshTotalPerSecondIncome() {
    double sum = 0;
    // Factories of other worlds count too, unlike in Update and TotalCollect.
    for (const auto& factory : factoryDic) sum += factory->FloorsPerSecondIncome();
    m_factorysPerSecondIncome = EconomyMath::Finite(sum, "game income");
}

void FactoryMgr::RefreshProfit() {
    auto& upgrades = UpgradeMgr::Instance();
    // The research value is in minutes and the timers run in seconds: a value of 2 adds 120.
    extraAutoCollectTime = 60 * upgrades.GetProfit(ProfitType::DoubleIncomeTime, m_curFactoryID);
    extraBoostTime = 60 * upgrades.GetProfit(ProfitType::BoostTime, m_curFactoryID);
    for (auto& factory : factoryDic) factory->RefreshProfit();
}

// ---------------------------------------------------------------- worlds

bool FactoryMgr::CheckAllComplete() {
    // World ids below 104 are never complete here, 104 is checked factory by factory, and from 105
    // on the reset is requested at once.
    if (m_curWorldID >= 105) {
        WorldLvUp();
        return true;
    }
    if (m_curWorldID != 104) return false;
    if (!refWorld) {
        engine::Log::Error("world row " + std::to_string(m_curWorldID) +
                           " is missing: completion not checked");
        return false;
    }
    const int count = GetPointCount();
    int finished = 0;
    for (int i = 0; i < count; ++i) finished += IsFactoryInfoFinish(i);
    // The count > 0 test keeps an empty range from passing as complete, as 0 finished of 0 would
    // match.
    if (count > 0 && finished == count) {
        WorldLvUp();
        return true;
    }
    return false;
}

void FactoryMgr::WorldLvUp() {
    Send::SendMsg<SendType::TryResetWorld>();
}

void FactoryMgr::EnterResetWorld() {
    const RefWorld* world = RefWorld::GetRef(m_curWorldID);
    if (!world) {
        engine::Log::Error("world row " + std::to_string(m_curWorldID) +
                           " is missing: cannot enter the world");
        return;
    }
    // Replaced before either message, so WorldChange listeners find the new row; the current
    // factory id is still the old one until SetCurFactoryID runs.
    refWorld = world;
    Send::SendMsg<SendType::WorldChange>(refWorld->StartFactory);
    SetCurFactoryID(refWorld->StartFactory);
}

// ---------------------------------------------------------------- debug

void FactoryMgr::UnlockAll() {
    if (FactoryInfo* factory = GetCurrentFactory()) factory->UnlockAll();
    Send::SendMsg<SendType::RefreshNewWorld>();
}

void FactoryMgr::UnlockAllAndMax() {
    if (FactoryInfo* factory = GetCurrentFactory()) factory->UnlockAllAndMax();
    Send::SendMsg<SendType::RefreshNewWorld>();
    CheckAllComplete();
}

void FactoryMgr::AllFacotryMax() {
    const RefWorld* first = RefWorld::GetRef(FIRST_WORLD);
    // The last factory of the first world is left as it is; if that world's row is missing, no
    // factory is skipped.
    for (auto& factory : factoryDic)
        if (!first || factory->FactoryID != first->EndFactory) factory->UnlockAllAndMax();
    Send::SendMsg<SendType::RefreshNewWorld>();
}

// ---------------------------------------------------------------- handlers

void FactoryMgr::OnSaveGame() {
    for (auto& factory : factoryDic) factory->SaveData();
}

void FactoryMgr::OnOpenBoost() {
    StartBoost();
}
void FactoryMgr::OnOpenAutoCollect() {
    StartAutoCollect();
}
void FactoryMgr::OnOpenADForklift() {
    StartADForklift();
}
void FactoryMgr::OnOpenADTruck() {
    StartADTruck();
}

// A change of an income input also moves the per-second totals, so that
// offline income and time warps price what the floors now earn.
void FactoryMgr::OnCEOUpgrade() {
    // CEO additions enter the floors' gain and countdown directly, not through the research
    // multipliers, so RefreshProfit is not needed here.
    for (auto& factory : factoryDic) factory->RefreshFloorData();
    RefreshAllSecondIncome();
}

void FactoryMgr::OnResearchRefresh() {
    // Multipliers must be current before the incomes built on them are recomputed.
    RefreshProfit();
    RefreshAllSecondIncome();
}

void FactoryMgr::OnAchievementProfitChange() {
    RefreshProfit();
    RefreshAllSecondIncome();
}

void FactoryMgr::OnOfflineTimeGain(int64_t seconds) {
    // Offline seconds go to the factories of every world, although Update ticks only those of the
    // current one.
    for (auto& factory : factoryDic) factory->OffTimeGain(seconds);
}

void FactoryMgr::OnTrySetTotalSecondIncome() {
    // FloorInfo::UpgradeSuccess refreshes its own factory before sending this message, so adding
    // up the factories again is enough.
    RefreshTotalPerSecondIncome();
}
