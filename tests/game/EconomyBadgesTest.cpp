// The counts and flags the badges and tips read: each says whether a tap on
// the panel would do something now, asked of the same Can… the tap answers.
#include <functional>
#include <vector>

#include "game/EconomyTestFixture.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/UpgradeMgr.h"

class EconomyBadgesTest : public EconomyTest {
protected:
    // Each case of a table starts from a fresh game.
    void FreshGame(bool first) {
        if (!first) {
            TearDown();
            SetUp();
        }
        Boot();
    }
};

// Floors the player can act on: an open floor's affordable upgrade, or the
// unlock of the next floor. Locked floors are not "upgradable" for free.
TEST_F(EconomyBadgesTest, FloorCountIsWhatATapWouldDo) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int expected;
    };
    const auto open1 = [] { ASSERT_TRUE(Floor(1).TryUnlock(false, false)); };
    const Case cases[] = {
        {"fresh: the free unlock of floor 1", [] {}, 1},
        {"floor 1 open, no cash", open1, 0},
        {"floor 1 open, its upgrade affordable",
         [=] {
             open1();
             SetGold(120);
         },
         1},
        {"rich: floor 1's upgrade and floor 2's unlock",
         [=] {
             open1();
             SetGold(1e30);
         },
         2},
        {"floor 2 counting down",
         [=] {
             open1();
             SetGold(1e30);
             ASSERT_EQ(Floor(2).TryUnlock(false, false).outcome, ActionOutcome::CountdownStarted);
         },
         1},
        {"floor 2's countdown over, to be confirmed",
         [=, this] {
             open1();
             SetGold(1e30);
             ASSERT_TRUE(Floor(2).TryUnlock(false, false));
             Run(601, 1.0f);
             ASSERT_EQ(Floor(2).State, FloorState::CompleteCutDown);
         },
         2},
        {"floor 1 at the top level",
         [=] {
             open1();
             Floor(1).SetLevel(25);
             SetGold(1e30);
         },
         1},
    };
    bool first = true;
    for (const Case& c : cases) {
        FreshGame(first);
        first = false;
        c.prepare();
        EXPECT_EQ(Factory(1).GetCanUpgradeCount(), c.expected) << c.name;
    }
}

// The CEO button's badge: the next hire at its real price (free at first, then
// 20 x the hires made), or a hired CEO below level 5 that can be levelled.
TEST_F(EconomyBadgesTest, CEOBadgeAsksTheRealHirePriceAndStopsAtTheTopLevel) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool expected;
    };
    const auto ceos = []() -> CEOMgr& { return CEOMgr::Instance(); };
    const auto diamonds = [](double d) { CurrencyMgr::Instance().SetDiamond(d); };
    const Case cases[] = {
        {"fresh: the first hire is free", [] {}, true},
        {"one hired, 9 diamonds: hire costs 20, a level 10",
         [&] {
             ASSERT_TRUE(ceos().RandomHire(false).hired);
             diamonds(9);
         },
         false},
        {"one hired, 10 diamonds: its next level",
         [&] {
             ASSERT_TRUE(ceos().RandomHire(false).hired);
             diamonds(10);
         },
         true},
        {"one hired at level 5, 19 diamonds: no level past 5, hire costs 20",
         [&] {
             ASSERT_TRUE(ceos().RandomHire(false).hired);
             ceos().GetInfo(1)->SetLv(5);
             diamonds(19);
         },
         false},
        {"one hired at level 5, 20 diamonds: the next hire",
         [&] {
             ASSERT_TRUE(ceos().RandomHire(false).hired);
             ceos().GetInfo(1)->SetLv(5);
             diamonds(20);
         },
         true},
        {"every CEO at level 5, rich",
         [&] {
             for (const auto& info : ceos().InfoList()) info->SetLv(5);
             ceos().SetHireCount(3);
             diamonds(1e6);
         },
         false},
    };
    bool first = true;
    for (const Case& c : cases) {
        FreshGame(first);
        first = false;
        c.prepare();
        EXPECT_EQ(CEOMgr::Instance().CanUnlockOrUpgrade(), c.expected) << c.name;
    }
}

// Research of another world is shown locked: it neither counts for the badge
// nor can be bought, however rich the player is.
TEST_F(EconomyBadgesTest, ResearchOfAnotherWorldIsNeitherCountedNorBought) {
    Boot();
    SetGold(1e30);
    CurrencyMgr::Instance().SetDiamond(1e6);
    UpgradeInfo* other = UpgradeMgr::Instance().Find(4, 1);  // row of world 101, listed in factory 1
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsUnLock());
    EXPECT_FALSE(other->CanUpgrade());
    EXPECT_FALSE(other->CanFreeUpgradeCount());
    EXPECT_EQ(other->Upgrade(true).reasonKey, "Opens in another world");
    EXPECT_EQ(other->Lv(), 0);
    // Rows 1 and 2 of factory 1 and the epic row 3.
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 3);
    UpgradeMgr::Instance().Find(1, 1)->SetLv(10);  // at Max
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 2);
}
