// The scripted player of quayside-sim: every action answers the model's
// result, a refusal shows the model's reason key, and the state dump.
#include <functional>
#include <random>
#include <set>

#include "game/EconomyTestFixture.h"
#include "game/data/RefUpgrade.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/logistics/CarMgr.h"

// Drives the economy through text actions, as quayside-sim does, and compares the answers with the
// models behind them. Each action goes through ApplyEconomyAction, which returns an ActionResult
// and fills a message. The refusal cases run one request three ways, through the Can… query, the
// model's action and the driver, and require the same reason and price with no change in state.
// The remaining tests cover countdowns, a long random walk that guards the limits, short play
// sequences and the JSON dump. The managers are singletons, so state carries over from one action
// to the next within a test.
class EconomyActionsTest : public EconomyTest {
protected:
    // The order matters: the game must be booted and playing before the fleet can follow a
    // factory. Without that last step vehicle actions would be refused with "No vehicles are
    // shown".
    void SetUp() override {
        EconomyTest::SetUp();
        Boot();
        StartPlay();
        // The start-up's view step: the fleet serves the current factory.
        CarMgr::Instance().FollowCurrentFactory();
    }
    // The driver's answer, with its message kept for the assertion text.
    ActionResult Do(const std::string& action) { return ApplyEconomyAction(action, message); }
    // Holds the text of the latest Do call only, so it has to be checked before the next action.
    std::string message;
};

// ---------------------------------------------------------------- refusals

// One refusal: the state it starts from, the action as quayside-sim reads it,
// the model operation the action calls and the Can… that answers it without
// acting, and what they must answer.
struct RefusalCase {
    // Also becomes the gtest parameter name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Runs before the state is recorded, so whatever it unlocks or pays is not counted as a change
    // made by the refused action.
    std::function<void()> prepare;
    const char* action;
    // Must leave the state untouched, because act and the driver run after it on the same state.
    std::function<ActionResult()> ask;
    std::function<ActionResult()> act;
    // Compared both with the result's reasonKey and with the message the driver gives, so the two
    // texts must be identical.
    const char* key;
    // Zero means that no price is expected; the result must then answer exactly 0 and its currency
    // is not checked.
    double cost;
    CurrencyType currency;
};

// Test names and failure messages show the case's name.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds the parameter to a fixture that already has its own base. Cases is
// static and public because the suite registration and the plain EveryReasonHasACase test call it
// without a fixture object.
class EconomyRefusalTest : public EconomyActionsTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    static std::vector<RefusalCase> Cases();
};

namespace {
// These helpers look the singleton up on every call. The case lambdas are created before a game is
// booted, so they must not hold on to a manager found at that time.
CEOMgr& ceos() {
    return CEOMgr::Instance();
}
UpgradeMgr& upgrades() {
    return UpgradeMgr::Instance();
}
OfflineOffer& offer() {
    return OfflineMgr::Instance().Offer();
}
CarMgr& cars() {
    return CarMgr::Instance();
}
}  // namespace

// Built at registration, before any test runs: the cases only hold code and numbers.
std::vector<RefusalCase> EconomyRefusalTest::Cases() {
    using C = CurrencyType;
    // The named lambdas are captured by value in the cases below, since Cases has returned long
    // before they are run.
    const auto none = [] {};
    // Succeeds without any money, so floor 1 is free. A failed ASSERT_TRUE leaves just this
    // lambda, which is why the test body checks HasFatalFailure after prepare.
    const auto floor1 = [] { ASSERT_TRUE(Floor(1).TryUnlock(false, false)); };
    // The first hire costs nothing and brings in CEO 1. The ceo-upgrade 1 cases rely on that: with
    // another CEO they would be refused for not being hired.
    const auto hired = [] { ASSERT_TRUE(ceos().RandomHire(false).hired); };
    // Gives far more than any price here, so a refusal in these cases can't be blamed on money.
    const auto rich = [] {
        SetGold(1e30);
        CurrencyMgr::Instance().SetDiamond(1e6);
    };
    return {
        // Short of money: the price asked comes with the reason.
        {"FloorUnlockShortOfCash", floor1, "unlock 2", [] { return Floor(2).CanTryUnlock(false); },
         [] { return Floor(2).TryUnlock(false, false); }, "Not much cash", 8000, C::Cash},
        {"FloorUpgradeShortOfCash", floor1, "upgrade 1", [] { return Floor(1).CanTryUpgrade(); },
         [] { return Floor(1).TryUpgrade(); }, "Not much cash", 120, C::Cash},
        {"ResearchShortOfCash", none, "research 1",
         [=] { return upgrades().Find(1, 1)->CanTryUpgrade(false); },
         [=] { return upgrades().Find(1, 1)->Upgrade(false); }, "Not much cash", 186, C::Cash},
        {"EpicResearchShortOfDiamonds", none, "research 3",
         [=] { return upgrades().Find(3, 0)->CanTryUpgrade(false); },
         [=] { return upgrades().Find(3, 0)->Upgrade(false); }, "Not much diamonds", 5, C::Diamond},
        {"SecondHireShortOfDiamonds", hired, "hire", [=] { return ceos().CanTryHire(false); },
         [=] { return ActionResult(ceos().RandomHire(false)); }, "Not much diamonds", 20, C::Diamond},
        {"CEOLevelShortOfDiamonds", hired, "ceo-upgrade 1",
         [=] { return ceos().GetInfo(1)->CanTryUpgrade(false); },
         [=] { return ceos().GetInfo(1)->Upgrade(false); }, "Not much diamonds", 10, C::Diamond},
        {"OfflineTripleShortOfDiamonds", [=] { offer().Open(300, 4); }, "offline diamond",
         [=] { return offer().CanCollectDiamond(); }, [=] { return offer().CollectDiamond(); },
         "Not much diamonds", OfflineOffer::DEFAULT_DIAMOND_COST, C::Diamond},
        // At the top, however rich.
        {"FloorAtTopLevel",
         [=] {
             floor1();
             // Level 25 is the top for a floor. It is set directly, so the case doesn't depend on
             // upgrade prices.
             Floor(1).SetLevel(25);
             rich();
         },
         "upgrade 1", [] { return Floor(1).CanTryUpgrade(); }, [] { return Floor(1).TryUpgrade(); }, "Max", 0,
         C::Cash},
        {"ResearchAtMax",
         [=] {
             // This research has a maximum of 10, and the same entry is refused for cash when its
             // level is lower.
             upgrades().Find(1, 1)->SetLv(10);
             rich();
         },
         "research 1", [=] { return upgrades().Find(1, 1)->CanTryUpgrade(false); },
         [=] { return upgrades().Find(1, 1)->Upgrade(false); }, "Max", 0, C::Cash},
        {"CEOAtTopLevel",
         [=] {
             hired();
             ceos().GetInfo(1)->SetLv(5);
             rich();
         },
         "ceo-upgrade 1", [=] { return ceos().GetInfo(1)->CanTryUpgrade(false); },
         [=] { return ceos().GetInfo(1)->Upgrade(false); }, "Max", 0, C::Diamond},
        {"PrestigePastTheLastStage",
         [=] {
             floor1();
             // The floor has to be at the top level, or the answer would be "Reach the top level
             // first" and not "Max".
             Floor(1).SetLevel(25);
             Floor(1).SetPrestigeLv(1);  // floor 1 has one stage
         },
         "prestige 1", [] { return Floor(1).CanPrestige(); }, [] { return Floor(1).PrestigeUpgrade(); },
         "Max", 0, C::Cash},
        // Out of order or in the wrong state.
        {"UnlockSkippingAFloor",
         [=] {
             // Floor 2 is left locked, so floor 3 fails on the order of floors even with plenty of
             // cash.
             floor1();
             rich();
         },
         "unlock 3", [] { return Floor(3).CanTryUnlock(false); },
         [] { return Floor(3).TryUnlock(false, false); }, "Unlock the floors below first", 0, C::Cash},
        {"UnlockTwice", floor1, "unlock 1", [] { return Floor(1).CanTryUnlock(false); },
         [] { return Floor(1).TryUnlock(false, false); }, "Already unlocked", 0, C::Cash},
        {"UpgradeALockedFloor", rich, "upgrade 2", [] { return Floor(2).CanTryUpgrade(); },
         [] { return Floor(2).TryUpgrade(); }, "Unlock this floor first", 0, C::Cash},
        {"PrestigeALockedFloor", none, "prestige 2", [] { return Floor(2).CanPrestige(); },
         [] { return Floor(2).PrestigeUpgrade(); }, "Unlock this floor first", 0, C::Cash},
        {"PrestigeBelowTheTop", floor1, "prestige 1", [] { return Floor(1).CanPrestige(); },
         [] { return Floor(1).PrestigeUpgrade(); }, "Reach the top level first", 0, C::Cash},
        {"HireWithEveryCEOHired",
         [=] {
             // Any level from 1 up counts as hired, so no candidate is left for a new hire.
             for (auto& info : ceos().InfoList()) info->SetLv(1);
             rich();
         },
         "hire", [=] { return ceos().CanTryHire(false); },
         [=] { return ActionResult(ceos().RandomHire(false)); }, "Every CEO is hired", 0, C::Diamond},
        {"LevelAnUnhiredCEO", rich, "ceo-upgrade 2", [=] { return ceos().GetInfo(2)->CanTryUpgrade(false); },
         [=] { return ceos().GetInfo(2)->Upgrade(false); }, "Hire this CEO first", 0, C::Diamond},
        {"BoostWithAnEmptyStock", none, "boost 1", [] { return BoostMgr::Instance().GetInfo(1)->CanUse(1); },
         [] { return BoostMgr::Instance().GetInfo(1)->Use(1); }, "No boosts left", 0, C::Cash},
        {"OfflineWithNoOffer", none, "offline once", [=] { return offer().CanCollect(); },
         [=] { return offer().CollectOnce(); }, "Nothing to collect", 0, C::Cash},
        {"OfflineVideoTakenAlready",
         [=] {
             // Taking the offer once closes it for every way of collecting, so the video is
             // refused although it was never used.
             offer().Open(300, 4);
             ASSERT_TRUE(offer().CollectOnce());
         },
         "offline video", [=] { return offer().CanCollect(); }, [=] { return offer().CollectVideo(); },
         "Nothing to collect", 0, C::Cash},
        {"DockBeforeTheFirst", none, "switch prev",
         [] { return FactoryMgr::Instance().CanSwitchFactory(false); },
         [] { return FactoryMgr::Instance().TrySwitchFactory(false); }, "No dock that way", 0, C::Cash},
        {"DockAfterTheLastOfTheWorld",
         [=] {
             // Floor 1 opens the way to factory 2. Floor 11 belongs to that factory, and unlocking
             // it rules out "Unlock this dock first" as the answer, which leaves the end of the
             // world as the only reason.
             floor1();
             rich();
             ASSERT_TRUE(FactoryMgr::Instance().TrySwitchFactory(true));
             // This dock is open too, but the next one belongs to another world.
             ASSERT_TRUE(Floor(11).TryUnlock(false, false));
         },
         "switch next", [] { return FactoryMgr::Instance().CanSwitchFactory(true); },
         [] { return FactoryMgr::Instance().TrySwitchFactory(true); }, "No dock that way", 0, C::Cash},
        {"NextDockWhileThisOneIsLocked", none, "switch next",
         [] { return FactoryMgr::Instance().CanSwitchFactory(true); },
         [] { return FactoryMgr::Instance().TrySwitchFactory(true); }, "Unlock this dock first", 0, C::Cash},
        // Vehicles: the sign in the port and the warehouse window.
        {"SecondForkliftShortOfCash",
         [=] {
             // A floor comes first because vehicles can't be unlocked for a dock without one, as
             // TruckForADockWithNoFloor shows. With the free forklift taken, the next one asks
             // 15000.
             floor1();
             ASSERT_TRUE(cars().Unlock(CarType::Forklift));  // the first is free
         },
         "unlock forklift", [] { return cars().CanTryUnlock(CarType::Forklift); },
         [] { return cars().Unlock(CarType::Forklift); }, "Not much cash", 15000, C::Cash},
        {"TruckUpgradeShortOfCash", none, "upgrade truck",
         [] { return cars().CanTryUpgrade(CarType::Truck); }, [] { return cars().Upgrade(CarType::Truck); },
         "Not much cash", 1000, C::Cash},
        {"EveryForkliftUnlocked",
         [=] {
             floor1();
             rich();
             // Counts up from an empty fleet, so exactly MAX_FORKLIFT_COUNT unlocks must succeed
             // before the refusal.
             for (int i = 0; i < CarMgr::MAX_FORKLIFT_COUNT; ++i)
                 ASSERT_TRUE(cars().Unlock(CarType::Forklift));
         },
         "unlock forklift", [] { return cars().CanTryUnlock(CarType::Forklift); },
         [] { return cars().Unlock(CarType::Forklift); }, "Max", 0, C::Cash},
        {"TruckAtTopLevel",
         [=] {
             // The loop that follows upgrades until the model itself reports the top. A refused
             // upgrade fails the assertion and leaves the lambda, so it can't spin forever. No
             // floor is needed, since upgrading doesn't depend on one.
             rich();
             while (!cars().LevelIsMax(CarType::Truck)) ASSERT_TRUE(cars().Upgrade(CarType::Truck));
         },
         "upgrade truck", [] { return cars().CanTryUpgrade(CarType::Truck); },
         [] { return cars().Upgrade(CarType::Truck); }, "Max", 0, C::Cash},
        {"TruckForADockWithNoFloor", rich, "unlock truck", [] { return cars().CanTryUnlock(CarType::Truck); },
         [] { return cars().Unlock(CarType::Truck); }, "Unlock a floor first", 0, C::Cash},
    };
}

// A refused action answers its reason key and its price from the model's Can…,
// from the model's action and through quayside-sim's driver, and changes nothing.
TEST_P(EconomyRefusalTest, ShowsItsReasonKeyAndChangesNothing) {
    const RefusalCase& c = GetParam();
    c.prepare();
    // A broken preparation would make the comparisons below meaningless, so the test ends here.
    if (HasFatalFailure()) return;
    // Both dumps are needed, as the vehicles are dumped separately from the rest of the economy.
    const nlohmann::json before = DumpEconomy();
    const nlohmann::json vehicles = DumpVehicles();
    // Listening begins after prepare, so events from its unlocks and balance changes are not
    // mistaken for effects of the refusal.
    Listen<SendType::GoldChange>();
    Listen<SendType::DiamondChange>();
    Listen<SendType::MissionValueAdd>();
    // Runs after each of the three calls and gets the caller's name in how, so a failure shows
    // which path gave a wrong answer or changed something.
    auto expectRefusal = [&](const ActionResult& r, const char* how) {
        EXPECT_EQ(r.outcome, ActionOutcome::Refused) << how;
        EXPECT_FALSE(r) << how;
        EXPECT_EQ(r.reasonKey, c.key) << how;
        // The tolerance is relative: for the research price of 186 it is 0.000186. For a cost of 0
        // it is 0 too, so an unexpected price always fails.
        EXPECT_NEAR(r.cost, c.cost, c.cost * 1e-6) << how;  // research prices go through single precision
        if (c.cost > 0) {
            EXPECT_EQ(r.currency, c.currency) << how;
        }
        // Comparing whole dumps catches side effects in places the case doesn't mention, such as a
        // countdown begun or a level raised.
        EXPECT_EQ(DumpEconomy(), before) << how << " changed the economy";
        EXPECT_EQ(DumpVehicles(), vehicles) << how << " changed the vehicles";
    };
    // The three calls share one state with no reset between them, which is sound only because each
    // is shown to change nothing before the next one runs.
    expectRefusal(c.ask(), "Can…");
    expectRefusal(c.act(), "the model's action");
    const ActionResult driven = Do(c.action);
    expectRefusal(driven, c.action);
    EXPECT_EQ(message, c.key) << "what quayside-sim prints for " << c.action;
    // The dumps would miss a price taken and given back at once, as the balance ends up the same.
    // The events would still reveal it, and so would mission progress added for a refused action.
    EXPECT_TRUE(Heard<SendType::GoldChange>().empty());
    EXPECT_TRUE(Heard<SendType::DiamondChange>().empty());
    EXPECT_TRUE(Heard<SendType::MissionValueAdd>().empty());
}

// Each case becomes a test of its own with a fresh fixture, so what one prepare sets up doesn't
// reach the next case.
INSTANTIATE_TEST_SUITE_P(EveryReason, EconomyRefusalTest, ::testing::ValuesIn(EconomyRefusalTest::Cases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Every reason a model gives is covered by a case above.
TEST(EconomyRefusalReasons, EveryReasonHasACase) {
    // Stored as strings because the keys are plain char pointers, which a set would compare by
    // address. The check goes one way: each key in ActionReason::All needs a case. The lambdas are
    // never run here, so no game has to be started.
    std::set<std::string> covered;
    for (const RefusalCase& c : EconomyRefusalTest::Cases()) covered.insert(c.key);
    for (const char* key : ActionReason::All) EXPECT_TRUE(covered.count(key)) << key;
}

// Words the driver cannot read are refused by the driver itself: no reason key.
TEST_F(EconomyActionsTest, DriverRefusesWordsItCannotRead) {
    // The text is the full message expected. Floor 11 exists but belongs to another factory, while
    // floor 99 doesn't exist, and the two get different messages. "earn 1" is refused because
    // nothing has been unlocked in this test.
    struct Case {
        const char* action;
        const char* text;
    } cases[] = {
        {"unlock 11", "Floor 11 is not in the current factory"},
        {"unlock 99", "No floor 99"},
        {"upgrade 1 0", "N must be a positive number"},
        {"upgrade truck x", "N must be a positive number"},
        {"unlock car", "FLOOR must be a floor id: car"},
        {"research 9", "No research 9 in this factory"},
        {"ceo-upgrade 9", "No CEO 9"},
        {"boost x", "INDEX must be a boost row"},
        {"reward nothing", "No reward nothing"},
        {"earn 1", "Floor locked"},
        {"dance", "unknown action: dance"},
        {"", "empty action"},
    };
    for (const auto& c : cases) {
        const ActionResult r = Do(c.action);
        EXPECT_TRUE(r.IsRefused()) << c.action;
        // An empty key is what separates an input error from a refusal by the model, which carries
        // a key that can be shown to the player.
        EXPECT_TRUE(r.reasonKey.empty()) << c.action;
        EXPECT_EQ(message, c.text) << c.action;
    }
    // The vehicles answer for the factory on screen only.
    cars().LeaveFactory();
    // The same words are understood while a factory is followed, so the refusal comes from the
    // fleet having left, not from the text.
    const ActionResult r = Do("unlock truck");
    EXPECT_TRUE(r.IsRefused());
    EXPECT_TRUE(r.reasonKey.empty());
    EXPECT_EQ(message, "No vehicles are shown");
}

// ---------------------------------------------------------------- outcomes

// A floor with a countdown is taken (paid, counting down), not refused, and
// the outcome tells it apart from a finished unlock.
TEST_F(EconomyActionsTest, StartingACountdownIsTakenAndToldApartFromAnUnlock) {
    ASSERT_EQ(Do("unlock 1").outcome, ActionOutcome::Done);
    EXPECT_EQ(message, "unlocked floor 1");
    // Exactly the price of floor 2, so the balance of 0 further down proves that it was paid once
    // and in full.
    SetGold(8000);
    // Asking changes nothing and answers what the tap would do.
    EXPECT_EQ(Floor(2).CanTryUnlock(false).outcome, ActionOutcome::CountdownStarted);
    EXPECT_EQ(Floor(2).CanTryUnlock(true).outcome, ActionOutcome::Done);  // an unlock that skips the time
    // The floor and the balance are read after both queries, which shows that neither began the
    // countdown or took the money.
    EXPECT_EQ(Floor(2).State, FloorState::Lock);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 8000);

    const ActionResult started = Do("unlock 2");
    EXPECT_EQ(started.outcome, ActionOutcome::CountdownStarted);
    // A result converts to true for anything taken, including a countdown. Callers that need a
    // finished unlock must ask IsDone or look at the outcome.
    EXPECT_TRUE(started);
    EXPECT_FALSE(started.IsDone());
    EXPECT_TRUE(started.reasonKey.empty());
    EXPECT_EQ(started.cost, 8000);
    EXPECT_EQ(message, "countdown started: 10 min");
    EXPECT_EQ(Floor(2).State, FloorState::WaitCutDown);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);

    // The countdown is 10 minutes, or 600 seconds, so 601 goes just past its end.
    Run(601);
    // The end of the countdown doesn't open the floor by itself; it waits in this state for a
    // second unlock action.
    ASSERT_EQ(Floor(2).State, FloorState::CompleteCutDown);
    const ActionResult short_ = Do("unlock 2");  // the confirmation is paid again
    EXPECT_EQ(short_.outcome, ActionOutcome::Refused);
    EXPECT_EQ(message, "Not much cash");
    // The first 8000 went when the countdown started, so confirming needs a second 8000. The
    // refusal before left the floor waiting, which lets the same action succeed now.
    SetGold(8000);
    const ActionResult confirmed = Do("unlock 2");
    EXPECT_EQ(confirmed.outcome, ActionOutcome::Done);
    EXPECT_EQ(message, "unlocked floor 2");
    EXPECT_EQ(Floor(2).Level(), 1);
}

// Whatever the player taps, in any order, no balance goes below 0, no level
// past its top and no stock below 0.
TEST_F(EconomyActionsTest, NoSequenceOfActionsBreaksABalanceOrALevel) {
    // With the entries added below the list holds 80 actions: 13 here, 60 for the floors, 4 for
    // research and 3 for CEOs.
    std::vector<std::string> actions = {"hire",
                                        "collect",
                                        "earn 40",
                                        "offline once",
                                        "offline diamond",
                                        "boost 1",
                                        "boost 2",
                                        "switch next",
                                        "switch prev",
                                        "unlock forklift",
                                        "unlock truck",
                                        "upgrade forklift 3",
                                        "upgrade truck 3"};
    // The range goes past the current factory on purpose. Floor 11, for instance, is refused by
    // the driver until the walk has switched to factory 2.
    for (int n = 1; n <= 20; ++n) {
        actions.push_back("unlock " + std::to_string(n));
        actions.push_back("upgrade " + std::to_string(n) + " 3");
        actions.push_back("prestige " + std::to_string(n));
    }
    for (int i = 1; i <= 4; ++i) actions.push_back("research " + std::to_string(i));
    for (int i = 1; i <= 3; ++i) actions.push_back("ceo-upgrade " + std::to_string(i));
    // The fixed seed and the plain remainder below give the same walk on every standard library; a
    // uniform_int_distribution would not promise that. Any added or removed call to pick shifts
    // all later steps.
    std::mt19937 pick(7);
    auto& currency = CurrencyMgr::Instance();
    int taken = 0;
    std::set<std::string> reasons;
    for (int step = 0; step < 4000; ++step) {
        const std::string& action = actions[pick() % actions.size()];
        const ActionResult r = Do(action);
        taken += r.IsOk();
        // Driver refusals have no key and are left out, so the set holds only reasons given by the
        // models.
        if (!r.reasonKey.empty()) reasons.insert(r.reasonKey);
        // The raw spending paths, with amounts around the balances.
        if (step % 7 == 0) currency.MinusCoin(static_cast<double>(pick() % 3000));
        // The periods 7, 11, 13, 17 and 19 share no factor, so these extras meet the actions in
        // changing combinations. All five happen at step 0, and 7 and 11 next coincide at step 77.
        if (step % 11 == 0) currency.MinusDiamond(static_cast<double>(pick() % 30));
        if (step % 13 == 0) currency.AddDiamond(static_cast<double>(pick() % 25));
        // An offer can be taken only once, so it is opened again and again to keep the offline
        // actions from being refused for the rest of the walk.
        if (step % 17 == 0) OfflineMgr::Instance().Offer().Open(300, 5);
        // Puts stock in the backpack, without which "boost 1" could only meet an empty one.
        if (step % 19 == 0) BoostMgr::Instance().GetInfo(1)->Add(false);

        // Checked on every step so that the walk stops at the first break. The text names the last
        // action, but the raw spends above run after it and may be the cause as well.
        ASSERT_GE(currency.Gold(), 0) << "after " << action;
        ASSERT_GE(currency.Diamond(), 0) << "after " << action;
        // Goes through every factory, not just the current one, as a switch may leave a damaged
        // floor behind.
        for (const auto& factory : FactoryMgr::Instance().FactoryDic())
            for (const auto& floor : factory->FloorDic()) {
                ASSERT_LE(floor->Level(), FactoryInfo::MAX_FLOOR_LEVEL) << "floor " << floor->FloorID();
                // The number of prestige stages equals the floor's id: floor 1 has one, floor 2
                // has two.
                ASSERT_LE(floor->PrestigeLv(), floor->GetFloorID()) << "floor " << floor->FloorID();
            }
        for (const auto& [type, copies] : UpgradeMgr::Instance().UpgradeDic())
            for (const auto& info : copies) ASSERT_LE(info->Lv(), info->GetRefUpgrade().Max);
        for (const auto& info : CEOMgr::Instance().InfoList()) ASSERT_LE(info->Lv(), 5);
        for (const auto& info : BoostMgr::Instance().InfoList()) ASSERT_GE(info->BoostBackpack(), 0);
        for (CarType type : {CarType::Forklift, CarType::Truck}) {
            // The fleet seen here is that of the factory being followed, and both its size and
            // each vehicle's level have an upper limit.
            ASSERT_LE(cars().GetUnlockCount(type), CarMgr::GetCarMaxCount(type));
            for (const auto& car : cars().GetCarList(type)) ASSERT_LE(car->Level(), car->max_level);
        }
    }
    // The walk reached the edges it guards: levels at the top, money short, raw spends refused.
    EXPECT_GT(taken, 200);
    // Without these checks the walk could pass by being refused everywhere and never coming near a
    // limit.
    for (const char* key : {"Max", "Not much cash", "Not much diamonds"})
        EXPECT_TRUE(reasons.count(key)) << key;
    // The raw methods return no reason key that could be collected, so their refusals are looked
    // for in the log.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "MinusCoin refused"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "MinusDiamond refused"));
}

// ---------------------------------------------------------------- play

TEST_F(EconomyActionsTest, APlayerUnlocksEarnsCollectsAndUpgrades) {
    ASSERT_TRUE(Do("unlock 1")) << message;
    ASSERT_TRUE(Do("earn 10")) << message;
    // Ten cycles at 120 each. Earnings land in the factory's pile and reach the player's gold only
    // through collect.
    EXPECT_EQ(Factory(1).Coin(), 1200);
    ASSERT_TRUE(Do("collect")) << message;
    EXPECT_EQ(message, "collected 1200");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1200);
    // An upgrade with a count buys level by level until the money runs out. The price rises by 120
    // with each level, so 1200 pays for four steps, from level 1 to 5.
    const ActionResult upgraded = Do("upgrade 1 20");  // 120 + 240 + 360 + 480 = 1200
    // A run that stops early still counts as taken, as long as something was bought. The message
    // tells how far it got and why it stopped.
    ASSERT_TRUE(upgraded) << message;
    EXPECT_EQ(upgraded.cost, 1200);
    EXPECT_EQ(Floor(1).Level(), 5);
    EXPECT_EQ(message, "level 5 (4 of 20: Not much cash)");
    // With nothing left, not even one level can be bought, so the same action is now a refusal.
    EXPECT_FALSE(Do("upgrade 1"));
    EXPECT_EQ(message, "Not much cash");
    SetGold(8000);
    ASSERT_TRUE(Do("unlock 2")) << message;
    EXPECT_EQ(message, "countdown started: 10 min");
    // The second number picks the floor. Floor 2 is paid for but still counting down, and a floor
    // in that state earns nothing.
    EXPECT_FALSE(Do("earn 1 2"));
    EXPECT_EQ(message, "Floor locked");
}

TEST_F(EconomyActionsTest, PrestigeNeedsTheTopLevel) {
    ASSERT_TRUE(Do("unlock 1"));
    EXPECT_FALSE(Do("prestige 1"));
    EXPECT_EQ(message, "Reach the top level first");
    // Sets the level directly, since buying 24 levels is not the point here.
    Floor(1).SetLevel(25);
    ASSERT_TRUE(Do("prestige 1")) << message;
    EXPECT_EQ(message, "stage 1");
    // Prestige trades the level for a stage, so the floor starts over at level 1.
    EXPECT_EQ(Floor(1).Level(), 1);
    // Back to the top level, so that the missing second stage is the only thing left to refuse.
    Floor(1).SetLevel(25);
    EXPECT_FALSE(Do("prestige 1"));
    EXPECT_EQ(message, "Max");
}

TEST_F(EconomyActionsTest, SwitchingWalksOneReachableFactoryAtATime) {
    // Nothing is unlocked yet, and leaving a factory forward requires it to be open.
    EXPECT_FALSE(Do("switch 2"));
    EXPECT_EQ(message, "Unlock this dock first");
    ASSERT_TRUE(Do("unlock 1"));
    ASSERT_TRUE(Do("switch 2")) << message;
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    // Here the first step already fails, so the message is the bare reason, without the "stopped
    // at" part.
    EXPECT_FALSE(Do("switch 3"));  // factory 3 is another world
    EXPECT_EQ(message, "No dock that way");
    ASSERT_TRUE(Do("switch prev")) << message;
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    // A refused switch may still have moved: the step from 1 to 2 succeeds, the one to 3 doesn't,
    // and the player stays at factory 2.
    EXPECT_FALSE(Do("switch 3"));  // one step, then the end of the world
    EXPECT_EQ(message, "stopped at factory 2: No dock that way");
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
}

TEST_F(EconomyActionsTest, RewardsStartTheTimedEffects) {
    // These actions need no preparation: all four are taken in a new game with nothing unlocked.
    for (const char* r : {"reward speed", "reward autocollect", "reward adforklift", "reward adtruck"})
        EXPECT_TRUE(Do(r)) << r;
    auto& f = FactoryMgr::Instance();
    EXPECT_TRUE(f.BoostOpen && f.AutoCollect && f.ADForkliftOpen && f.ADTruckOpen);
}

TEST_F(EconomyActionsTest, OfflineOfferIsTakenOnce) {
    ASSERT_TRUE(Do("unlock 1"));
    // An offer appears only when play resumes after time away, so the game is restarted with a gap
    // and started again. Floor 1 is unlocked first so that something could earn meanwhile.
    Restart(1000);
    StartPlay();
    ASSERT_TRUE(OfflineMgr::Instance().Offer().Available());
    // Read before collecting, because taking the offer closes it.
    const double reward = OfflineMgr::Instance().Offer().reward;
    ASSERT_TRUE(Do("offline video")) << message;
    // The video doubles the reward, and the balance is kept as a rounded whole number. The
    // comparison relies on the gold being 0 before.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::nearbyint(reward * 2));
    // The offer is used up for the other ways of collecting too, not just for the video.
    EXPECT_FALSE(Do("offline once"));
    EXPECT_EQ(message, "Nothing to collect");
}

TEST_F(EconomyActionsTest, DumpHoldsTheWholeEconomy) {
    ASSERT_TRUE(Do("unlock 1"));
    ASSERT_TRUE(Do("hire"));
    ASSERT_TRUE(Do("earn 3"));
    // The dump is const, and reading an absent key of a const nlohmann::json with [] is undefined.
    // The last checks therefore use contains for keys that only have to exist.
    const nlohmann::json dump = DumpEconomy();
    // Still 0 after three actions: the first floor and the first hire are free, and the earnings
    // have not been collected.
    EXPECT_EQ(dump["balances"]["gold"], 0);
    EXPECT_EQ(dump["currentFactory"], 1);
    EXPECT_EQ(dump["world"]["current"], 100);
    // All factories are listed, including the third, which lies in another world and can't be
    // reached from here.
    ASSERT_EQ(dump["factories"].size(), 3u);
    const auto& floor1 = dump["factories"][0]["floors"][0];
    EXPECT_EQ(floor1["state"], "Unlock");
    EXPECT_EQ(floor1["level"], 1);
    EXPECT_NEAR(floor1["gain"].get<double>(), 132, 1e-3);  // 120 x the CEO's +10 %
    EXPECT_NEAR(floor1["cycleTime"].get<double>(), 13, 1e-6);
    EXPECT_EQ(dump["factories"][0]["floors"][1]["unlockCost"], 8000);
    // Three cycles at the boosted 132 give 396, so the CEO's bonus is already applied when
    // earnings enter the pile.
    EXPECT_NEAR(dump["factories"][0]["pile"].get<double>(), 396, 1e-9);
    EXPECT_EQ(dump["ceos"]["hireCount"], 1);
    EXPECT_EQ(dump["boosts"]["timers"].size(), 9u);
    EXPECT_TRUE(dump["timedRewards"].contains("autoCollect"));
    // The offer's fields are written even when there is nothing to collect, as in this test, so a
    // reader of the dump finds the same layout either way.
    EXPECT_TRUE(dump["offline"]["offer"].contains("reward"));
    EXPECT_FALSE(dump["research"].empty());
}
