// Research: copies per factory, bonuses, prices, texts, reset.
#include "game/EconomyTestFixture.h"
#include "game/data/RefUpgrade.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/save/LocalSave.h"

// Drives research through UpgradeMgr, where Find takes a row and a factory and returns the entry
// that holds the level. SetLv puts a level in place without payment, while Upgrade goes through
// the price, the balance and the maximum. Row 1 is common research paid in gold and row 3 epic
// research paid in diamonds. Each test calls Boot before it touches a manager.
class UpgradeMgrTest : public EconomyTest {};

TEST_F(UpgradeMgrTest, PriceExamples) {
    Boot();
    UpgradeInfo* price = UpgradeMgr::Instance().Find(1, 1);  // BaseCost 100, GrindRate 1
    ASSERT_NE(price, nullptr);
    struct Case {
        int factory, level;
        double cost;
    } cases[] = {{1, 0, 186}, {1, 1, 1720}, {2, 0, 186e10}, {2, 1, 1720e10}};
    for (const auto& c : cases) {
        UpgradeInfo* info = UpgradeMgr::Instance().Find(1, c.factory);
        info->SetLv(c.level);
        // Costs run from 186 to about 1.7e13, so the ratio is compared, which gives the same
        // relative tolerance at each size. GetCost prices the step up from the current level, and
        // factory 2 pays 1e10 times what factory 1 pays.
        EXPECT_NEAR(info->GetCost() / c.cost, 1.0, 1e-6) << "factory " << c.factory << " level " << c.level;
    }
    UpgradeInfo* epic = UpgradeMgr::Instance().Find(3, 2);  // BaseCost 5 + GrindRate 2 per level
    epic->SetLv(3);
    // 5 + 2 * 3 = 11.
    EXPECT_EQ(epic->GetCost(), 11);
}

TEST_F(UpgradeMgrTest, CommonResearchIsPerFactoryAndEpicResearchIsGlobal) {
    Boot();
    auto& upgrades = UpgradeMgr::Instance();
    upgrades.Find(1, 2)->SetLv(2);
    upgrades.Find(3, 0)->SetLv(3);
    // Two levels at 0.25 each, for factory 2 alone; factory 1 stays at 0. The epic level is set
    // under factory 0 and yet counts for factories 1 and 3.
    EXPECT_FLOAT_EQ(upgrades.GetProfit(ProfitType::ProductPrice, 2), 0.5f);
    EXPECT_EQ(upgrades.GetProfit(ProfitType::ProductPrice, 1), 0);
    EXPECT_FLOAT_EQ(upgrades.GetProfit(ProfitType::DoubleIncomeTime, 1), 3);
    EXPECT_FLOAT_EQ(upgrades.GetProfit(ProfitType::DoubleIncomeTime, 3), 3);
    // The key is made of row and factory. The fallback 0 differs from both expected levels, so a
    // missing entry would fail.
    EXPECT_EQ(LocalSave::GetInt("1_2_UpgradeLv", 0), 2);
    EXPECT_EQ(LocalSave::GetInt("3_0_UpgradeLv", 0), 3);
}

TEST_F(UpgradeMgrTest, LaterWorldRowsAreListedButLocked) {
    Boot();
    std::vector<int> rows;
    for (UpgradeInfo* info : UpgradeMgr::Instance().GetTypeList(UpgradeType::Common)) {
        rows.push_back(info->GetRefUpgrade().Index);
        EXPECT_EQ(info->FactoryID(), 1);
    }
    // One entry per common row, not one per factory. Row 3 is absent because it is epic; row 4 is
    // listed although it is still locked.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(UpgradeMgr::Instance().Find(1, 1)->IsUnLock());
    EXPECT_FALSE(UpgradeMgr::Instance().Find(4, 1)->IsUnLock());
    EXPECT_TRUE(UpgradeMgr::Instance().Find(3, 0)->IsUnLock());
    EXPECT_EQ(UpgradeMgr::Instance().GetTypeList(UpgradeType::Epic).size(), 1u);
}

TEST_F(UpgradeMgrTest, BuyingPaysInTheRightCurrencyAndAnnounces) {
    Boot();
    // Must listen before the first purchase, or the count of messages below would miss it.
    Listen<SendType::ResearchRefresh>();
    UpgradeInfo* common = UpgradeMgr::Instance().Find(1, 1);
    UpgradeInfo* epic = UpgradeMgr::Instance().Find(3, 0);
    EXPECT_FALSE(common->CanUpgrade());
    EXPECT_TRUE(common->CanFreeUpgradeCount());  // unaffordable: a free level for a video
    SetGold(200);
    CurrencyMgr::Instance().SetDiamond(6);
    ASSERT_TRUE(common->CanUpgrade());
    common->Upgrade(false);
    // 200 less the 186 of the first level leaves 14; on the epic side 6 less 5 leaves 1.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 14);
    ASSERT_TRUE(epic->CanUpgrade());
    epic->Upgrade(false);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1);
    EXPECT_EQ(Heard<SendType::ResearchRefresh>().size(), 2u);
    common->SetLv(10);
    EXPECT_TRUE(common->IsMax());
    EXPECT_FALSE(common->CanUpgrade());
    // No level past Max, not even a free one after a rewarded video.
    SetGold(1e30);
    EXPECT_EQ(common->Upgrade(true).reasonKey, "Max");
    EXPECT_EQ(common->Upgrade(false).reasonKey, "Max");
    EXPECT_EQ(common->Lv(), 10);
    EXPECT_EQ(Heard<SendType::ResearchRefresh>().size(), 2u);
}

TEST_F(UpgradeMgrTest, AShortBalanceRefusesWithThePriceInTheRightCurrency) {
    Boot();
    // Both balances are one short: 185 against 186 and 4 against 5. A refusal leaves them
    // untouched and hands back the price and its currency.
    SetGold(185);
    CurrencyMgr::Instance().SetDiamond(4);
    const ActionResult common = UpgradeMgr::Instance().Find(1, 1)->Upgrade(false);
    EXPECT_EQ(common.reasonKey, "Not much cash");
    EXPECT_NEAR(common.cost / 186, 1.0, 1e-6);
    EXPECT_EQ(common.currency, CurrencyType::Cash);
    const ActionResult epic = UpgradeMgr::Instance().Find(3, 0)->Upgrade(false);
    EXPECT_EQ(epic.reasonKey, "Not much diamonds");
    EXPECT_EQ(epic.cost, 5);
    EXPECT_EQ(epic.currency, CurrencyType::Diamond);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 185);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 4);
    EXPECT_TRUE(UpgradeMgr::Instance().Find(1, 1)->Upgrade(true).IsDone());  // a free level needs no cash
    EXPECT_EQ(UpgradeMgr::Instance().Find(1, 1)->Lv(), 1);
}

TEST_F(UpgradeMgrTest, ProfitTexts) {
    Boot();
    UpgradeInfo* price = UpgradeMgr::Instance().Find(1, 1);
    EXPECT_EQ(price->GetProfitStr(0), "+0%");
    price->SetLv(2);
    EXPECT_EQ(price->GetProfitStr(0), "+50%");
    // Argument 0 gives the total at the current level, 2 * 25%. Argument 1 gives the gain of a
    // single level, not the 75% that would follow it.
    EXPECT_EQ(price->GetProfitStr(1), "+25%");
    EXPECT_EQ(UpgradeMgr::Instance().Find(2, 1)->GetProfitStr(2), "+2 min");
}

TEST_F(UpgradeMgrTest, ResetClearsCommonAndEpicLevels) {
    Boot();
    // Factory 2 is used so that the reset is seen to reach beyond the first factory.
    UpgradeMgr::Instance().Find(1, 2)->SetLv(4);
    UpgradeMgr::Instance().Find(3, 0)->SetLv(2);
    UpgradeMgr::Instance().Reset();
    EXPECT_EQ(UpgradeMgr::Instance().Find(1, 2)->Lv(), 0);
    EXPECT_EQ(UpgradeMgr::Instance().Find(3, 0)->Lv(), 0);
    // The fallback is -1, so reading 0 proves that the reset wrote a zero and did not just drop
    // the key.
    EXPECT_EQ(LocalSave::GetInt("3_0_UpgradeLv", -1), 0);
}
