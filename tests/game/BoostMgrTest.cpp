// Boost items: wall-clock timers, the total multiplier, stocks, the flying reward pacing.
#include "game/EconomyTestFixture.h"
#include "game/economy/BoostMgr.h"
#include "game/save/LocalSave.h"

// Drives BoostMgr through a booted game on a controlled clock and checks the multiplier, the saved
// values and the messages that follow. AddTime, Use and AddBoost start or lengthen a timer, and
// the running timers together give GetTotalMul. Listen has to come before the action under test,
// because Heard counts from that point. Run moves time in a running game, while Restart moves it
// across a shutdown.
class BoostMgrTest : public EconomyTest {
protected:
    static BoostTimer& Timer(BoostType type) { return *BoostMgr::Instance().GetTimer(type); }
};

TEST_F(BoostMgrTest, NoBoostMeansTimesOne) {
    // Listening starts before Boot so that the message sent during start-up is caught.
    Listen<SendType::TotalBoostMulChange>();
    Boot();
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
    EXPECT_EQ(BoostMgr::Instance().GetBoostMulDes(), "");
    EXPECT_EQ(BoostMgr::Instance().TimerList().size(), 9u);
    EXPECT_EQ(Timer(BoostType::Boost_x4).multiple, 1);             // no row of that kind
    EXPECT_EQ(Heard<SendType::TotalBoostMulChange>().size(), 1u);  // 0 -> 1 at start-up
}

TEST_F(BoostMgrTest, RunningBoostsAddUpAndDropWhenOneEnds) {
    Boot();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 100);
    BoostMgr::Instance().AddTime(BoostType::Boost_x10, 600);
    // The multipliers are added, not multiplied: 2 + 10 gives 12, not 20.
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 12);
    EXPECT_EQ(BoostMgr::Instance().GetBoostMulDes(), "x12");
    Listen<SendType::TotalBoostMulChange>();
    // 101 seconds pass the 100-second end of x2 while x10 still has 499 to go.
    Run(101, 0.5f);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 10);
    EXPECT_EQ(Heard<SendType::TotalBoostMulChange>().size(), 1u);
}

TEST_F(BoostMgrTest, TimeAddsToTheEndOfARunningBoost) {
    Boot();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 100);
    BoostMgr::Instance().GetInfo(1)->SetBoostBackpack(1);
    ASSERT_TRUE(BoostMgr::Instance().GetInfo(1)->Use(1));  // a 600-second x2 item
    // 100 seconds already running plus the item's 600 make 700. The end is kept as an absolute UTC
    // second, which is also the form saved below.
    EXPECT_EQ(Timer(BoostType::Boost_x2).TotalTime() - clock().UtcSeconds(), 700);
    EXPECT_EQ(BoostMgr::Instance().GetInfo(1)->BoostBackpack(), 0);
    EXPECT_EQ(LocalSave::GetInt("BoostBackpack_1", -1), 0);
    EXPECT_EQ(LocalSave::GetString("BoostTotalTime_Boost_x2", ""),
              std::to_string(clock().UtcSeconds() + 700));
}

TEST_F(BoostMgrTest, TimersKeepRunningWhileTheGameIsClosed) {
    Boot();
    BoostMgr::Instance().AddTime(BoostType::Boost_x5, 600);
    Restart(300);
    EXPECT_TRUE(Timer(BoostType::Boost_x5).inUse);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 5);
    EXPECT_EQ(Timer(BoostType::Boost_x5).OffestTime, 300);
    // 300 seconds were left and 400 pass, so the boost ends during the second shutdown.
    Restart(400);
    EXPECT_FALSE(Timer(BoostType::Boost_x5).inUse);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
}

TEST_F(BoostMgrTest, UsingMoreThanTheStockChangesNothing) {
    Boot();
    EXPECT_FALSE(BoostMgr::Instance().GetInfo(2)->Use(1));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Not much boost_2"));
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
    BoostMgr::Instance().AddBoost(2, true, true);  // bought in the shop: used at once
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 5);
    EXPECT_EQ(BoostMgr::Instance().GetInfo(2)->BoostBackpack(), 0);
}

TEST_F(BoostMgrTest, FlyingRewardIsAskedForOnceAMinuteUntilItIsHidden) {
    Boot();
    Listen<SendType::ShowFlyReward>();
    Run(59.5, 0.5f);
    EXPECT_TRUE(Heard<SendType::ShowFlyReward>().empty());
    Run(0.5, 0.5f);
    EXPECT_EQ(Heard<SendType::ShowFlyReward>().size(), 1u);
    // No request comes in these two minutes, since the reward already asked for has not been
    // hidden yet.
    Run(120, 0.5f);
    EXPECT_EQ(Heard<SendType::ShowFlyReward>().size(), 1u);
    Send::SendMsg<SendType::HideFlyReward>();
    Run(60, 0.5f);
    EXPECT_EQ(Heard<SendType::ShowFlyReward>().size(), 2u);
}

TEST_F(BoostMgrTest, UseTimeListsTheBoostLeftAtTheLastSaveShortestFirst) {
    Boot();
    // The longer boost is added first, so the expected order cannot come from the order of adding.
    BoostMgr::Instance().AddTime(BoostType::Boost_x5, 250);
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 100);
    Send::SendMsg<SendType::SaveGame>();
    const auto entries = BoostMgr::Instance().GetUseTimeDic();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<float, int64_t>{2.0f, 100}));
    EXPECT_EQ(entries[1], (std::pair<float, int64_t>{5.0f, 250}));
}
