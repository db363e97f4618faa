// Everything the economy keeps comes back after the game is closed and started again.
#include "game/EconomyTestFixture.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/GradeMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"

class EconomyRestartTest : public EconomyTest {};

// Gives each manager a value unlike its fresh state, restarts ten seconds later and compares.
TEST_F(EconomyRestartTest, EveryValueSurvivesARestart) {
    Boot();
    StartPlay();
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    // Gold has to be there before the upgrade and the unlock of floor 2 below; the half shows that
    // fractions survive as well.
    SetGold(1e6 + 0.5);
    CurrencyMgr::Instance().SetDiamond(42);
    ASSERT_TRUE(Floor(1).TryUpgrade());
    // Floor 2 has a ten-minute countdown, so the ten seconds of the restart leave it in
    // WaitCutDown.
    ASSERT_EQ(Floor(2).TryUnlock(false, false).outcome, ActionOutcome::CountdownStarted);
    Floor(3).SetPrestigeLv(2);
    Floor(3).SetLevel(7);
    // Floor 4 is left untouched and must still read 6 afterwards, which shows that the count is
    // kept per floor.
    Floor(1).SetContainerCount(3);
    UpgradeMgr::Instance().Find(1, 1)->SetLv(2);
    UpgradeMgr::Instance().Find(3, 0)->SetLv(1);
    CEOMgr::Instance().RandomHire(false);
    BoostMgr::Instance().GetInfo(3)->SetBoostBackpack(4);
    // The boost must run before AddCoin below, since it doubles the 77 coins to 154; its 900
    // seconds also outlast the restart.
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 900);
    FactoryMgr::Instance().SetCurFactoryID(2);
    ResetWorldMgr::Instance().SetResetWorldLevel(3);
    GradeMgr::Instance().SetCurGrade(4);
    Factory(2).AddCoin(77);

    // Read after all spending, so the comparison is with the balance at the moment of leaving, not
    // with the amount set above.
    const double gold = CurrencyMgr::Instance().Gold();
    const int64_t stamp = Floor(2).UnlockTime();
    const int64_t boostEnd = BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->TotalTime();
    // Restart boots the managers again but does not call StartPlay, so the checks below see the
    // restored state before the offline check runs.
    Restart(10);

    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 42);
    EXPECT_EQ(Floor(1).Level(), 2);
    EXPECT_EQ(Floor(1).State, FloorState::Unlock);
    EXPECT_EQ(Floor(1).ContainerCount(), 3);
    EXPECT_EQ(Floor(2).State, FloorState::WaitCutDown);
    EXPECT_EQ(Floor(2).UnlockTime(), stamp);
    EXPECT_EQ(Floor(3).PrestigeLv(), 2);
    EXPECT_EQ(Floor(3).Level(), 7);
    EXPECT_EQ(Floor(4).ContainerCount(), 6);
    EXPECT_EQ(UpgradeMgr::Instance().Find(1, 1)->Lv(), 2);
    EXPECT_EQ(UpgradeMgr::Instance().Find(3, 0)->Lv(), 1);
    EXPECT_EQ(CEOMgr::Instance().GetInfo(1)->Lv(), 1);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);
    EXPECT_EQ(BoostMgr::Instance().GetInfo(3)->BoostBackpack(), 4);
    EXPECT_EQ(BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->TotalTime(), boostEnd);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 2);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    EXPECT_TRUE(FactoryMgr::Instance().ShowNextWorld());
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 3);
    EXPECT_EQ(GradeMgr::Instance().CurGrade(), 4);
    EXPECT_EQ(Factory(2).Coin(), 154);  // 77 x the running x2 boost
    // The stamp is written on leaving, and the clock then moves on by the ten seconds away.
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), clock().UtcSeconds() - 10);
    // Derived values are recomputed from what was restored.
    EXPECT_NEAR(Floor(1).gain, 204 * 1.1 * 1.5, 1e-3);  // level 2, CEO +10 %, ProductPrice +50 %
    EXPECT_GT(FactoryMgr::Instance().FactorysPerSecondIncome(), 0);
}
