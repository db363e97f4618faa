// Cash and diamonds: rounding, storage, messages.
#include <cmath>
#include <limits>

#include "game/EconomyTestFixture.h"
#include "game/data/RefEnums.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/LocalSave.h"

class CurrencyMgrTest : public EconomyTest {};

TEST_F(CurrencyMgrTest, FreshInstallLoadsZeroAndSendsNothing) {
    Listen<SendType::GoldChange>();
    Listen<SendType::DiamondChange>();
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_TRUE(Heard<SendType::GoldChange>().empty());
    EXPECT_TRUE(Heard<SendType::DiamondChange>().empty());
}

TEST_F(CurrencyMgrTest, AddCoinRoundsAndReportsTheUnroundedDelta) {
    Listen<SendType::GoldChange>();
    Listen<SendType::MissionValueAdd>();
    CurrencyMgr::Instance().AddCoin(2.5);
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "2");
    ASSERT_EQ(Heard<SendType::GoldChange>().size(), 1u);
    EXPECT_EQ(std::get<0>(Heard<SendType::GoldChange>()[0]), 2.5);
    EXPECT_EQ(std::get<1>(Heard<SendType::GoldChange>()[0]), 2);
    const auto& mission = Heard<SendType::MissionValueAdd>().at(0);
    EXPECT_EQ(std::get<0>(mission), MissionType::Earn);
    EXPECT_EQ(std::get<1>(mission), 2.5);
    EXPECT_EQ(std::get<2>(mission), 0);
}

TEST_F(CurrencyMgrTest, SpendingIsReportedAsAbsoluteAndNegativeEarningAsNegative) {
    Listen<SendType::MissionValueAdd>();
    CurrencyMgr::Instance().MinusCoin(-7);
    CurrencyMgr::Instance().AddCoin(-3);
    const auto& heard = Heard<SendType::MissionValueAdd>();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(std::get<0>(heard[0]), MissionType::Spend);
    EXPECT_EQ(std::get<1>(heard[0]), 7);
    EXPECT_EQ(std::get<0>(heard[1]), MissionType::Earn);
    EXPECT_EQ(std::get<1>(heard[1]), -3);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 4);
}

// Every balance rounds halves to even: cash, diamonds and the factory piles.
TEST_F(CurrencyMgrTest, EveryBalanceRoundsHalvesToEven) {
    Boot();
    struct Case {
        double value, rounded;
    } cases[] = {{2.5, 2},   {3.5, 4}, {-2.5, -2}, {0.5, 0},          {1.5, 2},
                 {-3.5, -4}, {7.4, 7}, {7.6, 8},   {1e20 + 0.5, 1e20}};
    for (const auto& c : cases) {
        CurrencyMgr::Instance().SetGold(c.value);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.rounded) << "gold " << c.value;
        CurrencyMgr::Instance().SetDiamond(c.value);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.rounded) << "diamond " << c.value;
        Factory(1).SetCoin(c.value);
        EXPECT_EQ(Factory(1).Coin(), c.rounded) << "pile " << c.value;
    }
}

TEST_F(CurrencyMgrTest, LargeBalancesAreStoredWithoutExponentAndReload) {
    CurrencyMgr::Instance().SetGold(1e20);
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "100000000000000000000");
    CurrencyMgr::Instance().SetGold(0);
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    LocalSave::SetString(CurrencyMgr::GOLD, "100000000000000000000");
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e20);
}

TEST_F(CurrencyMgrTest, UnreadableStoredTextLoadsAsZero) {
    for (const char* text : {"abc", "", "1e999", "nan", "12abc"}) {
        LocalSave::SetString(CurrencyMgr::GOLD, text);
        LocalSave::SetString(CurrencyMgr::DIAMOND_KEY, text);
        CurrencyMgr::Instance().Init();
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0) << text;
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0) << text;
    }
}

// An amount past the range of a double never reaches the store or the bus as inf or NaN.
TEST_F(CurrencyMgrTest, OutOfRangeAmountsStayFinite) {
    Listen<SendType::GoldChange>();
    const double inf = std::numeric_limits<double>::infinity();
    CurrencyMgr::Instance().AddCoin(inf);
    EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
    CurrencyMgr::Instance().AddCoin(std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
    CurrencyMgr::Instance().SetDiamond(std::nan(""));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    for (const auto& args : Heard<SendType::GoldChange>()) {
        EXPECT_TRUE(std::isfinite(std::get<0>(args)));
        EXPECT_TRUE(std::isfinite(std::get<1>(args)));
    }
    EXPECT_NE(LocalSave::GetString(CurrencyMgr::GOLD, ""), "0");
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, "").find_first_not_of("0123456789"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "amount out of range"));
}
