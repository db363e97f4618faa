// CEOs: hiring, levelling, skill additions, reset.
#include <map>

#include "engine/core/Random.h"
#include "game/EconomyTestFixture.h"
#include "game/data/RefCEO.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/save/LocalSave.h"

// Checks hiring and levelling through CEOMgr and CEOInfo, paid from the diamonds in CurrencyMgr.
// Level 0 means not hired, the hire count sets the next hiring price, and the levels feed the
// additions that raise a floor's gain. A refused hire hands back a reason key and leaves balance
// and count alone, so the tests look at both the result and the state behind it.
class CEOMgrTest : public EconomyTest {};

TEST_F(CEOMgrTest, FirstHireIsFreeAndAlwaysTheFirstCEO) {
    Boot();
    auto& ceos = CEOMgr::Instance();
    EXPECT_EQ(ceos.GetHireCost(0), 0);
    EXPECT_TRUE(ceos.CanHire(0));
    const HireResult hire = ceos.RandomHire(false);
    ASSERT_TRUE(hire.IsDone());
    CEOInfo* first = hire.hired;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRefCEO().Index, 1);
    EXPECT_EQ(first->Lv(), 1);
    EXPECT_EQ(ceos.HireCount(), 1);
    // The price follows the number of hires made: 0, then 20, then 40.
    EXPECT_EQ(ceos.GetHireCost(0), 20);
    EXPECT_FALSE(ceos.CanHire(0));
    const HireResult poor = ceos.RandomHire(false);  // no diamonds: nothing happens
    EXPECT_EQ(poor.hired, nullptr);
    EXPECT_EQ(poor.reasonKey, "Not much diamonds");
    EXPECT_EQ(poor.cost, 20);
    EXPECT_EQ(ceos.HireCount(), 1);
    CurrencyMgr::Instance().SetDiamond(25);
    ASSERT_NE(ceos.RandomHire(false).hired, nullptr);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    EXPECT_EQ(ceos.GetHireCost(0), 40);
    EXPECT_EQ(LocalSave::GetInt("HireCEOCount", 0), 2);
}

TEST_F(CEOMgrTest, LevelsCostTheBasePlusTwoPerLevel) {
    Boot();
    CEOInfo* ceo = CEOMgr::Instance().GetInfo(1);
    // A free upgrade takes the CEO from level 0 to 1, so the priced steps start at level 1.
    ceo->Upgrade(true);
    CurrencyMgr::Instance().SetDiamond(100);
    // From level n the price is 10 + 2 x (n - 1), so levels 1 to 4 cost 10 + 12 + 14 + 16 = 52 in
    // all.
    for (double cost : {10, 12, 14, 16}) {
        EXPECT_EQ(ceo->GetCost(), cost);
        EXPECT_TRUE(ceo->Upgrade(false));
    }
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100 - 52);
    EXPECT_TRUE(ceo->IsMax());
    EXPECT_EQ(ceo->Upgrade(true).reasonKey, "Max");  // level 5 is the top, even for a free level
    EXPECT_EQ(ceo->Lv(), 5);
    EXPECT_EQ(LocalSave::GetInt("CEOLv_1", 0), 5);
}

TEST_F(CEOMgrTest, AdditionsSumOverHiredCEOs) {
    Boot();
    CEOMgr::Instance().GetInfo(1)->SetLv(2);
    CEOMgr::Instance().GetInfo(2)->SetLv(3);
    Send::SendMsg<SendType::CEOUpgrade>();
    // CEO 2 gives 30% at level 3 (see its text below), so CEO 1 adds the other 20% at level 2: 0.2
    // + 0.3 = 0.5.
    EXPECT_NEAR(CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits), 0.5f, 1e-6);
    EXPECT_NEAR(CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime), 30.0f, 1e-6);
    EXPECT_EQ(CEOMgr::Instance().GetTypeAddition(CEOSkillType::FloorTime), 0);
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    EXPECT_NEAR(Floor(1).gain, 180, 1e-3);  // 120 x 1.5
    EXPECT_EQ(CEOMgr::Instance().GetInfo(2)->GetSkillText(), "Profit +30%\nAway +30 min");
}

TEST_F(CEOMgrTest, LaterHiresFollowTheWeights) {
    Boot();
    engine::Random::Seed(11);
    std::map<int, int> chosen;
    for (int round = 0; round < 600; ++round) {
        CEOMgr::Instance().Reset();
        CEOMgr::Instance().GetInfo(1)->SetLv(1);  // the free first hire
        // With one hire counted the next costs 20, exactly the diamonds given, so each round makes
        // one paid draw.
        CEOMgr::Instance().SetHireCount(1);
        CurrencyMgr::Instance().SetDiamond(20);
        CEOInfo* second = CEOMgr::Instance().RandomHire(false).hired;
        ASSERT_NE(second, nullptr);
        ++chosen[second->GetRefCEO().Index];
    }
    EXPECT_EQ(chosen[1], 0);
    // Weights 30 and 60 among the CEOs left: about one third and two thirds.
    EXPECT_NEAR(chosen[2] / 600.0, 1.0 / 3.0, 0.08);
    // With 600 draws the standard deviation is about 0.019, so a tolerance of 0.08 leaves room for
    // over four of them.
    EXPECT_NEAR(chosen[3] / 600.0, 2.0 / 3.0, 0.08);
}

TEST_F(CEOMgrTest, HiringWithNoCEOLeftCostsNothing) {
    Boot();
    for (auto& info : CEOMgr::Instance().InfoList()) info->SetLv(1);
    CEOMgr::Instance().SetHireCount(3);
    CurrencyMgr::Instance().SetDiamond(100);
    EXPECT_FALSE(CEOMgr::Instance().HasCEOLock());
    const HireResult none = CEOMgr::Instance().RandomHire(false);
    EXPECT_EQ(none.hired, nullptr);
    EXPECT_EQ(none.reasonKey, "Every CEO is hired");
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 3);
}

TEST_F(CEOMgrTest, ResetUnhiresEveryoneAndMakesHiringFreeAgain) {
    Boot();
    CEOMgr::Instance().RandomHire(false);
    CEOMgr::Instance().GetInfo(2)->SetLv(3);
    Send::SendMsg<SendType::CEOUpgrade>();
    CEOMgr::Instance().Reset();
    for (const auto& info : CEOMgr::Instance().InfoList()) EXPECT_EQ(info->Lv(), 0);
    // No CEOUpgrade is sent after Reset, so Reset itself has to bring the sums back to zero.
    EXPECT_EQ(CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits), 0);
    EXPECT_EQ(CEOMgr::Instance().GetHireCost(0), 0);
}
