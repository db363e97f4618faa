// Cash and diamonds: rounding, storage, messages.
#include <cmath>
#include <functional>
#include <limits>

#include "game/EconomyTestFixture.h"
#include "game/data/RefEnums.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/save/LocalSave.h"

// Listen subscribes to one message type and Heard returns what was recorded for it, one tuple of
// arguments per message. A test therefore has to call Listen before the action whose messages it
// checks.
class CurrencyMgrTest : public EconomyTest {};

// Listening starts before Init, so a change message sent while the balances load would be caught.
TEST_F(CurrencyMgrTest, FreshInstallLoadsZeroAndSendsNothing) {
    Listen<SendType::GoldChange>();
    Listen<SendType::DiamondChange>();
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_TRUE(Heard<SendType::GoldChange>().empty());
    EXPECT_TRUE(Heard<SendType::DiamondChange>().empty());
}

// From a balance of 0, adding 2.5 gives 2.5, which rounds to the even 2. The message carries both
// numbers: the delta 2.5 as it was asked for, then the new balance 2. The mission message gets the
// unrounded 2.5 as well.
TEST_F(CurrencyMgrTest, AddCoinRoundsAndReportsTheUnroundedDelta) {
    Listen<SendType::GoldChange>();
    Listen<SendType::MissionValueAdd>();
    CurrencyMgr::Instance().AddCoin(2.5);
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "2");
    // This has to stop the test on failure, because the next lines index the first message
    // directly.
    ASSERT_EQ(Heard<SendType::GoldChange>().size(), 1u);
    EXPECT_EQ(std::get<0>(Heard<SendType::GoldChange>()[0]), 2.5);
    EXPECT_EQ(std::get<1>(Heard<SendType::GoldChange>()[0]), 2);
    const auto& mission = Heard<SendType::MissionValueAdd>().at(0);
    EXPECT_EQ(std::get<0>(mission), MissionType::Earn);
    EXPECT_EQ(std::get<1>(mission), 2.5);
    EXPECT_EQ(std::get<2>(mission), 0);
}

// The order of the two calls matters. MinusCoin(-7) lifts the balance from 0 to 7, and that covers
// the 3 taken by AddCoin(-3), leaving 4. The other way round, AddCoin(-3) would meet an empty
// balance and be refused.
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
// A balance never goes below 0: a value that rounds below 0 leaves it as it was.
TEST_F(CurrencyMgrTest, EveryBalanceRoundsHalvesToEven) {
    Boot();
    // The second number is the plain half-to-even result, before the rule about negative balances
    // applies. Doubles near 1e20 lie thousands apart, so 1e20 + 0.5 is already 1e20 when it is
    // passed in.
    struct Case {
        double value, rounded;
    } cases[] = {{2.5, 2},   {3.5, 4}, {-2.5, -2}, {0.5, 0},           {1.5, 2}, {-0.5, 0},
                 {-3.5, -4}, {7.4, 7}, {7.6, 8},   {1e20 + 0.5, 1e20}, {-0.4, 0}};
    for (const auto& c : cases) {
        // No case rounds to 9, so a balance still at 9 afterwards can only mean that the set was
        // turned down.
        CurrencyMgr::Instance().SetGold(9);
        CurrencyMgr::Instance().SetDiamond(9);
        // The sign is tested after rounding: -2.5 becomes -2 and leaves the 9 in place, while -0.5
        // becomes 0 and is stored.
        const double balance = c.rounded < 0 ? 9 : c.rounded;
        CurrencyMgr::Instance().SetGold(c.value);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), balance) << "gold " << c.value;
        CurrencyMgr::Instance().SetDiamond(c.value);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), balance) << "diamond " << c.value;
        // The pile is compared with the signed result, so unlike cash and diamonds it does take -4
        // for -3.5.
        Factory(1).SetCoin(c.value);
        EXPECT_EQ(Factory(1).Coin(), c.rounded) << "pile " << c.value;
    }
    // Rounding -0.4 yields negative zero, which compares equal to 0 above; only the stored text
    // can show a stray minus sign.
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "0");  // the last case: -0.4 is stored as 0
}

TEST_F(CurrencyMgrTest, LargeBalancesAreStoredWithoutExponentAndReload) {
    CurrencyMgr::Instance().SetGold(1e20);
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "100000000000000000000");
    // With the balance in memory back at 0, the 1e20 expected at the end can only come from the
    // text written straight to the store.
    CurrencyMgr::Instance().SetGold(0);
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    LocalSave::SetString(CurrencyMgr::GOLD, "100000000000000000000");
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e20);
}

// The texts include a number too large for a double and one with trailing letters: "12abc" must
// load as 0, not as its leading 12.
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
    // This adds the largest double to what the first call left, so the sum is put to the test as
    // well as the argument.
    CurrencyMgr::Instance().AddCoin(std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
    CurrencyMgr::Instance().SetDiamond(std::nan(""));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    for (const auto& args : Heard<SendType::GoldChange>()) {
        EXPECT_TRUE(std::isfinite(std::get<0>(args)));
        EXPECT_TRUE(std::isfinite(std::get<1>(args)));
    }
    // The out-of-range amount must leave some cash behind, and the next check allows digits only,
    // which rules out a sign, an exponent, "inf" and "nan".
    EXPECT_NE(LocalSave::GetString(CurrencyMgr::GOLD, ""), "0");
    EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, "").find_first_not_of("0123456789"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "amount out of range"));
}

// No path stores a negative balance: a spend the balance cannot cover is
// refused with its reason and price, logged, and stores and sends nothing.
TEST_F(CurrencyMgrTest, ShortSpendsAreRefusedAndChangeNothing) {
    auto& currency = CurrencyMgr::Instance();
    struct Case {
        const char* what;
        std::function<ActionResult()> spend;
        CurrencyType currency;
        // The price is the positive amount, even for AddCoin(-101), and is compared unrounded. For
        // 100.4 against 100 the remainder of -0.4 would round to an acceptable 0, so the refusal
        // must be decided before rounding.
        double price;
        const char* key;
    } cases[] = {
        {"MinusCoin", [&] { return currency.MinusCoin(101); }, CurrencyType::Cash, 101, "Not much cash"},
        {"MinusCoin", [&] { return currency.MinusCoin(100.4); }, CurrencyType::Cash, 100.4, "Not much cash"},
        {"AddCoin", [&] { return currency.AddCoin(-101); }, CurrencyType::Cash, 101, "Not much cash"},
        {"MinusDiamond", [&] { return currency.MinusDiamond(6); }, CurrencyType::Diamond, 6,
         "Not much diamonds"},
        {"AddDiamond", [&] { return currency.AddDiamond(-6); }, CurrencyType::Diamond, 6,
         "Not much diamonds"},
    };
    for (const auto& c : cases) {
        currency.SetGold(100);
        currency.SetDiamond(5);
        Listen<SendType::GoldChange>();
        Listen<SendType::DiamondChange>();
        Listen<SendType::MissionValueAdd>();
        // The count is taken after the balances are reset, since listeners from earlier rounds may
        // have recorded those resets. Only messages from the query and the spend can change it.
        const size_t heard = Heard<SendType::GoldChange>().size() + Heard<SendType::DiamondChange>().size() +
                             Heard<SendType::MissionValueAdd>().size();
        // CanSpend is asked first and must give the same reason, price and currency as the spend
        // itself. The checks below cover both calls, so asking must not change anything either.
        const ActionResult asked = currency.CanSpend(c.currency, c.price);
        const ActionResult r = c.spend();
        for (const ActionResult* answer : {&asked, &r}) {
            EXPECT_TRUE(answer->IsRefused()) << c.what;
            EXPECT_EQ(answer->reasonKey, c.key) << c.what;
            EXPECT_EQ(answer->cost, c.price) << c.what;
            EXPECT_EQ(answer->currency, c.currency) << c.what;
        }
        EXPECT_EQ(currency.Gold(), 100) << c.what;
        EXPECT_EQ(currency.Diamond(), 5) << c.what;
        EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "100") << c.what;
        EXPECT_EQ(LocalSave::GetString(CurrencyMgr::DIAMOND_KEY, ""), "5") << c.what;
        EXPECT_EQ(Heard<SendType::GoldChange>().size() + Heard<SendType::DiamondChange>().size() +
                      Heard<SendType::MissionValueAdd>().size(),
                  heard)
            << c.what;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, std::string(c.what) + " refused"))
            << c.what;
    }
    // The whole balance can be spent, down to exactly 0.
    currency.SetGold(100);
    currency.SetDiamond(5);
    const ActionResult all = currency.MinusCoin(100);
    EXPECT_TRUE(all.IsDone());
    // A completed spend reports its price too, so cost is filled in for both outcomes.
    EXPECT_EQ(all.cost, 100);
    EXPECT_EQ(currency.Gold(), 0);
    EXPECT_TRUE(currency.MinusDiamond(5).IsDone());
    EXPECT_EQ(currency.Diamond(), 0);
}
