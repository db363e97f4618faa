// The scripted player of quayside-sim: actions, refusals and the state dump.
#include "game/EconomyTestFixture.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"

class EconomyActionsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Boot();
        StartPlay();
    }
    // The action's result, with its message kept for the assertion text.
    bool Do(const std::string& action) {
        const bool ok = ApplyEconomyAction(action, message);
        return ok;
    }
    std::string message;
};

TEST_F(EconomyActionsTest, RefusalsCarryTheWindowText) {
    struct Case {
        const char* action;
        const char* text;
    } cases[] = {
        {"upgrade 1", "Floor locked"},
        {"unlock 2", "Unlock the floors below first"},
        {"unlock 11", "Floor 11 is not in the current factory"},
        {"unlock 99", "No floor 99"},
        {"hire", ""},  // the first hire is free: accepted below
        {"ceo-upgrade 1", "Not much diamonds"},
        {"ceo-upgrade 2", "CEO not hired"},
        {"research 1", "Not much cash"},
        {"research 3", "Not much diamonds"},
        {"boost 1", "Not much boost_1"},
        {"offline once", "No offline reward"},
        {"reward nothing", "No reward nothing"},
        {"switch next", "No factory that way"},
        {"dance", "unknown action: dance"},
        {"", "empty action"},
    };
    for (const auto& c : cases) {
        const bool ok = Do(c.action);
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(ok) << c.action << ": " << message;
        } else {
            EXPECT_FALSE(ok) << c.action;
            EXPECT_EQ(message, c.text) << c.action;
        }
    }
}

TEST_F(EconomyActionsTest, APlayerUnlocksEarnsCollectsAndUpgrades) {
    ASSERT_TRUE(Do("unlock 1")) << message;
    ASSERT_TRUE(Do("earn 10")) << message;
    EXPECT_EQ(Factory(1).Coin(), 1200);
    ASSERT_TRUE(Do("collect")) << message;
    EXPECT_EQ(message, "collected 1200");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1200);
    ASSERT_TRUE(Do("upgrade 1 20")) << message;  // 120 + 240 + 360 + 480 = 1200
    EXPECT_EQ(Floor(1).Level(), 5);
    EXPECT_EQ(message, "level 5 (4 of 20: Not much cash)");
    EXPECT_FALSE(Do("upgrade 1"));
    EXPECT_EQ(message, "Not much cash");
    SetGold(8000);
    ASSERT_TRUE(Do("unlock 2")) << message;
    EXPECT_EQ(message, "countdown started: 10 min");
    EXPECT_FALSE(Do("earn 1 2"));
    EXPECT_EQ(message, "Floor locked");
}

TEST_F(EconomyActionsTest, PrestigeNeedsTheTopLevel) {
    ASSERT_TRUE(Do("unlock 1"));
    EXPECT_FALSE(Do("prestige 1"));
    EXPECT_EQ(message, "Not max level");
    Floor(1).SetLevel(25);
    ASSERT_TRUE(Do("prestige 1")) << message;
    EXPECT_EQ(Floor(1).Level(), 1);
    Floor(1).SetLevel(25);
    EXPECT_FALSE(Do("prestige 1"));
    EXPECT_EQ(message, "Prestige max");
}

TEST_F(EconomyActionsTest, SwitchingWalksOneReachableFactoryAtATime) {
    EXPECT_FALSE(Do("switch 2"));
    EXPECT_EQ(message, "Factory 2 is not reachable");
    ASSERT_TRUE(Do("unlock 1"));
    ASSERT_TRUE(Do("switch 2")) << message;
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    EXPECT_FALSE(Do("switch 3"));  // factory 3 is another world
    ASSERT_TRUE(Do("switch prev")) << message;
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
}

TEST_F(EconomyActionsTest, RewardsStartTheTimedEffects) {
    for (const char* r : {"reward speed", "reward autocollect", "reward adforklift", "reward adtruck"})
        EXPECT_TRUE(Do(r)) << r;
    auto& f = FactoryMgr::Instance();
    EXPECT_TRUE(f.BoostOpen && f.AutoCollect && f.ADForkliftOpen && f.ADTruckOpen);
}

TEST_F(EconomyActionsTest, OfflineOfferIsTakenOnce) {
    ASSERT_TRUE(Do("unlock 1"));
    Restart(1000);
    StartPlay();
    ASSERT_TRUE(OfflineMgr::Instance().Offer().Available());
    const double reward = OfflineMgr::Instance().Offer().reward;
    ASSERT_TRUE(Do("offline video")) << message;
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::nearbyint(reward * 2));
    EXPECT_FALSE(Do("offline once"));
}

TEST_F(EconomyActionsTest, DumpHoldsTheWholeEconomy) {
    ASSERT_TRUE(Do("unlock 1"));
    ASSERT_TRUE(Do("hire"));
    ASSERT_TRUE(Do("earn 3"));
    const nlohmann::json dump = DumpEconomy();
    EXPECT_EQ(dump["balances"]["gold"], 0);
    EXPECT_EQ(dump["currentFactory"], 1);
    EXPECT_EQ(dump["world"]["current"], 100);
    ASSERT_EQ(dump["factories"].size(), 3u);
    const auto& floor1 = dump["factories"][0]["floors"][0];
    EXPECT_EQ(floor1["state"], "Unlock");
    EXPECT_EQ(floor1["level"], 1);
    EXPECT_NEAR(floor1["gain"].get<double>(), 132, 1e-3);  // 120 x the CEO's +10 %
    EXPECT_NEAR(floor1["cycleTime"].get<double>(), 13, 1e-6);
    EXPECT_EQ(dump["factories"][0]["floors"][1]["unlockCost"], 8000);
    EXPECT_NEAR(dump["factories"][0]["pile"].get<double>(), 396, 1e-9);
    EXPECT_EQ(dump["ceos"]["hireCount"], 1);
    EXPECT_EQ(dump["boosts"]["timers"].size(), 9u);
    EXPECT_TRUE(dump["timedRewards"].contains("autoCollect"));
    EXPECT_TRUE(dump["offline"]["offer"].contains("reward"));
    EXPECT_FALSE(dump["research"].empty());
}
