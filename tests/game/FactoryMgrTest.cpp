// The factory manager: timed rewards, factory moves, piles, worlds and the reset.
#include <functional>

#include "game/EconomyTestFixture.h"
#include "game/data/RefWorld.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"

// Checks the factory manager against a real boot of the economy rather than with mocks. Tests put
// the starting state into LocalSave or the reference tables first, then boot, drive the game by
// messages or direct calls, and move time on with Run. Order matters: saved keys and replaced
// tables are set before Boot or Crash, because start-up reads them. Listen comes before the action
// whose messages Heard returns. Floors are numbered through the whole game, so 1 to 10 belong to
// factory 1 and 11 to 20 to factory 2.
class FactoryMgrTest : public EconomyTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run.
    void UnlockFirstFloor() { ASSERT_TRUE(Floor(1).TryUnlock(false, false)); }
};

TEST_F(FactoryMgrTest, FreshGameStartsInWorld100Factory1WithNothingRunning) {
    Boot();
    auto& f = FactoryMgr::Instance();
    EXPECT_EQ(f.CurWorldID(), 100);
    EXPECT_EQ(f.CurFactoryID(), 1);
    EXPECT_FALSE(f.ShowNextWorld());
    EXPECT_FALSE(f.BoostOpen || f.AutoCollect || f.ADForkliftOpen || f.ADTruckOpen);
    // The dictionary holds the factories of every world, here three, while the point count of 2
    // matches factories 1 and 2 of world 100.
    EXPECT_EQ(f.FactoryDic().size(), 3u);
    EXPECT_EQ(f.GetPointCount(), 2);
    EXPECT_FALSE(f.HasIncome());
}

TEST_F(FactoryMgrTest, SpeedBoostWithTwoMinutesOfResearchLasts420Seconds) {
    Boot();
    // Two levels add 2 x 60 seconds to the basic 300, which gives the 420 below. The level is set
    // directly, so the test sends the refresh message itself before opening the boost.
    UpgradeMgr::Instance().Find(2, 1)->SetLv(2);  // BoostTime: 1 minute per level
    Send::SendMsg<SendType::ResearchRefresh>();
    Listen<SendType::SpeedBoostOpen>();
    Send::SendMsg<SendType::OpenBoost>();
    auto& f = FactoryMgr::Instance();
    EXPECT_EQ(f.GetBoostTime(), 420);
    EXPECT_EQ(f.GetBoostSpeedMul(), 3);
    Run(419.5, 0.5f);
    EXPECT_TRUE(f.BoostOpen);
    // Half a second is left here and the getter already reads 0, so a time of 0 does not mean the
    // boost is over; BoostOpen tells that.
    EXPECT_EQ(f.GetBoostTime(), 0);
    Run(0.5, 0.5f);
    EXPECT_FALSE(f.BoostOpen);
    EXPECT_EQ(f.GetBoostSpeedMul(), 1);
    ASSERT_EQ(Heard<SendType::SpeedBoostOpen>().size(), 2u);
    EXPECT_FALSE(std::get<0>(Heard<SendType::SpeedBoostOpen>()[1]));
}

TEST_F(FactoryMgrTest, AutomaticCollectionCollectsAtOnceThenEverySecond) {
    Boot();
    UnlockFirstFloor();
    Factory(1).SetCoin(100);
    Factory(2).SetCoin(50);
    Factory(3).SetCoin(7);  // another world: never collected
    Send::SendMsg<SendType::OpenAutoCollect>();
    // No time has passed yet: 100 + 50 is paid by the opening message itself, not by the first
    // one-second tick.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 150);
    EXPECT_EQ(Factory(1).Coin(), 0);
    Factory(1).AddCoin(10);
    // At 0.9 seconds the tick is still to come, so the new 10 stays in the pile; 0.2 more crosses
    // the one-second mark and pays it.
    Run(0.9);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 150);
    Run(0.2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 160);
    for (int s = 0; s < 5; ++s) {
        Factory(2).AddCoin(1);
        Run(1);
    }
    Run(0.5);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 165);
    EXPECT_EQ(Factory(3).Coin(), 7);
    // The runs so far add up to 0.9 + 0.2 + 5 + 0.5 = 6.6 seconds of the 600.
    EXPECT_NEAR(FactoryMgr::Instance().GetDoubleIncomeTime(), 600 - 6.6, 1.0);
    Run(600);
    EXPECT_FALSE(FactoryMgr::Instance().AutoCollect);
}

TEST_F(FactoryMgrTest, ExtraVehiclesLeaveAfter480Seconds) {
    Boot();
    Listen<SendType::ADCarBack>();
    Send::SendMsg<SendType::OpenADForklift>();
    Run(100);
    Send::SendMsg<SendType::OpenADTruck>();
    EXPECT_EQ(FactoryMgr::Instance().GetADForkliftTime(), 380);
    // The forklift has now had 481 seconds and is gone; the truck, opened 100 seconds later, has
    // had 381 and stays. The two timers run independently, and each sends its own ADCarBack.
    Run(381);
    EXPECT_FALSE(FactoryMgr::Instance().ADForkliftOpen);
    EXPECT_TRUE(FactoryMgr::Instance().ADTruckOpen);
    Run(100);
    EXPECT_FALSE(FactoryMgr::Instance().ADTruckOpen);
    ASSERT_EQ(Heard<SendType::ADCarBack>().size(), 2u);
}

TEST_F(FactoryMgrTest, NextFactoryNeedsTheCurrentFirstFloorAndStaysInTheWorld) {
    Boot();
    auto& f = FactoryMgr::Instance();
    EXPECT_EQ(f.GetNextFactoryID(true), 0);  // floor 1 still locked
    EXPECT_EQ(f.GetNextFactoryID(false), 0);
    UnlockFirstFloor();
    EXPECT_EQ(f.GetNextFactoryID(true), 2);
    f.SetCurFactoryID(2);
    EXPECT_EQ(f.GetNextFactoryID(false), 1);
    // Opens the first floor of factory 2, so the 0 that follows comes from the end of the world
    // and not from a locked floor.
    Floor(11).UpgradeSuccess();
    EXPECT_EQ(f.GetNextFactoryID(true), 0);  // factory 2 is the world's last
    EXPECT_EQ(f.GetWorldID(3), 101);
    // An ID that belongs to no factory gives 0 instead of an error.
    EXPECT_EQ(f.GetWorldID(9), 0);
}

TEST_F(FactoryMgrTest, CollectingWritesThePileAtOnceSoACrashCannotPayItAgain) {
    Boot();
    UnlockFirstFloor();
    Factory(1).AddCoin(500);
    Send::SendMsg<SendType::SaveGame>();  // the pile is on disk as 500
    // Nothing sends SaveGame after this. Were only the cash written here, the crash would bring
    // back the 500 pile beside the 500 already paid.
    Factory(1).CollectCoin();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    Crash();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    EXPECT_EQ(Factory(1).Coin(), 0);
}

TEST_F(FactoryMgrTest, PileComesBackWithItsLastSaveAfterACrash) {
    Boot();
    Factory(1).AddCoin(300);
    Send::SendMsg<SendType::SaveGame>();
    // Growth of the pile is not written through as a collection is, so these 40 are lost and the
    // 300 of the last save returns.
    Factory(1).AddCoin(40);
    Crash();
    EXPECT_EQ(Factory(1).Coin(), 300);
}

TEST_F(FactoryMgrTest, CollectingAnEmptyPileStillReports) {
    Boot();
    Listen<SendType::GoldChange>();
    Listen<SendType::MissionValueAdd>();
    Factory(1).CollectCoin();
    ASSERT_EQ(Heard<SendType::GoldChange>().size(), 1u);
    EXPECT_EQ(std::get<0>(Heard<SendType::GoldChange>()[0]), 0);
    EXPECT_EQ(std::get<1>(Heard<SendType::MissionValueAdd>()[0]), 0);
}

TEST_F(FactoryMgrTest, LastFloorQuestions) {
    Boot();
    // With true the question is for the last floor already open, with false for the next one to
    // open; null means there is none.
    EXPECT_EQ(Factory(1).GetLastFloor(true), nullptr);
    EXPECT_EQ(Factory(1).GetLastFloor(false), &Floor(1));
    Factory(1).UnlockAll();
    EXPECT_EQ(Factory(1).GetLastFloor(false), nullptr);
    EXPECT_EQ(Factory(1).GetLastFloor(true), &Floor(10));
    EXPECT_TRUE(Factory(1).IsCompleted());
    Floor(20).UpgradeSuccess();  // debug tools skipped the middle floors
    // IsFinished looks at the last floor alone, whereas IsCompleted wants every floor open. With
    // floor 20 open above locked ones the two differ.
    EXPECT_TRUE(Factory(2).IsFinished());
    EXPECT_FALSE(Factory(2).IsCompleted());
    EXPECT_EQ(Factory(1).UnlockFloorCount(), 10);
}

// The research extensions of the timed rewards are those of the factory shown:
// they follow the player from factory to factory and read the same after a restart.
TEST_F(FactoryMgrTest, ResearchTimeExtensionsFollowTheFactoryShown) {
    Boot();
    UnlockFirstFloor();
    auto& f = FactoryMgr::Instance();
    auto& upgrades = UpgradeMgr::Instance();
    // Find takes the kind of research and then the factory, where 0 stands for all factories.
    ASSERT_TRUE(upgrades.Find(2, 1)->Upgrade(true));  // factory 1: boost +1 min
    ASSERT_TRUE(upgrades.Find(3, 0)->Upgrade(true));  // epic, every factory: collection +1 min
    struct Step {
        const char* what;
        std::function<void()> act;
        int factory, boost, autoCollect;
    };
    // The steps build on each other and cannot be reordered. Times are in seconds: boost is 300
    // plus 60 per level of the factory shown, so factory 2 goes 300, 360, 420, while collection
    // stays at 600 + 60 throughout.
    const Step steps[] = {
        {"in factory 1", [] {}, 1, 360, 660},
        {"next to factory 2", [&] { ASSERT_TRUE(f.TrySwitchFactory(true)); }, 2, 300, 660},
        {"factory 2's own research", [&] { ASSERT_TRUE(upgrades.Find(2, 2)->Upgrade(true)); }, 2, 360, 660},
        {"and another level", [&] { ASSERT_TRUE(upgrades.Find(2, 2)->Upgrade(true)); }, 2, 420, 660},
        {"back to factory 1", [&] { ASSERT_TRUE(f.TrySwitchFactory(false)); }, 1, 360, 660},
        {"after a restart", [&] { Restart(); }, 1, 360, 660},
        {"factory 2 after a restart", [&] { ASSERT_TRUE(FactoryMgr::Instance().TrySwitchFactory(true)); }, 2,
         420, 660},
    };
    for (const Step& step : steps) {
        // An ASSERT failing inside a step's lambda ends only the lambda; the checks below still
        // run and name the step.
        step.act();
        auto& now = FactoryMgr::Instance();
        // Starting again replaces the time left instead of adding to it, so the value read
        // straight afterwards is the full length for the factory shown.
        now.StartBoost();
        now.StartAutoCollect();
        EXPECT_EQ(now.CurFactoryID(), step.factory) << step.what;
        EXPECT_EQ(now.GetBoostTime(), step.boost) << step.what;
        EXPECT_EQ(now.GetDoubleIncomeTime(), step.autoCollect) << step.what;
    }
}

// A world table with a world past 104: a save there has finished the run.
TEST_F(FactoryMgrTest, SaveFromBeyondTheLastWorldResetsWhenPlayStarts) {
    LoadTable<RefWorld>("Index\tWorldID\tMapName\tStartFactory\tEndFactory",
                        "100\t1\tHarbour\t1\t2\n101\t2\tBay\t3\t3\n104\t5\tCape\t1\t2\n105\t6\tEnd\t1\t2\n");
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 105);
    LocalSave::SetString("Gold", "5000");
    LocalSave::SetString("Diamond", "7");
    LocalSave::SetInt("FLOOR_LEVEL_1_1", 12);
    LocalSave::SetInt("FLOOR_PRESTIGE_LEVEL_1_1", 1);
    // The two numbers in an upgrade key are the ones given to Find below: 1_1 is Find(1, 1) and
    // 3_0 is Find(3, 0).
    LocalSave::SetInt("1_1_UpgradeLv", 3);
    LocalSave::SetInt("3_0_UpgradeLv", 2);
    LocalSave::SetInt("CEOLv_2", 4);
    LocalSave::SetInt("HireCEOCount", 2);
    LocalSave::SetString("Factory_FACTORY_COIN_KEY1", "900");
    int opened = 0;
    // The link only counts the call here, so the test itself has to make the later EnterResetWorld
    // step.
    EconomyLinks::Instance().openGameClearWindow = [&] { ++opened; };
    Boot();
    // The reset comes in two stages. Boot only marks it and shows no cash; StartPlay then wipes
    // floors, research, CEOs and piles, and clears the mark.
    EXPECT_TRUE(ResetWorldMgr::Instance().IsReset);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(Floor(1).Level(), 12);  // nothing else is touched before play starts
    StartPlay();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ResetWorldMgr::Instance().IsReset);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    // Diamonds are the one stored balance here that outlives the reset.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 7);
    EXPECT_EQ(Floor(1).Level(), 0);
    EXPECT_EQ(Floor(1).PrestigeLv(), 0);
    EXPECT_EQ(Floor(1).State, FloorState::Lock);
    EXPECT_EQ(UpgradeMgr::Instance().Find(1, 1)->Lv(), 0);
    EXPECT_EQ(UpgradeMgr::Instance().Find(3, 0)->Lv(), 0);
    EXPECT_EQ(CEOMgr::Instance().GetInfo(2)->Lv(), 0);
    EXPECT_EQ(CEOMgr::Instance().GetHireCost(0), 0);
    EXPECT_EQ(Factory(1).Coin(), 0);
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), "0");
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 100);
    EXPECT_EQ(LocalSave::GetInt(FactoryMgr::CUR_WORLD_ID_KEY, 0), 100);

    Listen<SendType::WorldChange>();
    // The reset already put the world ID back to 100; this call selects its first factory and
    // world row and announces the change.
    FactoryMgr::Instance().EnterResetWorld();
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    ASSERT_NE(FactoryMgr::Instance().GetRefWorld(), nullptr);
    EXPECT_EQ(FactoryMgr::Instance().GetRefWorld()->Index, 100);
    EXPECT_EQ(Heard<SendType::WorldChange>().size(), 1u);

    Crash();  // the reset was written through: it does not come undone
    EXPECT_EQ(Floor(1).Level(), 0);
    EXPECT_EQ(Factory(1).Coin(), 0);
    EXPECT_FALSE(ResetWorldMgr::Instance().IsReset);
}

// Without such a world a key past 104 is damage: it is held at 104 and logged,
// and the run goes on with its cash and floors; no reset at start.
TEST_F(FactoryMgrTest, DamagedWorldKeyPastTheLastWorldIsHeldThereAndWipesNothing) {
    // The first value is just past the range, the second is the largest int, which must be held at
    // 104 as well.
    for (const int stored : {105, 2147483647}) {
        LocalSave::DeleteAll();
        LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, stored);
        LocalSave::SetString("Gold", "5000");
        LocalSave::SetInt("FLOOR_LEVEL_1_1", 12);
        // Used in place of Boot so that each round starts from the keys just written and not from
        // the state of the round before.
        Crash();
        EXPECT_TRUE(engine::Log::Contains(
            engine::LogLevel::Error,
            "CUR_WORLD_ID_KEY = " + std::to_string(stored) + " is outside 100 to 104; read as 104"));
        EXPECT_FALSE(ResetWorldMgr::Instance().IsReset);
        EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 104);
        // The corrected value is also written back to the save.
        EXPECT_EQ(LocalSave::GetInt(FactoryMgr::CUR_WORLD_ID_KEY, 0), 104);
        StartPlay();
        EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 0);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5000);
        EXPECT_EQ(Floor(1).Level(), 12);
    }
}

TEST_F(FactoryMgrTest, World104ResetsOnceEveryFactoryHasItsLastFloor) {
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 104);
    Boot();
    StartPlay();
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 0);
    // Floor 10 is the last of factory 1, so one of the two factories is still short of its last
    // floor and the check says no.
    Floor(10).UpgradeSuccess();
    EXPECT_FALSE(FactoryMgr::Instance().CheckAllComplete());
    Floor(20).UpgradeSuccess();
    // Maxing a floor with its prestige runs the check.
    FloorInfo& floor = Floor(1);
    floor.SetPrestigeLv(1);
    floor.SetLevel(24);
    // Takes floor 1 from level 24 to 25. The floors between were never opened, so the reset
    // depends on the last floors only.
    floor.UpgradeSuccess();
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Floor(10).Level(), 0);
}

TEST_F(FactoryMgrTest, OtherWorldsNeverReset) {
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 101);
    Boot();
    // Factory 3 is the whole of world 101. With everything in it open and maxed, only the world ID
    // holds the reset back.
    Factory(3).UnlockAllAndMax();
    EXPECT_FALSE(FactoryMgr::Instance().CheckAllComplete());
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 0);
}

TEST_F(FactoryMgrTest, MissingWorldRowsAreLoggedAndChangeNothing) {
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 104);
    // 104 is within the valid range, so the key is kept as it is and the lookup of its row is what
    // fails.
    LoadTable<RefWorld>("Index\tWorldID\tMapName\tStartFactory\tEndFactory", "101\t2\tBay\t3\t3\n");
    Boot();
    EXPECT_FALSE(FactoryMgr::Instance().CheckAllComplete());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "world row 104 is missing"));
    // Moves off factory 1 so that a wrongly completed entry, which would select factory 1, would
    // show.
    FactoryMgr::Instance().SetCurFactoryID(2);
    FactoryMgr::Instance().EnterResetWorld();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cannot enter the world"));
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 0);
}

TEST_F(FactoryMgrTest, MissingFactoryIsLogged) {
    Boot();
    // The caller gets null along with the log entry and has to check for it.
    EXPECT_EQ(FactoryMgr::Instance().GetFacotryInfoFromID(99), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "FactoryInfo is null: 99"));
}

// A research or CEO change moves the game-wide income at once (it prices offline income).
TEST_F(FactoryMgrTest, IncomeInputsRefreshTheTotals) {
    Boot();
    UnlockFirstFloor();
    const double before = FactoryMgr::Instance().FactorysPerSecondIncome();
    UpgradeMgr::Instance().Find(1, 1)->Upgrade(true);  // ProductPrice +25 %
    EXPECT_NEAR(FactoryMgr::Instance().FactorysPerSecondIncome(), before * 1.25, 1e-6);
    EXPECT_EQ(Floor(1).gain, 150);
    CEOMgr::Instance().GetInfo(1)->Upgrade(true);  // Profits +10 %
    // The bonuses multiply: 120 x 1.1 x 1.25 = 165. Only floor 1 is open, so the total per second
    // is that gain over 13 seconds, about 12.69.
    EXPECT_NEAR(Floor(1).gain, 120 * 1.1 * 1.25, 1e-4);
    EXPECT_NEAR(FactoryMgr::Instance().FactorysPerSecondIncome(), Floor(1).gain / 13.0, 1e-4);
}
