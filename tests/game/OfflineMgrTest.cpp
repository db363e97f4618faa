// Offline earnings: the capped absence, the 10 % pile share with boosts, the offer.
#include <cmath>

#include "game/EconomyTestFixture.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/save/LocalSave.h"

// Sends the game away for a chosen number of seconds and checks what the return pays. Play starts
// a game with income in two factories, Restart or Crash brings it back with the clock moved, and
// the next StartPlay settles the absence: a share into the factory piles and, after a long enough
// absence, an offer. Listeners, hooks and checks of the loaded state therefore go between the
// return and StartPlay. The last step compares piles, offer and balances with values worked out
// from the income. Some tests skip the restart and call the offer or the boost count directly.
class OfflineMgrTest : public EconomyTest {
protected:
    // A game with floor 1 and floor 11 running, left once already.
    void Play() {
        Boot();
        StartPlay();
        // A failed ASSERT here leaves only Play, not the test that called it, so later failures in
        // that test may stem from this line.
        ASSERT_TRUE(Floor(1).TryUnlock(false, false));
        // Floor 11 belongs to factory 2, which gives the second pile an income of its own.
        Floor(11).UpgradeSuccess();
    }
    static double Income(int factory) { return Factory(factory).FloorsPerSecondIncome(); }
    // The pile share: 10 % (a float in the model) of the income over the time away.
    static double Share(double income, double seconds) {
        // The float 0.1f is widened as it is, because the piles are compared exactly and a double
        // 0.1 could round differently on a large income. An income of 4 over 300 s gives 120.
        return std::nearbyint(seconds * income * static_cast<double>(0.1f));
    }
};

TEST_F(OfflineMgrTest, FirstStartPaysNothing) {
    Boot();
    // Registered before StartPlay, which sends the message; a first start still reports, with a
    // time of 0.
    Listen<SendType::OfflineTimeGain>();
    StartPlay();
    ASSERT_EQ(Heard<SendType::OfflineTimeGain>().size(), 1u);
    EXPECT_EQ(std::get<0>(Heard<SendType::OfflineTimeGain>()[0]), 0);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), clock().UtcSeconds());
}

TEST_F(OfflineMgrTest, TwoHoursAwayCountAsThreeHundredSeconds) {
    Play();
    const double income1 = Income(1), income11 = Income(2);
    int opened = 0;
    Restart(7200);
    // Set after the restart and before StartPlay, which calls it.
    EconomyLinks::Instance().openOfflineWindow = [&] { ++opened; };
    StartPlay();
    EXPECT_EQ(Factory(1).Coin(), Share(income1, 300));
    EXPECT_EQ(Factory(2).Coin(), Share(income11, 300));
    const OfflineOffer& offer = OfflineMgr::Instance().Offer();
    EXPECT_TRUE(offer.Available());
    EXPECT_EQ(offer.offTime, 300);
    // The offer is the full income of the factories over the capped time, not the tenth that goes
    // to the piles.
    EXPECT_DOUBLE_EQ(offer.reward, 300 * FactoryMgr::Instance().FactorysPerSecondIncome());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "OffTime :300"));
}

TEST_F(OfflineMgrTest, TwoHundredSecondsPayThePilesAndOpenNoWindow) {
    Play();
    const double income = Income(1);
    Restart(200);
    StartPlay();
    EXPECT_EQ(Factory(1).Coin(), Share(income, 200));
    // The piles are paid for 200 s but the offer is not made, while 300 s is enough for one.
    EXPECT_FALSE(OfflineMgr::Instance().Offer().Available());
}

// x2 with 100 s left and x5 with 250 s left, 300 s away: 100 s at x7, then 200 s at x5.
TEST_F(OfflineMgrTest, BoostsLeftAtTheLastSaveRaiseTheShare) {
    Play();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 100);
    BoostMgr::Instance().AddTime(BoostType::Boost_x5, 250);
    const double income = Income(1);
    Restart(300);
    EXPECT_NEAR(OfflineMgr::Instance().CountBoostReward(income, 300), income * 1700, 1e-6);
    StartPlay();
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);  // both ran out while the game was closed
    EXPECT_EQ(Factory(1).Coin(), std::nearbyint(income * 1700 * 0.1));
}

TEST_F(OfflineMgrTest, SingleBoostExample) {
    Play();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 100);
    // The count works from the boost time left at the last save, so the new boost has to be saved
    // first.
    Send::SendMsg<SendType::SaveGame>();
    // 100 s at x2 and 200 s at x1 make 400 s of income, 4000 in all; the 60 s below lie wholly
    // inside the boost and give 1200.
    EXPECT_NEAR(OfflineMgr::Instance().CountBoostReward(10, 300), 10 * (2 * 100 + 200), 1e-9);
    EXPECT_NEAR(OfflineMgr::Instance().CountBoostReward(10, 60), 10 * 2 * 60, 1e-9);
}

TEST_F(OfflineMgrTest, ABoostStillRunningOnReturnMultipliesThePileToo) {
    Play();
    BoostMgr::Instance().AddTime(BoostType::Boost_x10, 1000);
    const double income = Income(1);
    Restart(300);
    StartPlay();
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 10);
    // The boost counts twice: x10 on the seconds away, and x10 again on the pile because 700 s of
    // it are still left.
    EXPECT_EQ(Factory(1).Coin(), std::nearbyint(income * 10 * 300 * 0.1 * 10));
}

TEST_F(OfflineMgrTest, ClockMovedBackPaysNothingAndForwardIsCapped) {
    Play();
    Restart(-5000);
    Listen<SendType::OfflineTimeGain>();
    StartPlay();
    // The message carries the raw negative time; it is the payments that treat it as nothing.
    EXPECT_LT(std::get<0>(Heard<SendType::OfflineTimeGain>().at(0)), 0);
    EXPECT_EQ(Factory(1).Coin(), 0);
    EXPECT_EQ(Factory(2).Coin(), 0);
    EXPECT_FALSE(OfflineMgr::Instance().Offer().Available());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), clock().UtcSeconds());  // measured from the new time on
    const double income = Income(1);
    Restart(10LL * 365 * 86400);
    StartPlay();
    EXPECT_EQ(Factory(1).Coin(), Share(income, 300));
    EXPECT_EQ(OfflineMgr::Instance().Offer().offTime, 300);
}

TEST_F(OfflineMgrTest, AStoredLeaveTimeThatIsNotANumberPaysNothing) {
    Play();
    OfflineMgr::Instance().OnPause(true);
    // Written after the pause so that this text is what the next boot reads.
    LocalSave::SetString("OfflineDate", "yesterday");
    Crash(3000);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "OfflineDate is not a number"));
    StartPlay();
    EXPECT_EQ(Factory(1).Coin(), 0);
    EXPECT_FALSE(OfflineMgr::Instance().Offer().Available());
    // StartPlay replaces the bad text with the present time, so the next absence is measured
    // normally.
    EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), std::to_string(clock().UtcSeconds()));
}

TEST_F(OfflineMgrTest, OfferPaysOnceTwiceOrThreeTimesAndOnlyOnce) {
    struct Case {
        const char* how;
        int mul;
    } cases[] = {{"once", 1}, {"video", 2}, {"diamond", 3}};
    for (const auto& c : cases) {
        OfflineOffer offer;
        offer.diamondCost = 10;
        SetGold(0);
        CurrencyMgr::Instance().SetDiamond(10);
        // 300 s at 4 a second is a reward of 1200, so the three ways pay 1200, 2400 and 3600.
        offer.Open(300, 4);
        ActionResult taken;
        if (c.mul == 1)
            taken = offer.CollectOnce();
        else if (c.mul == 2)
            taken = offer.CollectVideo();
        else
            taken = offer.CollectDiamond();
        EXPECT_TRUE(taken.IsDone()) << c.how;
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1200 * c.mul) << c.how;
        // The same absence is never paid twice.
        EXPECT_EQ(offer.CollectOnce().reasonKey, "Nothing to collect") << c.how;
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1200 * c.mul) << c.how;
    }
    // Each round sets the diamonds back to 10, so this checks the last one, which spent them on
    // the triple reward.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
}

TEST_F(OfflineMgrTest, DiamondCollectionNeedsTheDiamonds) {
    OfflineOffer offer;
    offer.Open(300, 4);
    CurrencyMgr::Instance().SetDiamond(3);
    const ActionResult refused = offer.CollectDiamond();
    EXPECT_TRUE(refused.IsRefused());
    EXPECT_EQ(refused.reasonKey, "Not much diamonds");
    EXPECT_EQ(refused.cost, offer.diamondCost);
    EXPECT_EQ(refused.currency, CurrencyType::Diamond);
    // A refusal takes nothing and leaves the offer open, so it can still be collected another way.
    EXPECT_TRUE(offer.Available());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 3);
}

TEST_F(OfflineMgrTest, CEOSkillsLengthenTheCapAndRaiseTheShare) {
    Play();
    CEOMgr::Instance().GetInfo(2)->SetLv(1);  // AwayTime +10 min
    CEOMgr::Instance().GetInfo(3)->SetLv(1);  // AwayProfit +50 %
    Restart(7200);
    const double income = Income(1);  // CEO 2 also raises profits by 10 %
    // The skill raises the share by half of itself, 0.1 * 1.5, rather than adding 50 points.
    EXPECT_FLOAT_EQ(OfflineMgr::Instance().GetOffTimeRewardMul(), 0.15f);
    StartPlay();
    // The cap grows from 300 s by 600 s, and the 7200 s away are cut to that.
    EXPECT_EQ(OfflineMgr::Instance().Offer().offTime, 900);
    // The tolerance of 1 covers the rounding of the pile to a whole number.
    EXPECT_NEAR(Factory(1).Coin(), income * 900 * 0.15, 1.0);
}
