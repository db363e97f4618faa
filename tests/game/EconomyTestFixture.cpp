/*
 * Builds a small, predictable economy for each test and drives it through play, closing and
 * crashing. SetUp fills the static tables, and Boot then starts the managers that read them, so a
 * test that swaps a table does so before Boot. Restart and Crash both end in Relaunch, which
 * repeats the table load and the boot on a clock moved forward; they differ only in what is saved
 * first. Game time and wall time move together in Run, whereas a relaunch moves only the wall
 * clock.
 */
#include "game/EconomyTestFixture.h"

#include "engine/core/Analytics.h"
#include "engine/core/Time.h"
#include "game/core/HeadlessGame.h"
#include "game/core/Send.h"
#include "game/data/RefBoost.h"
#include "game/data/RefCEO.h"
#include "game/data/RefCEOSkill.h"
#include "game/data/RefFloor.h"
#include "game/data/RefMap.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/save/SaveMgr.h"

namespace {
// The columns must stay in the order in which FloorRows writes its values.
const char* const kFloorFields =
    "FloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel";
}

void EconomyTest::SetUp() {
    FreshProcess::SetUp();
    engine::Analytics::Clear();
    EconomyMath::ResetReports();
    LoadFakeTables();
}

// Makes ten rows per factory, numbered without gaps across factories: factory 2, floor 3 gets id
// (2 - 1) * 10 + 3 = 13.
std::string EconomyTest::FloorRows(int firstFactory, int lastFactory, int grindRate) {
    std::string rows;
    for (int f = firstFactory; f <= lastFactory; ++f)
        for (int n = 1; n <= 10; ++n) {
            const int id = (f - 1) * 10 + n;
            // Only id 2 has a countdown; tests of the waiting state rely on it.
            const int minutes = id == 2 ? 10 : 0;
            rows += std::to_string(id) + "\t" + std::to_string(f) + "\t" + std::to_string(grindRate) + "\t" +
                    std::to_string(minutes) + "\tCrane\t" + std::to_string(id) + "\tContainer\t" +
                    std::to_string(n) + "\n";
        }
    return rows;
}

void EconomyTest::LoadFloors(const std::string& rows) {
    LoadTable<RefFloor>(kFloorFields, rows);
}

void EconomyTest::LoadFakeTables() {
    LoadFloors(FloorRows(1, 3));
    LoadTable<RefWorld>("Index\tWorldID\tMapName\tStartFactory\tEndFactory",
                        "100\t1\tHarbour\t1\t2\n"
                        "101\t2\tBay\t3\t3\n"
                        "104\t5\tCape\t1\t2\n");
    LoadTable<RefMap>("Index\tMapName\tShowZoo\tFactoryType",
                      "1\tDock A\tfalse\tCrane\n2\tDock B\tfalse\tCrane\n3\tDock C\tfalse\tCrane\n");
    LoadTable<RefCEOSkill>("Index\tCEOSkillType\tDesc\tAdd",
                           "1\tProfits\tProfit {0}%\t0.1\n"
                           "2\tProfits\tProfit {0}%\t0.1\n"
                           "3\tAwayTime\tAway {0} min\t10\n"
                           "4\tAwayProfit\tAway profit {0}%\t0.5\n");
    // Skills holds row numbers of the skill table above, so CEO 1 adds 0.1 to profits and CEO 2
    // has two skills.
    LoadTable<RefCEO>("Index\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName",
                      "1\tAda\t1\t10\t10\tceo1\tdesc\t1\tb1\n"
                      "2\tBo\t2,3\t30\t10\tceo2\tdesc\t2\tb2\n"
                      "3\tCy\t4\t60\t20\tceo3\tdesc\t3\tb3\n");
    LoadTable<RefBoost>("Index\tBoostType\tMultiple\tTime\tIconStr",
                        "1\tBoost_x2\t2\t600\tb2\n"
                        "2\tBoost_x5\t5\t600\tb5\n"
                        "3\tBoost_x10\t10\t600\tb10\n");
    // Profit counts per level: row 1 at level 2 gives 2 x 0.25, the +50 % of the restart test.
    LoadTable<RefUpgrade>(
        "Index\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate",
        "1\t100\tCommon\tPrice\ti\td\t100\t0.25\tProductPrice\t10\t1\n"
        "2\t100\tCommon\tBoost\ti\td\t100\t1\tBoostTime\t5\t1\n"
        "3\t0\tEpic\tCollect\ti\td\t5\t1\tDoubleIncomeTime\t5\t2\n"
        "4\t101\tCommon\tRevenue\ti\td\t100\t0.5\tRevenue\t5\t1\n");
}

// A failed assertion here leaves only Boot, not the calling test, which goes on with the failure
// recorded.
void EconomyTest::Boot() {
    ASSERT_TRUE(HeadlessGame::InitEconomy());
}

void EconomyTest::StartPlay() {
    OfflineMgr::Instance().OnPause(false);
    ResetWorldMgr::Instance().StartBattle();
}

// The subscriptions go first because their recorders point into the lists that m_heard owns. The
// clock moves before Boot so that the managers start at the later time. A test must call Listen
// again after this.
void EconomyTest::Relaunch(double awaySeconds) {
    m_listening.Clear();
    HeadlessGame::RestartProcess();
    m_heard.clear();
    clock().AdvanceSeconds(awaySeconds);
    LoadFakeTables();
    Boot();
}

// The pause comes before the save so that its leave stamp is in place when the records are
// written. With saveOnLeave false the pause still happens, unlike in Crash.
void EconomyTest::Restart(double awaySeconds, bool saveOnLeave) {
    OfflineMgr::Instance().OnPause(true);
    if (saveOnLeave) {
        // The game's own focus-loss save: the SaveGame handlers, then the records.
        Send::SendMsg<SendType::SaveGame>();
        SaveMgr::Instance()->OnApplicationFocus(false);
    }
    Relaunch(awaySeconds);
}

void EconomyTest::Crash(double awaySeconds) {
    Relaunch(awaySeconds);
}

void EconomyTest::Run(double seconds, float step) {
    // Rounds to the nearest frame: 1 / 0.1f is just under 10 and would be cut to 9 without the
    // 0.5.
    const long frames = static_cast<long>(seconds / step + 0.5);
    for (long i = 0; i < frames; ++i) {
        // Both clocks move before the managers update, so a countdown ending in this frame is seen
        // in it.
        engine::Time::Advance(step);
        clock().AdvanceSeconds(step);
        FactoryMgr::Instance().Update();
        BoostMgr::Instance().Update();
    }
}

// Finds the factory through the floor table, so the id must have a row there and Boot must have
// run.
FloorInfo& EconomyTest::Floor(int floorId) {
    const RefFloor* row = RefFloor::cacheMap.Find(floorId);
    return *FactoryMgr::Instance().FindFactory(row->Factory)->GetFloorInfoFromID(floorId);
}

FactoryInfo& EconomyTest::Factory(int factoryId) {
    return *FactoryMgr::Instance().FindFactory(factoryId);
}

void EconomyTest::SetGold(double gold) {
    CurrencyMgr::Instance().SetGold(gold);
}
