// The floor model: formulas, unlock with its countdown, upgrades, prestige, earning.
#include <cmath>

#include "engine/core/Analytics.h"
#include "game/EconomyTestFixture.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/FloorInfoSaveData.h"
#include "game/save/LocalSave.h"

// Floors are addressed by a number that runs on across factories, ten to each: floor 11 is the
// first of factory 2, floor 20 its tenth and floor 21 the first of factory 3. Expected amounts
// follow from that number, because prices grow by a power of ten with each floor.
class FloorInfoTest : public EconomyTest {};

TEST_F(FloorInfoTest, FirstFloorOfAFreshGame) {
    Boot();
    FloorInfo& floor = Floor(1);
    EXPECT_EQ(floor.State, FloorState::Lock);
    EXPECT_EQ(floor.GetUnlockCost(), 0);
    // Level 0 makes the upgrade price 0, so a price of 0 does not mean that the floor can be
    // upgraded; TryUpgrade has to refuse a locked floor by its state.
    EXPECT_EQ(floor.GetUpgradeCost(), 0);  // the formula multiplies by the level
    ASSERT_TRUE(floor.TryUnlock(false, false));
    EXPECT_EQ(floor.Level(), 1);
    EXPECT_EQ(floor.gain, 120);
    EXPECT_FLOAT_EQ(floor.productTime, 13.0f);
    // Income is the gain of one cycle divided by the cycle time: 120 / 13 is about 9.23 per
    // second.
    EXPECT_NEAR(floor.GetPerSecondIncome(), 120.0 / 13.0, 1e-4);
    EXPECT_EQ(floor.GainAtLevel(2, 1), 204);
    EXPECT_EQ(Floor(2).GainAtLevel(1, 1), 1200);
    // Unlocking floor 1 cost nothing and producing has not paid anything yet, so the balance is
    // still 0.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

TEST_F(FloorInfoTest, CycleTimeFollowsLevelAndFloorIndex) {
    Boot();
    // The expected times are a part that shrinks with level plus a fixed 9 seconds. The shrinking
    // part is 4 for floors 1 and 8 but 6 for floors 9 and 10, so the step lies between 8 and 9. At
    // level 25 it is divided by 2.92: floor 1 drops from 13 to about 10.37 seconds.
    struct Case {
        int floor, level;
        float seconds;
    } cases[] = {
        {1, 1, 13.0f}, {1, 25, 4.0f / 2.92f + 9}, {9, 1, 15.0f}, {10, 25, 6.0f / 2.92f + 9}, {8, 1, 13.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Floor(c.floor).ProductTimeAtLevel(c.level), c.seconds, 1e-4) << c.floor;
}

// Unlock: 10^(id+1) x 2 x (previous GrindRate x 3 + 1); upgrade: 10^id x 4 x GrindRate x 3 x level x
// prestige.
TEST_F(FloorInfoTest, UnlockAndUpgradeCostFormulas) {
    // The rows are edited before Boot so that the floors start with the changed rates. The third
    // column is the GrindRate, and each replacement has the same length as the text it replaces,
    // which leaves the rest of the row intact.
    std::string rows = FloorRows(1, 3);
    // Floor 1 grinds at 2 and floor 12 at 3, so the formulas see different rates.
    rows.replace(rows.find("1\t1\t1\t"), 6, "1\t1\t2\t");
    rows.replace(rows.find("12\t2\t1\t"), 7, "12\t2\t3\t");
    LoadFloors(rows);
    Boot();
    // Unlocking uses the rate of the floor before, upgrading the floor's own. Floor 2 costs 10^3 x
    // 2 x (2 x 3 + 1) = 14000 to unlock, and 10^2 x 4 x 1 x 3 = 1200 to upgrade at level 1. Floor
    // 13 sees the 3 of floor 12 in its unlock price, 10^14 x 2 x 10, but keeps its own rate of 1
    // in the upgrade price.
    struct Case {
        int floor, level;
        double unlock, upgrade;
    } cases[] = {
        {1, 1, 0, 240},  // floor 1 never costs to unlock
        {1, 5, 0, 1200},
        {2, 1, 14000, 1200},  // previous GrindRate 2
        {3, 3, 80000, 36000},
        {11, 1, 8e12, 1.2e12},  // first floor of a factory that does not start the world
        {13, 2, 2e14 * 10, 2.4e14},
    };
    for (const auto& c : cases) {
        FloorInfo& floor = Floor(c.floor);
        EXPECT_DOUBLE_EQ(floor.GetUnlockCost(), c.unlock) << "floor " << c.floor;
        // The unlock price is read before the level is set because it does not depend on the
        // level; the upgrade price does, so RefreshData follows SetLevel.
        floor.SetLevel(c.level);
        floor.RefreshData();
        EXPECT_DOUBLE_EQ(floor.GetUpgradeCost(), c.upgrade) << "floor " << c.floor << " level " << c.level;
    }
}

TEST_F(FloorInfoTest, FirstFloorOfTheWorldsFirstFactoryIsFree) {
    // The world is stored before Boot so that the game starts in it. Floor 21 then opens the
    // world's first factory and is free, while floor 11 opens a factory that is not the first of
    // this world and keeps its full price.
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 101);  // factories 3..3
    Boot();
    EXPECT_EQ(Floor(21).GetUnlockCost(), 0);
    EXPECT_EQ(Floor(1).GetUnlockCost(), 0);  // FloorID 1 is always free
    EXPECT_DOUBLE_EQ(Floor(11).GetUnlockCost(), 8e12);
}

TEST_F(FloorInfoTest, CountdownIsPaidTwiceAndCompletesOnTheWallClock) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    // Enough for both payments of 8000, with 4000 left over, so each deduction shows in the
    // balance.
    SetGold(20000);
    Listen<SendType::RefreshFloorView>();
    FloorInfo& floor = Floor(2);
    // The total is in minutes, while the stamp and the clock count seconds: 10 means 600 seconds,
    // so a run of 300 is half way.
    EXPECT_FLOAT_EQ(floor.TotalUnlockTime, 10);
    const ActionResult started = floor.TryUnlock(false, false);
    EXPECT_EQ(started.outcome, ActionOutcome::CountdownStarted);
    EXPECT_EQ(started.cost, 8000);
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 12000);
    EXPECT_EQ(floor.UnlockTime(), clock().UtcSeconds());
    // The start is written to the save at once, not at the next regular save; the restart tests
    // depend on this stamp. The key ends in the floor number and then the factory number.
    EXPECT_EQ(LocalSave::GetString("FLOOR_UNLOCK_TIME_2_1", ""), std::to_string(clock().UtcSeconds()));
    EXPECT_EQ(Heard<SendType::RefreshFloorView>().size(), 1u);

    Run(300);
    EXPECT_NEAR(floor.GetUnlockTimeProgress(), 0.5f, 0.01f);
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    // 601 seconds have now passed in total, just beyond the 600 needed, so the next check ends the
    // countdown.
    Run(301);
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);  // floor number 2 waits to be confirmed
    // The end of the countdown neither grants the level nor takes money; both wait for the second
    // TryUnlock.
    EXPECT_EQ(floor.Level(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 12000);

    const ActionResult confirmed = floor.TryUnlock(false, false);  // paid again
    EXPECT_EQ(confirmed.outcome, ActionOutcome::Done);
    EXPECT_EQ(confirmed.cost, 8000);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 4000);
    EXPECT_EQ(floor.Level(), 1);
    // The stamp goes back to 0 once the floor is open, which marks that no countdown is running.
    EXPECT_EQ(floor.UnlockTime(), 0);
    EXPECT_EQ(floor.State, FloorState::Unlock);
}

TEST_F(FloorInfoTest, CountdownContinuesFromTheSavedStampAfterARestart) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    SetGold(8000);
    Floor(2).TryUnlock(false, false);
    const int64_t started = Floor(2).UnlockTime();
    // The 200 seconds away count towards the 600, because progress is measured from the saved
    // start and not from time played.
    Restart(200);
    EXPECT_EQ(Floor(2).State, FloorState::WaitCutDown);
    EXPECT_EQ(Floor(2).UnlockTime(), started);
    EXPECT_NEAR(Floor(2).GetUnlockTimeProgress(), 200.0f / 600.0f, 0.01f);
    // Lets the periodic check run after the restart, to show that it does not end a countdown with
    // about 400 seconds left.
    Run(2);
    EXPECT_EQ(Floor(2).State, FloorState::WaitCutDown);
}

TEST_F(FloorInfoTest, CountdownThatEndedWhileClosedCompletesAtTheFirstCheck) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    SetGold(8000);
    Floor(2).TryUnlock(false, false);
    Restart(700);
    // 700 seconds away is more than the 600 needed, yet loading alone restores only the waiting
    // state; the check that runs during play makes the change.
    EXPECT_EQ(Floor(2).State, FloorState::WaitCutDown);
    Run(1.2);
    EXPECT_EQ(Floor(2).State, FloorState::CompleteCutDown);
}

// The first floor of a factory confirms its own countdown once the cash suffices.
TEST_F(FloorInfoTest, FirstFloorOfAFactoryConfirmsItselfWhenCashSuffices) {
    // Changes the fourth column of floor 11, its unlock time in minutes, from 0 to 5, so that this
    // first floor has a countdown of 300 seconds to wait through.
    std::string rows = FloorRows(1, 3);
    rows.replace(rows.find("11\t2\t1\t0"), 8, "11\t2\t1\t5");
    LoadFloors(rows);
    Boot();
    FloorInfo& floor = Floor(11);
    // Exactly the price of floor 11, so the first payment empties the balance and the second
    // cannot be met until gold is set again.
    SetGold(8e12);
    EXPECT_EQ(floor.TryUnlock(false, false).outcome, ActionOutcome::CountdownStarted);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    Run(301);
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);  // no cash: it keeps checking
    SetGold(8e12);
    // A little over a second is enough for the next check to find the cash, take the second
    // payment and open the floor without another TryUnlock.
    Run(1.2);
    EXPECT_EQ(floor.State, FloorState::Unlock);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

TEST_F(FloorInfoTest, TopLevelCannotBeUpgradedOrUnlockedButStillHasAPrice) {
    Boot();
    FloorInfo& floor = Floor(3);
    floor.SetLevel(25);
    floor.State = FloorState::Unlock;
    floor.RefreshData();
    // Far more than any price here, so a refusal can only come from the level and not from a lack
    // of cash.
    SetGold(1e30);
    EXPECT_TRUE(floor.IsMax());
    EXPECT_FALSE(floor.CanUpgrade());
    EXPECT_FALSE(floor.CanUnlock());
    EXPECT_EQ(floor.TryUpgrade().reasonKey, "Max");
    EXPECT_DOUBLE_EQ(floor.GetUpgradeCost(), 1000.0 * 12 * 25);
    floor.UpgradeSuccess();  // the single place a level is gained stops at the top too
    EXPECT_EQ(floor.Level(), 25);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "past the top"));
}

TEST_F(FloorInfoTest, EachPrestigeResetsToLevelOneAndMultipliesByFour) {
    Boot();
    FloorInfo& floor = Floor(3);
    // Taken at level 1 before any prestige, as the base for every later stage. For floor 3 the
    // upgrade price starts at 1000 x 12 = 12000.
    const double gain1 = floor.GainAtLevel(1, 1);
    const double cost1 = floor.UpgradeCostAtLevel(1, 1);
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_FALSE(floor.IsPrestigeMax());
        // Each round starts from the top level again, since the prestige before it put the floor
        // back to level 1.
        floor.SetLevel(25);
        floor.State = FloorState::Unlock;
        floor.PrestigeUpgrade();
        EXPECT_EQ(floor.Level(), 1);
        EXPECT_EQ(floor.PrestigeLv(), stage);
        EXPECT_DOUBLE_EQ(floor.gain, gain1 * std::pow(4.0, stage));
        // The factor compounds while the level starts over: 12000 becomes 48000, 192000 and then
        // 768000. The first prestige therefore lowers the price from the 300000 asked at level 25.
        EXPECT_DOUBLE_EQ(floor.GetUpgradeCost(), cost1 * std::pow(4.0, stage));
    }
    EXPECT_TRUE(floor.IsPrestigeMax());
    EXPECT_EQ(engine::Analytics::Count("PrestigeUp"), 3);
    EXPECT_EQ(engine::Analytics::Captured().back().params, (std::vector<int64_t>{3, 3}));
}

TEST_F(FloorInfoTest, UnlockingReportsTheFloorAndTheNewFactory) {
    Boot();
    Listen<SendType::MissionValueAdd>();
    Listen<SendType::UnlockFloorSuccess>();
    Listen<SendType::FloorUnlock>();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    EXPECT_EQ(engine::Analytics::Count("FactoryUnlock"), 1);
    EXPECT_EQ(engine::Analytics::Count("production"), 1);
    EXPECT_EQ(engine::Analytics::Captured().back().params, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(Heard<SendType::UnlockFloorSuccess>().size(), 1u);
    EXPECT_EQ(Heard<SendType::FloorUnlock>().size(), 1u);
    // UnlockFactory, ReachFloorAny, ReachFloor (the unlock itself costs 0, so no Spend).
    std::vector<MissionType> kinds;
    for (const auto& args : Heard<SendType::MissionValueAdd>()) kinds.push_back(std::get<0>(args));
    // The order is compared as well as the kinds. Spend comes first, even for an unlock priced at
    // 0.
    EXPECT_EQ(kinds, (std::vector<MissionType>{MissionType::Spend, MissionType::UnlockFactory,
                                               MissionType::ReachFloorAny, MissionType::ReachFloor}));
    EXPECT_TRUE(FactoryMgr::Instance().ShowNextWorld());  // GrindRate 1 marks the next-world entry
}

TEST_F(FloorInfoTest, UnaffordableActionsChangeNothing) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    SetGold(100);
    // Listening starts after SetGold, so the list checked at the end holds only what the refused
    // actions published.
    Listen<SendType::GoldChange>();
    const ActionResult upgrade = Floor(1).TryUpgrade();
    EXPECT_EQ(upgrade.reasonKey, "Not much cash");
    EXPECT_EQ(upgrade.cost, 120);  // the price asked
    const ActionResult unlock = Floor(2).TryUnlock(false, false);
    EXPECT_EQ(unlock.reasonKey, "Not much cash");
    EXPECT_EQ(unlock.cost, 8000);
    EXPECT_EQ(Floor(1).Level(), 1);
    EXPECT_EQ(Floor(2).State, FloorState::Lock);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    // Locked floors cannot be upgraded even when affordable (level 0 costs 0).
    EXPECT_EQ(Floor(3).TryUpgrade().reasonKey, "Unlock this floor first");
    EXPECT_TRUE(Heard<SendType::GoldChange>().empty());
}

TEST_F(FloorInfoTest, ContainerStackNeverGoesBelowZero) {
    Boot();
    FloorInfo& floor = Floor(1);
    EXPECT_EQ(floor.ContainerCount(), 6);
    floor.SetContainerCount(1);
    floor.RemoveContainer();
    // The second removal finds the stack empty and must leave it at 0, so that the next container
    // added counts as 1 and not 0.
    floor.RemoveContainer();
    EXPECT_EQ(floor.ContainerCount(), 0);
    floor.AddContainer();
    EXPECT_EQ(floor.ContainerCount(), 1);
}

// The shown factory's stock changes are published, view or not (the model
// never looks at its view); a change that changes nothing, and a floor of a
// factory not shown, publish nothing.
TEST_F(FloorInfoTest, EveryChangeOfTheShownStockIsPublished) {
    Boot();
    Listen<SendType::RefreshShowContainer>();
    FloorInfo& floor = Floor(1);
    ASSERT_EQ(floor.View, nullptr);
    floor.AddContainer();        // 7
    floor.RemoveContainer();     // 6
    floor.SetContainerCount(6);  // no change
    floor.SetContainerCount(0);  // 0
    floor.RemoveContainer();     // already 0
    Floor(11).AddContainer();    // factory 2 is not shown
    const auto& heard = Heard<SendType::RefreshShowContainer>();
    // Of the seven calls only the first two and the drop from 6 to 0 change the shown stock, which
    // makes three messages.
    ASSERT_EQ(heard.size(), 3u);
    for (const auto& [floorID] : heard) EXPECT_EQ(floorID, 1);
}

TEST_F(FloorInfoTest, SpeedBoostTriplesTheShownIncomeOnly) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    const double income = Floor(1).GetPerSecondIncome();
    Send::SendMsg<SendType::OpenBoost>();
    // The boost leaves the stored gain alone and acts on the rate: about 9.23 per second becomes
    // about 27.69.
    EXPECT_EQ(Floor(1).gain, 120);
    EXPECT_NEAR(Floor(1).GetPerSecondIncome(), 3 * income, 1e-6);
    // Floor 1 is the only floor unlocked, so the total over the factories equals its income.
    EXPECT_NEAR(FactoryMgr::Instance().FactorysPerSecondIncome(), 3 * income, 1e-6);
}

TEST_F(FloorInfoTest, DeliveredContainerPaysGainTimesBoostIntoThePile) {
    Boot();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 600);
    Listen<SendType::FloorEarnCoin>();
    // AddCoin returns the plain gain of 120, while the pile receives it doubled by the boost. Do
    // not use the return value as the amount credited.
    EXPECT_EQ(Floor(1).AddCoin(), 120);
    EXPECT_EQ(Factory(1).Coin(), 240);
    ASSERT_EQ(Heard<SendType::FloorEarnCoin>().size(), 1u);
    EXPECT_EQ(std::get<1>(Heard<SendType::FloorEarnCoin>()[0]), 120);  // the popup shows the plain gain
}

// A table that drives an amount past the range of a double: the floor stays finite and logs once.
TEST_F(FloorInfoTest, AmountsPastTheRangeOfADoubleStayFinite) {
    // Prices hold 10 to the power of the floor number, and 10^400 is beyond the largest double,
    // about 1.8 x 10^308. Floor 399 is there because the unlock price reads the floor before.
    LoadFloors(FloorRows(1, 1) +
               "400\t40\t1\t0\tCrane\t1\tContainer\t10\n399\t40\t1\t0\tCrane\t1\tContainer\t9\n");
    Boot();
    FloorInfo& floor = Floor(400);
    floor.SetLevel(25);
    floor.State = FloorState::Unlock;
    floor.RefreshData();
    EXPECT_TRUE(std::isfinite(floor.gain));
    EXPECT_TRUE(std::isfinite(floor.GetUnlockCost()));
    EXPECT_TRUE(std::isfinite(floor.GetUpgradeCost()));
    EXPECT_TRUE(std::isfinite(floor.GetPerSecondIncome()));
    floor.AddCoin();
    // Two additions, because the sum of two finite amounts near the limit can itself overflow.
    floor.AddCoin();
    EXPECT_TRUE(std::isfinite(Factory(40).Coin()));
    Factory(40).SaveData();
    // The saved pile must be plain digits: "inf", "nan", a sign or an exponent would leave a
    // character outside 0 to 9.
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY40", "").find_first_not_of("0123456789"),
              std::string::npos);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "amount out of range"));
}

TEST_F(FloorInfoTest, SaveKeysAndRecordName) {
    Boot();
    // This key uses the running number 12 with its factory, whereas the record name below uses the
    // place within the factory. Changing either form would lose track of existing saves.
    EXPECT_EQ(Floor(12).GetSaveKey("FLOOR_LEVEL"), "FLOOR_LEVEL_12_2");
    EXPECT_EQ(Floor(13).saveData->saveKey, "Factory_2_Floor_3");
    EXPECT_EQ(Floor(20).saveData->saveKey, "Factory_2_Floor_10");
    // The last floor of a factory is number 10, not the 0 that a plain remainder of 20 by 10 would
    // give; the index counts from 0 and so is 9.
    EXPECT_EQ(Floor(20).GetFloorID(), 10);
    EXPECT_EQ(Floor(20).GetFloorIndex(), 9);
}
