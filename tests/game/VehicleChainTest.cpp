// The vehicles of the container chain: queue slots spaced by the lengths
// ahead, the new head reporting its arrival, a full truck leaving 0.8 s after
// its last container, forklifts starting one second apart, a loaded truck
// with no floor trying again when a floor unlocks, promises withdrawn when a
// factory switch clears the trucks, and a long run that neither makes nor
// loses a container and earns.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/motion/Spline.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/Send.h"
#include "game/core/Subscription.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/ForkliftView.h"
#include "game/logistics/LineCtrl.h"
#include "game/logistics/TruckView.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/CraneView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "support/TestEnv.h"

namespace {

// ---------------------------------------------------------------- queues

std::shared_ptr<const engine::Spline> StraightLine() {
    return std::make_shared<engine::Spline>(
        std::vector<engine::Vector3>{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
}

TEST(LineQueue, EachSlotLiesTheLengthsOfTheMembersAheadFromTheHead) {
    struct Case {
        bool isForward;
        std::vector<float> lengths;
        std::vector<float> slotX;
    } cases[] = {
        // A truck with three beds (39) keeps the one behind 39 back.
        {true, {39, 13, 26}, {0, 39, 52}},
        {false, {6, 6, 6, 6}, {200, 194, 188, 182}},
        {true, {13}, {0}},
        // Past the end of the curve the slots stay at its end.
        {true, {150, 100}, {0, 150}},
        {true, {150, 100, 13}, {0, 150, 200}},
    };
    for (const Case& c : cases) {
        LineCtrl line(StraightLine(), c.isForward);
        std::vector<std::unique_ptr<LineView>> members;
        for (float length : c.lengths) {
            members.push_back(std::make_unique<LineView>());
            members.back()->SplineInerval = length;
            members.back()->SetLine(&line);
        }
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(members[i]->LineIndex, static_cast<int>(i));
            EXPECT_NEAR(members[i]->targetPos.x, c.slotX[i], 0.05f) << "member " << i;
            EXPECT_NEAR(line.GetLinePoint(static_cast<int>(i)).x, c.slotX[i], 0.05f);
        }
    }
}

TEST(LineQueue, JoiningTwiceKeepsOnePlaceAndLeavingAQueueOneIsNotInDoesNothing) {
    LineCtrl line(StraightLine(), true);
    LineView a, b;
    int refreshes = 0;
    a.Init([&](engine::Vector3) { ++refreshes; }, nullptr);
    a.SetLine(&line);
    line.AddWait(&a);
    EXPECT_EQ(line.Members().size(), 1u);
    line.RemoveWait(&b);
    EXPECT_EQ(line.Members().size(), 1u);
    EXPECT_EQ(refreshes, 2);  // the join and the repeated join; not the stranger's leave
    b.SetLine(nullptr);
    EXPECT_FALSE(b.IsInLine);
    a.SetLine(nullptr);
    EXPECT_TRUE(line.Members().empty());
    EXPECT_FALSE(a.IsInLine);
}

TEST(LineQueue, WhenTheHeadLeavesTheNextMovesUpAndReportsItsArrivalOnceWithinACheck) {
    LineCtrl line(StraightLine(), true);
    LineView head, second;
    head.SplineInerval = 39;
    engine::Vector3 slot;
    int arrivals = 0;
    second.Init([&](engine::Vector3 s) { slot = s; }, [&] { ++arrivals; });
    head.SetLine(&line);
    second.SetLine(&line);
    EXPECT_NEAR(slot.x, 39, 0.05f);
    head.SetLine(nullptr);
    EXPECT_EQ(second.LineIndex, 0);
    EXPECT_NEAR(slot.x, 0, 0.05f);
    EXPECT_TRUE(second.IsMove);
    // Still on its way: no arrival.
    second.m_Update({5, 0, 0}, 0.25f);
    EXPECT_EQ(arrivals, 0);
    // At the slot (height ignored): reported at the next check, 0.2 s of frames, once.
    second.m_Update({0, 3, 0}, 0.1f);
    EXPECT_EQ(arrivals, 0);
    second.m_Update({0, 3, 0}, 0.1f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(second.IsMove);
    second.m_Update({0, 0, 0}, 0.5f);
    EXPECT_EQ(arrivals, 1);
    second.SetLine(nullptr);
}

// ---------------------------------------------------------------- the port

class VehicleChainTest : public GameHarness {
protected:
    void BootPort(int forklifts, int trucks) {
        GameHarness::BootPort();
        FloorInfo& floor = Floor();
        CurrencyMgr::Instance().AddCoin(floor.GetUnlockCost());
        ASSERT_TRUE(floor.TryUnlock(true, false));
        CurrencyMgr::Instance().SetGold(1e30);
        for (int i = 0; i < forklifts; ++i) ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Forklift).IsOk());
        for (int i = 0; i < trucks; ++i) ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    }
    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static FloorInfo& Floor() { return *FactoryMgr::Instance().GetCurrentFactory()->FloorDic()[0]; }
    static CarInfo& Car(CarType type, int index) { return *CarMgr::Instance().GetCarList(type)[index]; }
    static TruckView* Truck(int index) { return dynamic_cast<TruckView*>(Car(CarType::Truck, index).View); }
    static ForkliftView* Forklift(int index) {
        return dynamic_cast<ForkliftView*>(Car(CarType::Forklift, index).View);
    }
    // Frames of 1/30 s until `done` or `seconds` have passed; the time taken, or -1.
    template <class F>
    double RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (done()) return t;
            Run(1.0 / 30);
        }
        return done() ? seconds : -1;
    }
    // The factory switch a player makes away and back: the view lets everything go and shows it again.
    static void ShowAgain() {
        FactoryView* port = Port();
        FactoryInfo* factory = port->factoryInfo;
        port->ClearData();
        port->SetData(factory, false, false, nullptr);
    }
};

TEST_F(VehicleChainTest, AFullTruckLeavesEightTenthsOfASecondAfterItsLastContainer) {
    BootPort(1, 1);
    CarInfo& truck = Car(CarType::Truck, 0);
    ASSERT_GT(RunUntil([&] { return truck.CurState() == CarState::Truck_GetContainer; }, 60), 0);
    ASSERT_GE(RunUntil([&] { return truck.ContainerIsMax(); }, 30), 0);
    const double left = RunUntil([&] { return truck.CurState() == CarState::Move; }, 5);
    EXPECT_GE(left, 0.8 - 1e-6);
    EXPECT_LE(left, 0.8 + 2.0 / 30);
    EXPECT_EQ(truck.NextState, CarState::Truck_PutContainer);
    EXPECT_EQ(Truck(0)->TargetFloor(), Port()->GetFloorViewWithInfo(&Floor()));
    EXPECT_EQ(Floor().PreAddContainerCount, truck.GetCurCapacity());
}

TEST_F(VehicleChainTest, ATruckPullsABedPerSixContainersAndTakesThirteenOfQueuePerBed) {
    BootPort(0, 1);
    struct Case {
        int level;
        int capacity;
        int beds;
    } cases[] = {{1, 3, 1}, {4, 6, 1}, {5, 7, 2}, {10, 12, 2}, {11, 13, 3}, {16, 18, 3}};
    for (const Case& c : cases) {
        while (Car(CarType::Truck, 0).Level() < c.level)
            ASSERT_TRUE(CarMgr::Instance().Upgrade(CarType::Truck).IsOk());
        EXPECT_EQ(Car(CarType::Truck, 0).GetCurCapacity(), c.capacity);
        EXPECT_EQ(Truck(0)->TrailCount(), c.beds) << "level " << c.level;
        EXPECT_FLOAT_EQ(Truck(0)->Line().SplineInerval, 13.f * c.beds) << "level " << c.level;
    }
    // The queue keeps the truck behind a three-bed truck 39 back from the head.
    LineCtrl& line = *Port()->lineMgr->GetLine(LineKey::TruckLine);
    LineView behind;
    ASSERT_GE(RunUntil([&] { return Car(CarType::Truck, 0).CurState() == CarState::Truck_GetContainer; }, 60),
              0);
    behind.SetLine(&line);
    ASSERT_EQ(behind.LineIndex, 1);
    EXPECT_NEAR(line.GetSpline()->Project(behind.targetPos).distance, 39, 0.1f);
    behind.SetLine(nullptr);
}

// A truck at the head that gets a second bed pushes the one behind it back
// at once: otherwise that one would stand on the new bed until the queue
// next changed.
TEST_F(VehicleChainTest, ABedAddedInTheQueueMovesTheTrucksBehindBack) {
    BootPort(0, 1);
    LineCtrl& line = *Port()->lineMgr->GetLine(LineKey::TruckLine);
    ASSERT_GE(RunUntil([&] { return Car(CarType::Truck, 0).CurState() == CarState::Truck_GetContainer; }, 60),
              0);
    LineView behind;
    behind.SetLine(&line);
    ASSERT_EQ(behind.LineIndex, 1);
    EXPECT_NEAR(line.GetSpline()->Project(behind.targetPos).distance, 13, 0.1f);
    while (Truck(0)->TrailCount() < 2) ASSERT_TRUE(CarMgr::Instance().Upgrade(CarType::Truck).IsOk());
    EXPECT_NEAR(line.GetSpline()->Project(behind.targetPos).distance, 26, 0.1f);
    behind.SetLine(nullptr);
}

TEST_F(VehicleChainTest, ForkliftsOfAShownFactoryStartOneSecondApart) {
    BootPort(3, 0);
    ShowAgain();
    auto moved = [](int i) {
        const engine::Transform* start = Port()->ForkliftStartPosRoot->GetChild(i);
        return (Forklift(i)->GetTransform()->position() - start->position()).magnitude() > 0.5f;
    };
    Run(0.5);
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    EXPECT_FALSE(moved(2));
    Run(1.0);
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(2));
    Run(1.0);
    EXPECT_TRUE(moved(2));
}

TEST_F(VehicleChainTest, ALoadedTruckWithNoFloorWaitsAndTriesAgainWhenAFloorUnlocks) {
    BootPort(1, 1);
    FloorInfo& floor = Floor();
    // As after a world reset: no floor of the factory is unlocked.
    floor.State = FloorState::Lock;
    CarInfo& truck = Car(CarType::Truck, 0);
    ASSERT_GE(RunUntil([&] { return Truck(0)->WaitsForFloor(); }, 90), 0);
    const engine::Vector3 parked = Truck(0)->GetTransform()->position();
    Run(10);
    EXPECT_TRUE(Truck(0)->WaitsForFloor());
    EXPECT_EQ(truck.CurState(), CarState::Move);
    EXPECT_EQ(floor.PreAddContainerCount, 0);
    EXPECT_LT((Truck(0)->GetTransform()->position() - parked).magnitude(), 0.01f);
    floor.State = FloorState::Unlock;
    Send::SendMsg<SendType::FloorUnlock>();
    Run(2.0 / 30);
    EXPECT_FALSE(Truck(0)->WaitsForFloor());
    EXPECT_EQ(floor.PreAddContainerCount, truck.GetCurCapacity());
    const CraneView& crane = *Port()->GetFloorViewWithInfo(&floor)->craneView;
    auto onFloor = [&] { return floor.ContainerCount() + floor.ShippedCount + (crane.hasContainer ? 1 : 0); };
    const int stock = onFloor();
    ASSERT_GE(RunUntil([&] { return truck.NextState == CarState::Truck_LineToGetContainer; }, 30), 0);
    Run(1);
    EXPECT_EQ(onFloor(), stock + truck.GetCurCapacity());
    EXPECT_EQ(floor.PreAddContainerCount, 0);
}

TEST_F(VehicleChainTest, ASwitchWithdrawsWhatClearedTrucksHadPromisedAndLandsWhatIsInTheAir) {
    struct Case {
        const char* when;
        CarState state;
        bool midUnload;
    } cases[] = {{"on the way", CarState::Move, false}, {"unloading", CarState::Truck_PutContainer, true}};
    BootPort(2, 1);
    CarInfo& truck = Car(CarType::Truck, 0);
    FloorInfo& floor = Floor();
    for (const Case& c : cases) {
        ASSERT_GE(RunUntil(
                      [&] {
                          const TruckView* view = Truck(0);
                          if (!view || truck.CurState() != c.state || !view->TargetFloor()) return false;
                          return !c.midUnload || (view->PromisedCount() > 0 && view->InFlightCount() > 0);
                      },
                      120),
                  0)
            << c.when;
        EXPECT_GT(floor.PreAddContainerCount, 0) << c.when;
        const auto& ledger = CarMgr::Instance().ledger;
        ShowAgain();
        EXPECT_EQ(floor.PreAddContainerCount, 0) << c.when;
        // Every container made is on a floor or given back; none is carried after the clear.
        EXPECT_EQ(ledger.loaded - ledger.returned, ledger.delivered) << c.when;
    }
}

TEST_F(VehicleChainTest, SixHundredSecondsMakeAndLoseNoContainerAndTheFloorEarns) {
    BootPort(1, 1);
    FloorInfo& floor = Floor();
    const CraneView& crane = *Port()->GetFloorViewWithInfo(&floor)->craneView;
    const auto& ledger = CarMgr::Instance().ledger;
    const int64_t stock0 = floor.ContainerCount() + floor.ShippedCount + (crane.hasContainer ? 1 : 0);
    const int shipped0 = floor.ShippedCount;
    int lowest = floor.ContainerCount();
    for (int frame = 0; frame < 600 * 30; ++frame) {
        Run(1.0 / 30);
        lowest = std::min(lowest, floor.ContainerCount());
        if (frame % 30) continue;
        // Warehouse -> vehicles -> floor: what was made is carried or landed.
        ASSERT_EQ(ledger.loaded - ledger.returned, ContainersOnVehicles() + ledger.delivered)
            << "frame " << frame;
        // Floor -> crane -> ships: what landed is stocked, in the crane's hands or shipped.
        ASSERT_EQ(stock0 + ledger.delivered,
                  floor.ContainerCount() + floor.ShippedCount + (crane.hasContainer ? 1 : 0))
            << "frame " << frame;
    }
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(ledger.returned, 0);
    EXPECT_GT(ledger.delivered, 0);
    const int shipped = floor.ShippedCount - shipped0;
    const double realised = shipped * floor.gain / 600.0;
    EXPECT_GT(realised, 0);
    const double shown = floor.GetPerSecondIncome();
    std::cout << "[chain] 600 s, floor 1 level " << floor.Level() << ": made " << ledger.loaded << ", landed "
              << ledger.delivered << ", shipped " << shipped << ", realised " << realised << "/s against "
              << shown << "/s shown (ratio " << realised / shown << ")\n";
}

}  // namespace

namespace {

TEST_F(VehicleChainTest, AContainerTheCraneHoldsGoesBackOnTheStackWhenTheDockIsLeft) {
    BootPort(1, 1);
    FloorInfo& floor = Floor();
    const CraneView* crane = Port()->GetFloorViewWithInfo(&floor)->craneView.get();
    // Both moments of holding: flying from the stack to the box, and in the box waiting for a ship.
    for (const bool inFlight : {true, false}) {
        ASSERT_GE(
            RunUntil([&] { return crane->hasContainer && (crane->getContainer != nullptr) == inFlight; },
                     120),
            0)
            << (inFlight ? "in flight" : "in the box");
        // Boxes the trucks have in the air land as the dock is left.
        const auto& ledger = CarMgr::Instance().ledger;
        const int64_t held = floor.ContainerCount() + floor.ShippedCount + 1 - ledger.delivered;
        ShowAgain();
        crane = Port()->GetFloorViewWithInfo(&floor)->craneView.get();
        EXPECT_FALSE(crane->hasContainer);
        EXPECT_EQ(floor.ContainerCount() + floor.ShippedCount - ledger.delivered, held)
            << (inFlight ? "in flight" : "in the box");
    }
}

}  // namespace

namespace {

// The shown effects called `name`, wherever they stand in the scene.
void ShownEffects(const engine::Transform& t, const std::string& name,
                  std::vector<const engine::Transform*>& out) {
    const engine::GameObject* go = t.gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (go->name == name || go->name == name + "(Clone)") out.push_back(&t);
    for (const engine::Transform* child : t.children()) ShownEffects(*child, name, out);
}

std::vector<const engine::Transform*> ShownEffects(const std::string& name) {
    std::vector<const engine::Transform*> out;
    for (const engine::Transform* root : engine::Scene::Current().roots()) ShownEffects(*root, name, out);
    return out;
}

TEST_F(VehicleChainTest, AnUnlockedForkliftShowsItsUnlockEffectWhereItStandsForASecond) {
    BootPort(0, 0);
    ASSERT_TRUE(ShownEffects(ForkliftView::UNLOCK_FX).empty());
    ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Forklift).IsOk());
    const engine::Vector3 bay = Port()->ForkliftStartPosRoot->GetChild(0)->position();
    const auto shown = ShownEffects(ForkliftView::UNLOCK_FX);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(engine::Vector3::Distance(shown[0]->position(), bay), 0.01f);
    // It starts at once all the same.
    EXPECT_EQ(Car(CarType::Forklift, 0).CurState(), CarState::Move);
    Run(0.9);
    EXPECT_EQ(ShownEffects(ForkliftView::UNLOCK_FX).size(), 1u);
    Run(0.2);
    EXPECT_TRUE(ShownEffects(ForkliftView::UNLOCK_FX).empty());
}

}  // namespace

namespace {

TEST_F(VehicleChainTest, AnUnlockedTruckWaitsForTheCameraThenShowsItsEffectAndStartsATenthLater) {
    BootPort(1, 0);
    std::vector<engine::Vector3> looks;
    Subscriptions subs;
    subs.Add(Send::RegisterMsg<SendType::CameraLookPos>(
        [&](engine::Vector3 pos, const MsgDone&) { looks.push_back(pos); }));
    // Two at once: the camera is busy with the first and never answers the second.
    ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    ASSERT_EQ(looks.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(engine::Vector3::Distance(looks[i], Truck(i)->GetTransform()->position()), 0.01f);
        EXPECT_TRUE(Truck(i)->UnlockPending());
        EXPECT_EQ(Car(CarType::Truck, i).CurState(), CarState::None);
    }
    EXPECT_TRUE(ShownEffects(TruckView::UNLOCK_FX).empty());
    // The look over (or, for the second, given up on), the effect plays at the truck; a tenth later it
    // starts.
    double elapsed = 0;
    for (int i = 0; i < 2; ++i) {
        const double looked = RunUntil([&] { return !Truck(i)->UnlockPending(); }, 2);
        ASSERT_GE(looked, 0) << i;
        elapsed += looked;
        EXPECT_LE(elapsed, CameraViewMgr::kLookTime + TruckView::UNLOCK_START_DELAY + 2.0 / 30) << i;
        EXPECT_EQ(Car(CarType::Truck, i).CurState(), CarState::None) << i;
        const engine::Vector3 at = Truck(i)->GetTransform()->position();
        const auto shown = ShownEffects(TruckView::UNLOCK_FX);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const engine::Transform* fx) {
            return engine::Vector3::Distance(fx->position(), at) < 0.01f;
        })) << i;
    }
    Run(TruckView::UNLOCK_START_DELAY + 1.0 / 30);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Car(CarType::Truck, i).CurState(), CarState::Move) << i;
        EXPECT_TRUE(Truck(i)->Move().isMoveing) << i;
    }
}

}  // namespace

namespace {

TEST_F(VehicleChainTest, ATruckUnlockedJustBeforeTheDockIsLeftStartsWhenItIsShownAgain) {
    BootPort(1, 0);
    ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    ShowAgain();
    // Nothing of the cleared view's wait runs; the new view starts the truck as any unlocked one.
    EXPECT_FALSE(Truck(0)->UnlockPending());
    Run(1);
    EXPECT_TRUE(ShownEffects(TruckView::UNLOCK_FX).empty());
    EXPECT_GE(RunUntil([&] { return Car(CarType::Truck, 0).CurState() == CarState::Truck_GetContainer; }, 60),
              0);
}

}  // namespace
