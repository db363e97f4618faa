// The port's views on the whole game booted headless with the real content:
// switching factory (and the switches that must change nothing), the world
// change, the floor the trucks deliver to, the lock panel's states and place,
// taps on floors, the container slots, and the cash popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/Send.h"
#include "game/core/Subscription.h"
#include "game/core/ToolMgr.h"
#include "game/data/D2TableMgr.h"
#include "game/data/RefMap.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CraneAnimCtrl.h"
#include "game/view/CraneView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorUI.h"
#include "game/view/FloorView.h"
#include "game/view/FxEarnProxy.h"
#include "game/view/LockCtrl.h"
#include "game/view/ViewCamera.h"
#include "support/TestEnv.h"

namespace {

class FactoryViewTest : public GameHarness {
protected:
    // The game with the scene's camera (the boot builds it).
    void BootPort() {
        Boot({}, 0);
        ASSERT_NE(engine::Camera::Main(), nullptr);
        ASSERT_TRUE(game().RunUntilStarted(200));
        Run(0.5);
    }

    static FactoryViewMgr& Mgr() { return FactoryViewMgr::Instance(); }
    static FactoryView* Port() { return Mgr().currentFactoryView; }
    static FactoryInfo& Factory(int id) { return *FactoryMgr::Instance().GetFacotryInfoFromID(id); }
    static FloorInfo& Floor(int factory, int number) { return *Factory(factory).FloorDic()[number - 1]; }
    static FloorView* ViewOf(const FloorInfo& floor) { return Port()->GetFloorViewWithInfo(&floor); }

    // Unlocks floors 1..count of the current factory, paying with cash given for it.
    static void UnlockFloors(int count) {
        FactoryInfo& f = *FactoryMgr::Instance().GetCurrentFactory();
        for (int i = 0; i < count; ++i) {
            FloorInfo& floor = *f.FloorDic()[i];
            CurrencyMgr::Instance().AddCoin(floor.GetUnlockCost());
            ASSERT_TRUE(floor.TryUnlock(true, false)) << "floor " << i + 1;
        }
    }

    // A finger pressed on `from` and lifted at `to`, screen pixels.
    static void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::EventSystem::Current().PointerDown(-1, from);
        engine::EventSystem::Current().PointerUp(-1, to);
    }
    static engine::Vector2 OnScreen(engine::Vector3 world) {
        engine::Vector2 s;
        EXPECT_TRUE(ViewCamera::WorldToScreenPoint(world, s));
        return s;
    }

    void WorldChangeFrom(int from);

    static int ShownSlots(const FloorView& view) {
        int shown = 0;
        for (engine::Transform* slot : view.containerRoot->children())
            shown += slot->gameObject()->activeSelf();
        return shown;
    }
};

TEST_F(FactoryViewTest, StartUpShowsTheCurrentFactory) {
    BootPort();
    ASSERT_NE(Port(), nullptr);
    EXPECT_EQ(Port()->factoryInfo, FactoryMgr::Instance().GetCurrentFactory());
    EXPECT_EQ(Port()->State, ItemState::InUse);
    EXPECT_TRUE(Port()->ItemGO->activeSelf());
    EXPECT_EQ(Port()->ItemGO->name, "Fishing Harbour(Clone)");
    EXPECT_EQ(Port()->Trans->position(), engine::Vector3::zero());
    // A fresh dock: nothing unlocked, the lock panel offers floor 1 for nothing.
    EXPECT_TRUE(Port()->floorViewDic.empty());
    EXPECT_EQ(Port()->lockCtrl->floorInfo, &Floor(1, 1));
    EXPECT_EQ(Port()->lockCtrl->txtCost->text, "Free");
}

TEST_F(FactoryViewTest, TheSameFactoryAgainIsNoNewView) {
    BootPort();
    UnlockFloors(1);
    FactoryView* before = Port();
    FloorView* floor = ViewOf(Floor(1, 1));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(Mgr().CreateView(&Factory(1), 1, false, false, nullptr), nullptr);
    Send::SendMsg<SendType::FactoryChange>();  // InitFactory for the factory shown
    EXPECT_EQ(Port(), before);
    EXPECT_EQ(ViewOf(Floor(1, 1)), floor);
    EXPECT_EQ(floor->State, ItemState::InUse);
    EXPECT_TRUE(Port()->ItemGO->activeSelf());
}

// A fresh dock 1 has no neighbour either way: its first floor is locked, and
// there is no dock before it.
TEST_F(FactoryViewTest, NoFactoryThatWayChangesNothing) {
    BootPort();
    FactoryView* before = Port();
    for (bool isNext : {true, false}) {
        Mgr().NextFactor(isNext);
        EXPECT_FALSE(Mgr().inChange) << isNext;
        EXPECT_EQ(Port(), before) << isNext;
        EXPECT_EQ(Port()->State, ItemState::InUse) << isNext;
        EXPECT_TRUE(Port()->ItemGO->activeSelf()) << isNext;
        EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1) << isNext;
        EXPECT_EQ(Mgr().factoryViewDic.size(), 1u) << isNext;
    }
}

TEST_F(FactoryViewTest, SwitchingBuildsTheNextDockAndKeepsTheOldForLater) {
    BootPort();
    UnlockFloors(1);
    FactoryView* first = Port();
    Mgr().NextFactor(true);
    EXPECT_FALSE(Mgr().inChange);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    ASSERT_NE(Port(), first);
    EXPECT_EQ(Port()->factoryInfo, &Factory(2));
    EXPECT_EQ(Port()->ItemGO->name, "Old Pier(Clone)");
    EXPECT_EQ(first->State, ItemState::None);
    EXPECT_FALSE(first->ItemGO->activeSelf());
    EXPECT_EQ(Floor(1, 1).View, nullptr);
    // Back: the cached view of dock 1 again, with its floor.
    Mgr().NextFactor(false);
    EXPECT_EQ(Port(), first);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    ASSERT_NE(ViewOf(Floor(1, 1)), nullptr);
    EXPECT_EQ(first->FloorViewCount(), 1u);  // the floor view was reused, not made again
    EXPECT_EQ(Mgr().factoryViewDic.size(), 2u);
}

// When the next dock's map cannot be built, the dock on screen comes back as
// it was and the next switch is not blocked.
TEST_F(FactoryViewTest, AMapThatCannotBeBuiltKeepsTheDockOnScreen) {
    BootPort();
    UnlockFloors(2);
    FactoryView* first = Port();
    RefMap::cacheMap.Clear();
    D2TableMgr::LoadByTable(RefMap::cacheMap,
                            D2TableMgr::LoadTableByText(RefMap::TableName(),
                                                        "caption\nIndex\tMapName\tShowZoo\tFactoryType\n"
                                                        "1\tFishing Harbour\tFalse\tCrane\n"
                                                        "2\tNo Such Dock\tFalse\tCrane\n",
                                                        2, 3));
    Mgr().NextFactor(true);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Factory/No Such Dock"));
    EXPECT_FALSE(Mgr().inChange);
    EXPECT_EQ(Port(), first);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    EXPECT_EQ(first->State, ItemState::InUse);
    EXPECT_TRUE(first->ItemGO->activeSelf());
    ASSERT_NE(ViewOf(Floor(1, 2)), nullptr);
    EXPECT_EQ(ViewOf(Floor(1, 2))->State, ItemState::InUse);
    EXPECT_EQ(first->lockCtrl->floorInfo, &Floor(1, 3));
    EXPECT_TRUE(first->lockCtrl->ItemGO->activeSelf());
    EXPECT_EQ(Mgr().lastFactoryInfo, &Factory(1));
}

// A world reset: every cached view is cleared, then the first dock's view is
// built again, even when it is the dock that was on screen.
void FactoryViewTest::WorldChangeFrom(int from) {
    BootPort();
    UnlockFloors(3);
    if (from == 2) {
        Mgr().NextFactor(true);
        UnlockFloors(1);
    }
    FactoryView* old = Port();
    std::vector<std::string> seen;
    Subscriptions subs;
    subs.Add(Send::RegisterMsg<SendType::WorldChange>([&](int) {
        // FactoryViewMgr hears it first: by now every view but the new one is cleared.
        for (const auto& [id, view] : Mgr().factoryViewDic)
            if (view.get() != Port()) seen.push_back(view->State == ItemState::None ? "cleared" : "in use");
    }));
    FactoryMgr::Instance().Reset();
    FactoryMgr::Instance().EnterResetWorld();
    for (const std::string& s : seen) EXPECT_EQ(s, "cleared");
    EXPECT_EQ(seen.size(), from == 2 ? 1u : 0u);
    ASSERT_NE(Port(), nullptr);
    EXPECT_EQ(Port()->factoryInfo, &Factory(1));
    EXPECT_EQ(Port()->State, ItemState::InUse);
    EXPECT_TRUE(Port()->ItemGO->activeSelf());
    EXPECT_TRUE(Port()->floorViewDic.empty());  // every floor locked again
    EXPECT_EQ(Port()->lockCtrl->floorInfo, &Floor(1, 1));
    EXPECT_TRUE(Port()->lockCtrl->ItemGO->activeSelf());
    if (from == 2) {
        EXPECT_EQ(old->State, ItemState::None);
        EXPECT_FALSE(old->ItemGO->activeSelf());
    }
}

TEST_F(FactoryViewTest, AWorldChangeFromTheFirstDockBuildsItAgain) {
    WorldChangeFrom(1);
}

TEST_F(FactoryViewTest, AWorldChangeFromAnotherDockClearsItBeforeTheFirstIsBuilt) {
    WorldChangeFrom(2);
}

TEST_F(FactoryViewTest, TrucksDeliverToTheFloorThatStocksLeastTheLastOfEqualsWinning) {
    BootPort();
    EXPECT_EQ(Port()->GetMinContainerCrane(), nullptr);  // nothing unlocked
    EXPECT_FALSE(Port()->HasUnlockCrane());
    UnlockFloors(3);
    EXPECT_TRUE(Port()->HasUnlockCrane());
    struct Case {
        int stock[3], promised[3], expected;
    };
    for (const Case& c :
         {Case{{3, 2, 2}, {0, 0, 0}, 3}, Case{{3, 2, 2}, {0, 0, 1}, 2}, Case{{1, 1, 1}, {0, 0, 0}, 3},
          Case{{0, 4, 4}, {0, 0, 0}, 1}, Case{{2, 0, 1}, {0, 2, 0}, 3}}) {
        for (int i = 0; i < 3; ++i) {
            Floor(1, i + 1).SetContainerCount(c.stock[i]);
            Floor(1, i + 1).PreAddContainerCount = c.promised[i];
        }
        EXPECT_EQ(Port()->GetMinContainerCrane(), ViewOf(Floor(1, c.expected)))
            << c.stock[0] << c.stock[1] << c.stock[2] << " + " << c.promised[0] << c.promised[1]
            << c.promised[2];
    }
}

TEST_F(FactoryViewTest, TheLockPanelOffersTheNextFloorInEachOfItsStates) {
    BootPort();
    LockCtrl& lock = *Port()->lockCtrl;
    // Lock, and free: "Free".
    EXPECT_EQ(lock.floorInfo->State, FloorState::Lock);
    EXPECT_EQ(lock.txtCost->text, "Free");
    // Floors 1 and 2 open at once; floor 3 has a countdown.
    UnlockFloors(2);
    // Lock with a price the cash does not cover: greyed, shrunk, not pulsing.
    FloorInfo& second = Floor(1, 3);
    ASSERT_EQ(lock.floorInfo, &second);
    ASSERT_GT(second.TotalUnlockTime, 0);
    const std::string price = ToolMgr::ACNum(second.GetUnlockCost(), false, 3);
    EXPECT_EQ(lock.txtCost->text, price);
    EXPECT_FALSE(lock.btnUnlock->interactable);
    EXPECT_TRUE(lock.unableGO->activeSelf());
    EXPECT_FLOAT_EQ(lock.root->localScale().x, 0.75f);
    EXPECT_FALSE(lock.anim->GetBool("Active"));
    // Enough cash: the button wakes up at once (GoldChange).
    CurrencyMgr::Instance().AddCoin(second.GetUnlockCost());
    EXPECT_TRUE(lock.btnUnlock->interactable);
    EXPECT_FALSE(lock.unableGO->activeSelf());
    EXPECT_FLOAT_EQ(lock.root->localScale().x, 1.0f);
    EXPECT_TRUE(lock.anim->GetBool("Active"));
    // WaitCutDown: the countdown runs, the text is left as it was.
    lock.OnUnlockClick();
    ASSERT_EQ(second.State, FloorState::WaitCutDown);
    lock.txtCost->text = "as it was";
    lock.Refresh();
    EXPECT_EQ(lock.txtCost->text, "as it was");
    EXPECT_TRUE(lock.ItemGO->activeSelf());
    // CompleteCutDown: the price again (paid a second time to confirm).
    clock().AdvanceSeconds(second.TotalUnlockTime * 60 + 1);
    Run(1.5);
    ASSERT_EQ(second.State, FloorState::CompleteCutDown);
    EXPECT_EQ(lock.txtCost->text, price);
    // Every floor open: the panel hides.
    Factory(1).UnlockAll();
    EXPECT_EQ(lock.floorInfo, nullptr);
    EXPECT_FALSE(lock.ItemGO->activeSelf());
    lock.CheckButton();
    EXPECT_FALSE(lock.ItemGO->activeSelf());
}

// The panel stands on the yard side of z = 0 at 15.9, on the far side at -14.6.
TEST_F(FactoryViewTest, TheLockPanelStandsOnTheSideOfItsAnchor) {
    BootPort();
    UnlockFloors(1);
    LockCtrl& lock = *Port()->lockCtrl;
    engine::Transform* anchor = Port()->GetFloorPoint(1);
    ASSERT_NE(anchor, nullptr);
    struct Case {
        float anchorZ, panelZ;
    };
    for (const Case& c : {Case{0.0f, 15.9f}, Case{-0.1f, -14.6f}, Case{3.0f, 15.9f}, Case{-40.0f, -14.6f}}) {
        const engine::Vector3 p = anchor->position();
        anchor->SetPosition({p.x, p.y, c.anchorZ});
        lock.Refresh();
        const engine::Vector3 at = lock.ItemGO->transform().position();
        EXPECT_FLOAT_EQ(at.z, c.panelZ) << c.anchorZ;
        EXPECT_FLOAT_EQ(at.x, anchor->position().x) << c.anchorZ;
    }
}

// A press and release on a floor opens its panel only when the finger moved
// less than 15 pixels; a tap on another floor moves the panel there; a tap on
// the ground closes them all.
TEST_F(FactoryViewTest, AFloorOpensOnATapNotOnADrag) {
    BootPort();
    UnlockFloors(2);
    FloorView* first = ViewOf(Floor(1, 1));
    FloorView* second = ViewOf(Floor(1, 2));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(Floor(1, 1).IsOpenUpgradeUI);
    const engine::Vector2 at = OnScreen(first->GetCurContainerPos());
    ASSERT_EQ(engine::EventSystem::Current().RaycastWorld(at), first->ItemGO);
    struct Case {
        float moved;
        bool opens;
    };
    for (const Case& c : {Case{0, true}, Case{14, true}, Case{15, false}, Case{40, false}}) {
        Port()->OnClickEvent();
        Run(0.3);  // the panel shrinks away
        Drag(at, {at.x + c.moved, at.y});
        EXPECT_EQ(Floor(1, 1).IsOpenUpgradeUI, c.opens) << c.moved;
    }
    Drag(at, at);
    Run(0.4);  // the panel pops in
    ASSERT_TRUE(Floor(1, 1).IsOpenUpgradeUI);
    const engine::Vector2 other = OnScreen(second->GetCurContainerPos());
    ASSERT_EQ(engine::EventSystem::Current().RaycastWorld(other), second->ItemGO);
    ASSERT_EQ(engine::EventSystem::Current().Raycast(other), nullptr);  // floor 1's panel is not in the way
    Drag(other, other);
    EXPECT_TRUE(Floor(1, 2).IsOpenUpgradeUI);
    EXPECT_FALSE(Floor(1, 1).IsOpenUpgradeUI);
    Run(0.4);
    // The sea beside the quay is the dock's ground: every panel closes.
    const engine::Vector2 sea = OnScreen({-31, -1, -25});
    ASSERT_EQ(engine::EventSystem::Current().RaycastWorld(sea), Port()->ItemGO);
    Drag(sea, {sea.x + 30, sea.y});
    EXPECT_FALSE(Floor(1, 1).IsOpenUpgradeUI);
    EXPECT_FALSE(Floor(1, 2).IsOpenUpgradeUI);
}

TEST_F(FactoryViewTest, TheStackAndItsSlotsFollowTheFloorsStock) {
    BootPort();
    UnlockFloors(2);
    FloorView& view = *ViewOf(Floor(1, 2));
    const int slots = view.containerRoot->childCount();
    ASSERT_EQ(slots, 12);
    auto slot = [&](int i) { return view.containerRoot->GetChild(i); };
    struct Case {
        int count, cur, next;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{6, 5, 6}, Case{11, 10, 11}, Case{12, 11, 11},
                          Case{20, 11, 11}}) {
        Floor(1, 2).SetContainerCount(c.count);
        EXPECT_EQ(view.GetCurContainerPos(), slot(c.cur)->position()) << c.count;
        EXPECT_EQ(view.GetNextPutContainerPos(), slot(c.next)) << c.count;
        // Every change of the stock redraws the stack (the model only publishes).
        EXPECT_EQ(ShownSlots(view), std::min(c.count, slots)) << c.count;
    }
    Floor(1, 2).AddContainer();
    Floor(1, 2).SetContainerCount(3);
    Floor(1, 2).RemoveContainer();
    EXPECT_EQ(ShownSlots(view), 2);
    // Each slot shows the container of the floor's own index.
    for (engine::Transform* s : view.containerRoot->children())
        for (int j = 0; j < s->childCount(); ++j)
            EXPECT_EQ(s->GetChild(j)->gameObject()->activeSelf(), j == 1);
}

// Two trucks unloading at one floor: the smoke stays until the last is done,
// and an extra "off" cannot leave it owing one.
TEST_F(FactoryViewTest, TheUnloadingSmokePlaysWhileAnyTruckUnloads) {
    BootPort();
    UnlockFloors(1);
    FloorView& view = *ViewOf(Floor(1, 1));
    ASSERT_FALSE(view.AddContainerFXPlaying());
    const struct {
        bool on;
        bool playing;
    } steps[] = {{true, true},   {true, true}, {false, true}, {false, false},
                 {false, false}, {true, true}, {false, false}};
    for (const auto& s : steps) {
        view.ShowAddContainerFX(s.on);
        EXPECT_EQ(view.AddContainerFXPlaying(), s.playing);
    }
}

TEST_F(FactoryViewTest, EarnPopupsShowThePayWithoutTheBoostAndGoWithTheirFloor) {
    BootPort();
    UnlockFloors(1);
    FloorView& view = *ViewOf(Floor(1, 1));
    struct Case {
        float totalMul;
        const char* text;
    };
    for (const Case& c : {Case{0, "+120"}, Case{1, "+120"}, Case{2, "+120\nx2"}, Case{1.5f, "+120\nx1.5"}}) {
        BoostMgr::Instance().TotalMul = c.totalMul;
        Floor(1, 1).AddCoin();  // FloorEarnCoin: the popup shows the floor's gain
        ASSERT_FALSE(view.earnProxyList.empty());
        EXPECT_EQ(view.earnProxyList.back()->txtEarn->text, c.text) << c.totalMul;
    }
    BoostMgr::Instance().TotalMul = 0;
    ASSERT_EQ(view.earnProxyList.size(), 4u);
    EXPECT_EQ(ComponentPoolMgr<FxEarnProxy>::GetPool().usingList.size(), 4u);
    // Two seconds on, each goes back to the pool by itself.
    Run(2.2);
    EXPECT_TRUE(view.earnProxyList.empty());
    EXPECT_TRUE(ComponentPoolMgr<FxEarnProxy>::GetPool().usingList.empty());
    // Clearing the floor returns what it still shows.
    Floor(1, 1).AddCoin();
    Floor(1, 1).AddCoin();
    std::vector<FxEarnProxy*> shown = view.earnProxyList;
    ASSERT_EQ(shown.size(), 2u);
    view.ClearData();
    EXPECT_TRUE(view.earnProxyList.empty());
    EXPECT_TRUE(ComponentPoolMgr<FxEarnProxy>::GetPool().usingList.empty());
    for (FxEarnProxy* p : shown) {
        EXPECT_EQ(p->State, ItemState::None);
        EXPECT_FALSE(p->ItemGO->activeSelf());
    }
    EXPECT_EQ(Floor(1, 1).View, nullptr);
}

// The crane shows the look of its floor's level, and its loop lasts the floor's cycle time.
TEST_F(FactoryViewTest, TheCraneShowsItsLevelsLook) {
    BootPort();
    UnlockFloors(1);
    FloorView& view = *ViewOf(Floor(1, 1));
    struct Case {
        int level, look;
    };
    for (const Case& c : {Case{1, 0}, Case{9, 0}, Case{10, 1}, Case{24, 1}, Case{25, 2}}) {
        Floor(1, 1).SetLevel(c.level);
        view.Refresh();
        const auto& looks = view.craneView->levelList;
        ASSERT_EQ(looks.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(looks[i]->activeSelf(), i == c.look) << c.level;
        // One get + put loop lasts the floor's cycle time at every level.
        EXPECT_FLOAT_EQ(view.craneView->animCtrl->CycleLength() / view.craneView->anim->speed,
                        Floor(1, 1).ProductTimeAtLevel(c.level))
            << c.level;
    }
}

}  // namespace
