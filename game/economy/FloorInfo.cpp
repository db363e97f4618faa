/*
 * Models one production floor: its level and prestige stage, what a product earns and how long it
 * takes, what unlocking and upgrading cost, and the countdown before it opens. RefreshProfit reads
 * the research and achievement multipliers and ends in RefreshData, which caches the gain, product
 * time and countdown length that the income methods use. Actions follow one pattern: a const Can
 * method gives the answer, then the Try method pays and applies it. A change of level or prestige
 * must be followed by RefreshData, then the factory's income, then the game total.
 */
#include "game/economy/FloorInfo.h"
#include "game/economy/EconomyLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Analytics.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/RefFloor.h"
#include "game/data/RefWorld.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfoSaveData.h"
#include "game/economy/ProductInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"
#include "game/save/SaveMgr.h"

namespace {
constexpr const char* FLOOR_LEVEL = "FLOOR_LEVEL";
constexpr const char* FLOOR_PRESTIGE_LEVEL = "FLOOR_PRESTIGE_LEVEL";
constexpr const char* FLOOR_UNLOCK_TIME = "FLOOR_UNLOCK_TIME";
}  // namespace

FloorInfo::FloorInfo(FactoryInfo* _factoryInfo, const RefFloor* _refFloor)
    : m_refFloor(_refFloor), m_factoryInfo(_factoryInfo) {
    Load();
    m_level =
        LocalSave::LoadInt(GetSaveKey(FLOOR_LEVEL), 0, 0, EconomyLimits::MAX_FLOOR_LEVEL, &m_levelRepaired);
    // A floor has as many prestige stages as its number (IsPrestigeMax).
    m_prestigeLv = LocalSave::LoadInt(GetSaveKey(FLOOR_PRESTIGE_LEVEL), 0, 0, GetFloorID());
    // The countdown's start, a wall-clock stamp: within the span the clock works in.
    m_unlockTime = LocalSave::LoadLong(GetSaveKey(FLOOR_UNLOCK_TIME), 0, engine::Clock::kMinUtcSeconds,
                                       engine::Clock::kMaxUtcSeconds);
    // The state itself is not stored but rebuilt from level and stamp. Level is tested first, so
    // an open floor with a leftover stamp still loads as unlocked. A finished countdown loads as
    // WaitCutDown, and the next progress check moves it on.
    if (m_level > 0)
        State = FloorState::Unlock;
    else if (m_unlockTime >= 1)
        State = FloorState::WaitCutDown;
    else
        State = FloorState::Lock;
    factoryType = m_refFloor->FactoryType;
    // Position inside a block of five levels, counted from 1: level 7 gives 7 % 5 + 1 = 3, and
    // level 10 gives 1.
    CurStepLevel = m_level % 5 + 1;
    // Needs the level and prestige stage loaded above, since the gain is computed from both.
    RefreshProfit();
    PreStepLevel = GetShowStep();
}

FloorInfo::~FloorInfo() = default;

void FloorInfo::Load() {
    const int factoryID = m_factoryInfo ? m_factoryInfo->FactoryID : m_refFloor->Factory;
    // Uses the floor's number within its factory, for example Factory_2_Floor_3, while GetSaveKey
    // uses the table-wide FloorID.
    const std::string key = "Factory_" + std::to_string(factoryID) + "_Floor_" + std::to_string(GetFloorID());
    saveData = SaveMgr::Instance()->AddData<FloorInfoSaveData>(factoryID, key);
    saveData->Load(0);
}

int FloorInfo::FloorID() const {
    return m_refFloor->FloorID;
}

int FloorInfo::GetFloorID() const {
    // FloorID runs on across factories, and this turns it into a number from 1 to MAX_FLOOR_COUNT.
    // An exact multiple leaves remainder 0 and stands for the last floor, not a floor 0.
    const int n = FloorID() % MAX_FLOOR_COUNT;
    return n == 0 ? MAX_FLOOR_COUNT : n;
}

int FloorInfo::GetFloorIndex() const {
    const int count = m_factoryInfo ? m_factoryInfo->MAX_FLOOR_COUNT : MAX_FLOOR_COUNT;
    // Counts from 0. Adding count before the second remainder keeps the result from going
    // negative: FloorID 0 gives -1 first, then count - 1.
    return ((FloorID() - 1) % count + count) % count;
}

int FloorInfo::GetProductID() const {
    return m_refFloor->ProductID;
}

std::string FloorInfo::GetSaveKey(const std::string& key) const {
    // Floor 12 of factory 2 gives FLOOR_LEVEL_12_2. Values already stored are found by this exact
    // form, so changing it would lose them.
    return key + "_" + std::to_string(FloorID()) + "_" + std::to_string(m_refFloor->Factory);
}

// Stores and saves the level but leaves the cached gain and product time alone; callers that need
// them follow with RefreshData.
void FloorInfo::SetLevel(int value) {
    m_level = value;
    LocalSave::SetInt(GetSaveKey(FLOOR_LEVEL), m_level);
    SetStepLevel();
}

void FloorInfo::SetUnlockTime(int64_t value) {
    m_unlockTime = value;
    LocalSave::SetLong(GetSaveKey(FLOOR_UNLOCK_TIME), m_unlockTime);
}

void FloorInfo::SetPrestigeLv(int value) {
    m_prestigeLv = value;
    LocalSave::SetInt(GetSaveKey(FLOOR_PRESTIGE_LEVEL), m_prestigeLv);
}

bool FloorInfo::IsCurrentFactory() const {
    return m_factoryInfo && m_factoryInfo->IsCurrntChooseFactory();
}

// ---------------------------------------------------------------- inputs

void FloorInfo::RefreshProfit() {
    const int factoryID = m_factoryInfo ? m_factoryInfo->FactoryID : m_refFloor->Factory;
    auto& upgrades = UpgradeMgr::Instance();
    ConveyorSpeedMul = 1 + upgrades.GetProfit(ProfitType::ConveyorSpeed, factoryID);
    productPriceMul = 1 + upgrades.GetProfit(ProfitType::ProductPrice, factoryID);
    // Efficiency and revenue research reach just the first three floors of a factory; the others
    // keep the multipliers they have.
    if (GetFloorID() <= 3) {
        efficiencyMul = 1 + upgrades.GetProfit(ProfitType::Efficiency, factoryID);
        revenueMul = 1 + upgrades.GetProfit(ProfitType::Revenue, factoryID);
    }
    // The achievement multiplier only ever grows while the program runs.
    const float a = EconomyLinks::AchievementProfit(factoryID);
    if (a > achieveProfit) achieveProfit = a;
    RefreshData();
}

void FloorInfo::RefreshData() {
    // Comes first because GetGain multiplies by CurPrestigeProfit.
    CurPrestigeProfit = GetPrestigeProfit(0);
    // Called for its side effect of storing productTime; the returned speed is not used here.
    GetSpeed();
    gain = GetGain();
    TotalUnlockTime = GetUnlockTime();
}

// ---------------------------------------------------------------- economy values

float FloorInfo::ProductTimeAtLevel(int level) const {
    if (level < 1) return 0;
    // Level 1 gives blend 0 and so BASE_SPEED; higher levels move evenly towards MAX_SPEED. The
    // cast to float avoids an integer division that would yield 0 for every level below the cap.
    const float blend =
        std::clamp(static_cast<float>(level - 1) / EconomyLimits::MAX_FLOOR_LEVEL, 0.0f, 1.0f);
    const float speed = BASE_SPEED + (MAX_SPEED - BASE_SPEED) * blend;
    // Index 8 is the ninth floor of the factory; from there on a product takes half as long again
    // before the speed is applied.
    const float base = GetFloorIndex() >= 8 ? 6.0f : 4.0f;
    return base / speed + SHIP_INTERVAL_TIME;
}

float FloorInfo::GetSpeed() {
    // At level 0 productTime keeps its earlier value; income is still 0 because the gain is 0 at
    // that level.
    if (m_level < 1) return 1;
    const float blend =
        std::clamp(static_cast<float>(m_level - 1) / EconomyLimits::MAX_FLOOR_LEVEL, 0.0f, 1.0f);
    const float speed = BASE_SPEED + (MAX_SPEED - BASE_SPEED) * blend;
    productTime = ProductTimeAtLevel(m_level);
    // Efficiency raises the returned speed only; productTime, and with it the income per second,
    // does not include it.
    return speed * efficiencyMul;
}

double FloorInfo::GainAtLevel(int level, double prestigeProfit) const {
    double base = 0;
    if (level >= 1) {
        // Level 1 earns BASE_GAIN and each further level adds BASE_LEVEL_GAIN, so level 5 has four
        // additions. The power of ten then makes floor 3 worth 100 times floor 1 at the same
        // level.
        const float levelTerm = static_cast<float>(level - 1) * BASE_LEVEL_GAIN + BASE_GAIN;
        const float ceoTerm = 1.0f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits);
        base = EconomyMath::Pow10(FloorID() - 1) * static_cast<double>(levelTerm) *
               static_cast<double>(ceoTerm) * static_cast<double>(BASE_DATA_MUL);
    }
    return base * productPriceMul * revenueMul * prestigeProfit * achieveProfit;
}

double FloorInfo::GetGain() const {
    return EconomyMath::Finite(GainAtLevel(m_level, CurPrestigeProfit), "floor gain");
}

double FloorInfo::IncomeAtLevel(int level, double prestigeProfit) const {
    const float time = ProductTimeAtLevel(level);
    // Level 0 has a product time of 0, so this also guards the division.
    if (time <= 0) return 0;
    return GainAtLevel(level, prestigeProfit) / time;
}

double FloorInfo::GetPerSecondIncome() const {
    if (productTime == 0) return 0;
    // The flag is read live while gain and productTime are cached, which is why FactoryMgr
    // refreshes incomes when the boost starts and ends. HasInstance covers calls made without a
    // manager.
    const bool boost = FactoryMgr::HasInstance() && FactoryMgr::Instance().BoostOpen;
    const double income = gain / productTime * (boost ? INCOME_BOOST_MUL : INCOME_NORMAL_MUL);
    return EconomyMath::Finite(income, "floor income");
}

float FloorInfo::GetUnlockTime() const {
    const CEOSkillType k =
        FloorID() % MAX_FLOOR_COUNT == 1 ? CEOSkillType::FactorTime : CEOSkillType::FloorTime;
    // The table value is in minutes. An addition of -0.25 turns 40 minutes into 30, and -1 or less
    // gives 0.
    const float minutes = m_refFloor->UnlockTime * (1.0f + CEOMgr::Instance().GetTypeAddition(k));
    // A CEO skill can only shorten a countdown down to nothing, never below.
    return minutes > 0 ? minutes : 0.0f;
}

bool FloorInfo::IsFreeFloor() const {
    // True for the first floor of every factory. It decides whether the unlock confirms itself
    // after the countdown; whether it costs nothing is up to IsFreeCost.
    return FloorID() % MAX_FLOOR_COUNT == 1;
}

bool FloorInfo::IsFreeCost() const {
    if (FloorID() == 1) return true;
    if (FloorID() % MAX_FLOOR_COUNT != 1) return false;
    if (!FactoryMgr::HasInstance()) return false;
    const RefWorld* world = FactoryMgr::Instance().GetRefWorld();
    // Besides floor 1, only the first floor of the current world's starting factory is free;
    // without a world row it has its normal price.
    return world && m_refFloor->Factory == world->StartFactory;
}

double FloorInfo::GetUnlockCost() const {
    if (IsFreeCost()) return 0;
    // The price scales with the grind rate of the floor before, not of this one; with no such row
    // the floor costs nothing.
    const RefFloor* prev = RefFloor::GetRef(FloorID() - 1);
    if (!prev) return 0;
    const float grind = static_cast<float>(prev->GrindRate) * NEW_BALANCE_MUL + 1.0f;
    const double cost = EconomyMath::Pow10(FloorID() + 1) * baseCostMul * static_cast<double>(grind);
    return EconomyMath::Finite(cost, "floor unlock cost");
}

double FloorInfo::UpgradeCostAtLevel(int level, double prestigeProfit) const {
    // Remainders 1 to 5 use the first price skill. The last floor of a factory has remainder 0 and
    // so falls to the second with the rest.
    const int n = FloorID() % MAX_FLOOR_COUNT;
    const CEOSkillType k = (n >= 1 && n <= 5) ? CEOSkillType::UpgradePrice1 : CEOSkillType::UpgradePrice2;
    // Grows in line with the level: floor 1 with grind rate 1, no CEO addition and prestige profit
    // 1 costs 10 * 4 * 3 = 120 at level 1 and 1200 at level 10.
    return EconomyMath::Pow10(FloorID()) * 4.0 * m_refFloor->GrindRate * 3.0 * level *
           (1.0 + static_cast<double>(CEOMgr::Instance().GetTypeAddition(k))) * prestigeProfit;
}

double FloorInfo::GetUpgradeCost() const {
    return EconomyMath::Finite(UpgradeCostAtLevel(m_level, CurPrestigeProfit), "floor upgrade cost");
}

float FloorInfo::GetUnlockTimeProgress() const {
    // Tested before the length, so a floor whose countdown has not started reads 0 even if its
    // countdown has no length.
    if (m_unlockTime < 1) return 0;
    const float total = TotalUnlockTime * minuteToSecond;
    const float elapsed = static_cast<float>(TimeMgr::GetTimeStamp() - m_unlockTime);
    // A countdown of no length is over as soon as it starts.
    if (total <= 0) return 1;
    // After 90 of 120 seconds this is 0.75. The clamp gives 0 when the clock stands earlier than
    // the stamp.
    return std::clamp(elapsed / total, 0.0f, 1.0f);
}

double FloorInfo::GetPrestigeProfit(int _lv) const {
    // An argument of 0 means the current stage, so this cannot be asked for stage 0 on a floor
    // that has prestige. Stage 2 gives 4 * 4 = 16.
    const int lv = _lv == 0 ? m_prestigeLv : _lv;
    return std::pow(4.0, lv);
}

int FloorInfo::ShowStepOf(int level) const {
    if (level <= LAST_STEP_Level) return level / STEP_MUL + 1;
    // Past LAST_STEP_Level a step lasts ten levels and numbering goes on from 4: nine levels past
    // it is still step 4, ten is step 5.
    return (level - LAST_STEP_Level) / 10 + 4;
}

int FloorInfo::GetShowStep() const {
    return ShowStepOf(m_level);
}

float FloorInfo::GetStepProgress() const {
    if (m_level <= LAST_STEP_Level) return static_cast<float>(CurStepLevel - 1) / STEP_MUL;
    return static_cast<float>(m_level - LAST_STEP_Level) / 10.0f;
}

bool FloorInfo::CanUnlock() const {
    if (m_level >= EconomyLimits::MAX_FLOOR_LEVEL) return false;
    // Compares cash only; the floor's state and its place in the unlock order are judged by
    // CanTryUnlock.
    return CurrencyMgr::Instance().Gold() >= GetUnlockCost();
}

bool FloorInfo::CanUpgrade() const {
    if (m_level >= EconomyLimits::MAX_FLOOR_LEVEL) return false;
    return CurrencyMgr::Instance().Gold() >= GetUpgradeCost();
}

// ---------------------------------------------------------------- actions

ActionResult FloorInfo::CanTryUpgrade() const {
    if (State != FloorState::Unlock) return ActionResult::Refuse(ActionReason::UnlockThisFloorFirst);
    if (IsMax()) return ActionResult::Refuse(ActionReason::Max);
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Cash, GetUpgradeCost());
}

ActionResult FloorInfo::TryUpgrade() {
    const ActionResult check = CanTryUpgrade();
    if (!check) return check;
    // Charges the price the check returned. A refused payment leaves before UpgradeSuccess, so the
    // floor stays unchanged.
    if (ActionResult paid = CurrencyMgr::Instance().MinusCoin(check.cost); !paid) return paid;
    UpgradeSuccess();
    return check;
}

ActionResult FloorInfo::CanTryUnlock(bool skipTime) const {
    if (State == FloorState::Unlock) return ActionResult::Refuse(ActionReason::AlreadyUnlocked);
    // The lock panel offers one floor: the first of its factory still to unlock.
    if (m_factoryInfo && m_factoryInfo->GetLastFloor(false) != this)
        return ActionResult::Refuse(ActionReason::UnlockFloorsBelowFirst);
    // A floor that is not unlocked is at level 0, so only the cash can stand in the way now.
    const ActionResult pay = CurrencyMgr::Instance().CanSpend(CurrencyType::Cash, GetUnlockCost());
    if (!pay) return pay;
    // Tells the caller that this call will start the countdown and not open the floor; TryUnlock
    // branches on the same conditions.
    if (TotalUnlockTime > 0 && !skipTime && State == FloorState::Lock)
        return ActionResult::CountdownStarted(pay.cost);
    return pay;
}

ActionResult FloorInfo::TryUnlock(bool skipTime, bool _isAdUnlock) {
    const ActionResult check = CanTryUnlock(skipTime);
    if (!check) return check;
    IsAdUnlock = _isAdUnlock;
    if (ActionResult paid = CurrencyMgr::Instance().MinusCoin(check.cost); !paid) return paid;
    if (TotalUnlockTime > 0 && !skipTime) {
        // From Lock the call starts the countdown and stops here. From WaitCutDown or
        // CompleteCutDown it clears the stamp and goes on to open the floor.
        if (State == FloorState::Lock) {
            State = FloorState::WaitCutDown;
            SetUnlockTime(TimeMgr::GetTimeStamp());
            Send::SendMsg<SendType::RefreshFloorView>();
            return check;
        }
        SetUnlockTime(0);
    }
    UpgradeSuccess();
    if (IsCurrentFactory()) Send::SendMsg<SendType::FloorUnlock>();
    return check;
}

// Serves both unlocking, which is the step from level 0 to 1, and ordinary upgrades.
void FloorInfo::UpgradeSuccess() {
    if (m_level >= FactoryInfo::MAX_FLOOR_LEVEL) {
        engine::Log::Error("floor " + std::to_string(FloorID()) + " is at level " + std::to_string(m_level) +
                           ": no level is gained past the top");
        return;
    }
    State = FloorState::Unlock;
    SetLevel(m_level + 1);
    // The order matters: new gain first, then the factory's income, then the message that makes
    // FactoryMgr add up the total.
    RefreshData();
    if (m_factoryInfo) m_factoryInfo->RefreshSecondIncome();
    Send::SendMsg<SendType::TrySetTotalSecondIncome>();
    if (IsCurrentFactory()) Send::SendMsg<SendType::FloorUpgrade>(m_refFloor->Factory, FloorID());

    const int factoryID = m_factoryInfo ? m_factoryInfo->FactoryID : m_refFloor->Factory;
    // Reached only from level 0, so this marks an unlock. PrestigeUpgrade also returns a floor to
    // level 1 but sets it directly, so the missions below are not counted again.
    if (m_level == 1) {
        auto& factories = FactoryMgr::Instance();
        // The flag is saved, so once it is set later floors do not send ShowNextWorld again.
        if (!factories.ShowNextWorld() && m_refFloor->GrindRate >= 1) factories.SetShowNextWorld(true);
        Send::SendMsg<SendType::UnlockFloorSuccess>(FloorID(), State);
        // Opening a factory's first floor is what counts as unlocking the factory.
        if (GetFloorID() == 1) {
            Send::SendMsg<SendType::MissionValueAdd>(MissionType::UnlockFactory,
                                                     static_cast<double>(factoryID), factoryID);
            engine::Analytics::Report("FactoryUnlock", {m_refFloor->Factory});
        }
        Send::SendMsg<SendType::ShowNewFloor>(this);
        // Reports the table-wide floor number with factory 0, while the ReachFloor message after
        // it gives the number within this factory.
        Send::SendMsg<SendType::MissionValueAdd>(MissionType::ReachFloorAny, static_cast<double>(FloorID()),
                                                 0);
        Send::SendMsg<SendType::MissionValueAdd>(MissionType::ReachFloor, static_cast<double>(GetFloorID()),
                                                 factoryID);
        engine::Analytics::Report("production", {factoryID, FloorID()});
    }
    // From here completion is checked only once this floor has reached both caps, not after every
    // upgrade.
    if (m_level >= EconomyLimits::MAX_FLOOR_LEVEL && m_prestigeLv >= GetFloorID())
        FactoryMgr::Instance().CheckAllComplete();
    // Applies to factory 1 before any prestige on this floor, and stops once its second floor has
    // a level; the message carries the level just gained.
    if (factoryID == 1 && m_prestigeLv <= 0 && m_factoryInfo) {
        const FloorInfo* second = m_factoryInfo->GetFloorInfoFromID(2);
        if (second && second->Level() == 0) Send::SendMsg<SendType::ShowRate>(FloorID(), m_level);
    }
}

ActionResult FloorInfo::CanPrestige() const {
    if (State != FloorState::Unlock) return ActionResult::Refuse(ActionReason::UnlockThisFloorFirst);
    if (!IsMax()) return ActionResult::Refuse(ActionReason::ReachTopLevelFirst);
    if (IsPrestigeMax()) return ActionResult::Refuse(ActionReason::Max);
    return ActionResult::Done();  // paid by watching a rewarded video
}

ActionResult FloorInfo::PrestigeUpgrade() {
    const ActionResult check = CanPrestige();
    if (!check) return check;
    // The level falls to 1, while the prestige factor in both gain and upgrade cost becomes four
    // times larger.
    SetPrestigeLv(m_prestigeLv + 1);
    SetLevel(1);
    RefreshData();
    if (m_factoryInfo) m_factoryInfo->RefreshSecondIncome();
    // Bypasses UpgradeSuccess, so the total is refreshed by a direct call here and not by message.
    FactoryMgr::Instance().RefreshTotalPerSecondIncome();
    Send::SendMsg<SendType::FloorPrestigeUpgrade>();
    engine::Analytics::Report("PrestigeUp", {FloorID(), m_prestigeLv});
    PreStepLevel = ShowStepOf(1);
    return check;
}

void FloorInfo::CheatMax() {
    SetLevel(EconomyLimits::MAX_FLOOR_LEVEL);
    // The floor's own number is its prestige cap, so floor 3 ends at stage 3. UpgradeSuccess is
    // not run, so there is no payment and no completion check.
    SetPrestigeLv(GetFloorID());
}

void FloorInfo::Reset() {
    SetPrestigeLv(0);
    SetLevel(0);
    SetUnlockTime(0);
    gain = GetGain();
    CurStepLevel = 1;
    State = FloorState::Lock;
    // Ends in RefreshData, which brings the prestige factor back to 1 now that the stage is 0.
    RefreshProfit();
}

void FloorInfo::ReopenAtLevelOne(const std::string& why) {
    engine::Log::Error("Save: " + GetSaveKey(FLOOR_LEVEL) + " was damaged, and " + why + "; read as 1");
    SetUnlockTime(0);
    // Set without UpgradeSuccess, so a repaired floor does not count as a fresh unlock for
    // missions or analytics.
    SetLevel(1);
    State = FloorState::Unlock;
    RefreshData();
    PreStepLevel = GetShowStep();
}

// ---------------------------------------------------------------- countdown

void FloorInfo::Update(float speedMul) {
    (void)speedMul;
    // The factor is a fixed 1, so the speed boost does not make the countdown checks more
    // frequent.
    if (State == FloorState::WaitCutDown) CutDown(1, REFRESH_TIME, [this] { CheckUnlockTimeProgress(); });
}

void FloorInfo::CutDown(float mul, float targetTime, const std::function<void()>& action) {
    curTime += engine::Time::deltaTime() * mul;
    if (curTime >= targetTime) {
        // Starts again from 0 and drops any excess, so the action runs at most once per call.
        // Countdown length is not affected, because progress comes from the saved stamp.
        curTime = 0;
        if (action) action();
    }
}

void FloorInfo::CheckUnlockTimeProgress() {
    // Listeners are told at each check so that a display can follow the remaining time.
    if (GetUnlockTimeProgress() < 1) {
        Send::SendMsg<SendType::CheckUnlockTimeChange>();
        return;
    }
    if (IsFreeFloor()) {
        // A factory's first floor confirms itself once the cash suffices; while
        // it does not, the refusal changes nothing and the check repeats.
        (void)TryUnlock(false, false);
    } else {
        // Leaving WaitCutDown ends the periodic check in Update; the floor now waits for another
        // TryUnlock call.
        State = FloorState::CompleteCutDown;
    }
    Send::SendMsg<SendType::RefreshFloorView>();
}

// ---------------------------------------------------------------- earning

double FloorInfo::AddCoin() {
    if (!m_factoryInfo) {
        engine::Log::Error("Factory Info is null!");
        return 0;
    }
    // Pays the cached gain into the factory, not into the player's cash. The achievement message
    // goes out for any factory, the floor's own earning message just for the shown one.
    m_factoryInfo->AddCoin(gain);
    Send::SendMsg<SendType::AddAchievement>(AchievementType::Product, m_refFloor->ProductID, 1,
                                            m_factoryInfo->FactoryID);
    if (IsCurrentFactory()) Send::SendMsg<SendType::FloorEarnCoin>(FloorID(), gain);
    return gain;
}

// ---------------------------------------------------------------- containers

int FloorInfo::ContainerCount() const {
    return saveData ? saveData->ContainerCount : 0;
}

void FloorInfo::ContainersChanged() {
    // The shown factory's floor view redraws its stack from the message; the
    // model neither calls nor looks at it.
    if (IsCurrentFactory()) Send::SendMsg<SendType::RefreshShowContainer>(FloorID());
}

void FloorInfo::SetContainerCount(int count) {
    // A negative count is stored as 0, and an unchanged value returns early so that no redraw is
    // requested.
    const int value = std::max(0, count);
    if (value == saveData->ContainerCount) return;
    saveData->ContainerCount = value;
    ContainersChanged();
}

void FloorInfo::AddContainer() {
    saveData->ContainerCount += 1;
    ContainersChanged();
}

void FloorInfo::RemoveContainer() {
    // Removing from an empty stack does nothing, so the count does not drop below 0.
    if (saveData->ContainerCount < 1) return;
    saveData->ContainerCount -= 1;
    ContainersChanged();
}

// ---------------------------------------------------------------- products

void FloorInfo::Produce() {
    if (!m_factoryInfo) return;
    ProductInfo* product = m_factoryInfo->GetProductInfo();
    // The product is tied to this floor before it is listed, because ProductInfoChange goes out as
    // soon as it is added.
    product->SetData(this);
    AddProductInfo(product);
}

void FloorInfo::AddProductInfo(ProductInfo* info) {
    // A product is listed once at most, so a single RemoveProductInfo takes it off again.
    if (std::find(productInfoList.begin(), productInfoList.end(), info) != productInfoList.end()) return;
    productInfoList.push_back(info);
    if (IsCurrentFactory()) Send::SendMsg<SendType::ProductInfoChange>(FloorID());
}

void FloorInfo::RemoveProductInfo(ProductInfo* info) {
    auto it = std::find(productInfoList.begin(), productInfoList.end(), info);
    if (it == productInfoList.end()) return;
    // Erases only the pointer from the list; the product object itself is not destroyed here.
    productInfoList.erase(it);
    if (IsCurrentFactory()) Send::SendMsg<SendType::ProductInfoChange>(FloorID());
}

const char* FloorStateName(FloorState state) {
    switch (state) {
        case FloorState::Lock:
            return "Lock";
        case FloorState::Unlock:
            return "Unlock";
        case FloorState::WaitCutDown:
            return "WaitCutDown";
        case FloorState::CompleteCutDown:
            return "CompleteCutDown";
    }
    // Reached when the value is none of the four states, such as a number cast to FloorState.
    return "?";
}
