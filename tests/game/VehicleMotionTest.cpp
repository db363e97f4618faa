// The vehicles in motion on the port: the ground graph joins every stop of
// each half of the yard and keeps off the water, the buildings and the
// lawns; a locked truck is cut out of it; a truck crossing the yard's halves
// takes the matching bridge the stated way and otherwise keeps to its own
// half; trailers keep their spacing through bends, swinging round behind;
// two trucks meeting in the check zone never wait for each other; a held
// truck ignores speed refreshes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/nav/Navigation.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarCheck.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/PathCtrl.h"
#include "game/logistics/TruckView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "support/TestEnv.h"

namespace {

constexpr double kFrame = 1.0 / 30;

class VehicleMotionTest : public GameHarness {
protected:
    void BootPort(int trucks) {
        GameHarness::BootPort();
        FloorInfo& floor = *FactoryMgr::Instance().GetCurrentFactory()->FloorDic()[0];
        CurrencyMgr::Instance().AddCoin(floor.GetUnlockCost());
        ASSERT_TRUE(floor.TryUnlock(true, false));
        CurrencyMgr::Instance().SetGold(1e30);
        for (int i = 0; i < trucks; ++i) ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    }
    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static TruckView* Truck(int index) {
        return dynamic_cast<TruckView*>(CarMgr::Instance().GetCarList(CarType::Truck)[index]->View);
    }
    static void Place(TruckView* truck, engine::Vector3 at, float yaw) {
        truck->Object()->transform().SetPositionAndRotation(at, engine::Quaternion::FromEuler(0, yaw, 0));
    }
    static float Yaw(const engine::Transform* t) {
        const engine::Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    }
    static float Ground(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

std::string S(engine::Vector3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

struct Rect {
    float x0, z0, x1, z1;
    bool Contains(engine::Vector3 p) const { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; }
};

// Where no wheel goes (docs/port-layout.md): the channel, the warehouse and
// the office, the lawns between the quay road and the yard lane (but for
// their two asphalt crossings), the dark lawn by the office.
const Rect kNoGo[] = {
    {-200, -36, 300, 0},     {-66.4f, 53.6f, -41.6f, 70.4f},
    {23.5f, 91, 38.5f, 101}, {-78, 31, -24, 35},
    {-16, 31, 36, 35},       {44, 31, 56, 35},
    {14, 80, 48, 112},
};

TEST_F(VehicleMotionTest, TheGroundGraphJoinsEveryStopOfEachHalfAndKeepsOffWaterBuildingsAndLawns) {
    BootPort(0);
    const engine::Navigation& nav = engine::Navigation::Current();
    ASSERT_GT(nav.nodeCount(), 0);  // scanned when the factory was shown
    std::vector<engine::Vector3> north, south;
    for (int i = 0; i < 8; ++i) north.push_back(Port()->ForkliftStartPosRoot->GetChild(i)->position());
    for (int i = 0; i < 6; ++i) north.push_back(Port()->TruckStartPosRoot->GetChild(i)->position());
    PathCtrl& paths = *Port()->pathCtrl;
    north.push_back(paths.GetPoint(PathCtrl::WAREHOUSE)->position());
    north.push_back(paths.GetPath(PathCtrl::OUT_WAREHOUSE)->Evaluate(0));
    north.push_back(paths.GetPath(PathCtrl::TRUCK_LINE)->Evaluate(1));
    north.push_back(paths.GetPath(PathCtrl::TRUCK_LINE)->Evaluate(0));
    for (int i = 0; i < 10; ++i) north.push_back({-40.f + 18 * i, 0, TruckView::FLOOR_STOP_DISTANCE});
    for (const char* bridge : {PathCtrl::TO_LEFT_BRIGE, PathCtrl::TO_RIGHT_BRIGE}) {
        north.push_back(paths.GetPath(bridge)->Evaluate(0));
        south.push_back(paths.GetPath(bridge)->Evaluate(1));
    }
    south.push_back({-20, 0, -56});  // where the extra truck starts
    auto check = [&](engine::Vector3 from, engine::Vector3 to) {
        const std::vector<engine::Vector3> path = nav.FindPath(from, to);
        ASSERT_FALSE(path.empty()) << S(from) << " to " << S(to);
        engine::Vector3 a = from;
        for (engine::Vector3 b : path) {
            const int samples = static_cast<int>(Ground(a, b) / 0.5f) + 1;
            for (int k = 0; k <= samples; ++k) {
                const engine::Vector3 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples));
                for (const Rect& r : kNoGo)
                    ASSERT_FALSE(r.Contains(p)) << S(p) << " on the way " << S(from) << " to " << S(to);
            }
            a = b;
        }
    };
    for (const auto* half : {&north, &south})
        for (engine::Vector3 from : *half)
            for (engine::Vector3 to : *half) check(from, to);
    // Nothing joins the halves but the bridges' curves.
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    EXPECT_TRUE(nav.FindPath(north[0], south[0]).empty());
}

TEST_F(VehicleMotionTest, AFullFleetAtWorkStaysOutOfTheWaterAndTheBuildingsAndKeepsDelivering) {
    BootPort(CarMgr::MAX_TRUCK_COUNT);
    for (int i = 0; i < CarMgr::MAX_FORKLIFT_COUNT; ++i)
        ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Forklift).IsOk());
    const Rect hard[] = {kNoGo[0], kNoGo[1], kNoGo[2]};  // the channel, the warehouse, the office
    std::vector<const engine::Transform*> bodies;
    for (CarType type : {CarType::Forklift, CarType::Truck})
        for (const auto& car : CarMgr::Instance().GetCarList(type))
            bodies.push_back(car->View->GetTransform());
    int landedBefore = 0;
    for (int minute = 0; minute < 4; ++minute) {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            Run(kFrame);
            for (const engine::Transform* t : bodies)
                for (const Rect& r : hard)
                    ASSERT_FALSE(r.Contains(t->position()) && t->position().y < 5) << S(t->position());
        }
        // Every minute more containers land: nobody is stuck.
        const int landed = CarMgr::Instance().ledger.delivered;
        EXPECT_GT(landed, landedBefore) << "minute " << minute;
        landedBefore = landed;
    }
}

TEST_F(VehicleMotionTest, ALockedTruckIsCutOutOfTheGroundGraphUntilItIsUnlocked) {
    BootPort(1);
    const engine::Navigation& nav = engine::Navigation::Current();
    // The waypoint under each bay's parked truck.
    auto bayNode = [&](int i) {
        const engine::Vector3 bay = Port()->TruckStartPosRoot->GetChild(i)->position();
        for (int n = 0; n < nav.nodeCount(); ++n)
            if (Ground(nav.NodePosition(n), bay) < 5) return n;
        return -1;
    };
    for (int i = 0; i < 6; ++i) {
        ASSERT_GE(bayNode(i), 0) << i;
        EXPECT_EQ(nav.Blocked(bayNode(i)), i > 0) << "truck " << i;
    }
    ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
    EXPECT_FALSE(nav.Blocked(bayNode(1)));
    EXPECT_TRUE(nav.Blocked(bayNode(2)));
    // The truck leaves its bay through its own waypoint, once the camera has looked at it.
    Run(1.5);
    EXPECT_GT(
        Ground(Truck(1)->GetTransform()->position(), Port()->TruckStartPosRoot->GetChild(1)->position()), 3);
}

TEST_F(VehicleMotionTest, ATruckCrossesToTheOtherHalfOfTheYardByTheMatchingBridgeTheStatedWay) {
    BootPort(1);
    TruckView* truck = Truck(0);
    ASSERT_NE(truck, nullptr);
    Run(1.5);  // its own round has begun (after the camera's look); the moves below replace it
    struct Case {
        engine::Vector3 from, to;
        const char* bridge;  // none: no bridge at all
        float bridgeX;
        bool forward;
    } cases[] = {
        {{100, 0, -66}, {50, 0, 27}, PathCtrl::TO_LEFT_BRIGE, 148, false},
        {{50, 0, 27}, {100, 0, -66}, PathCtrl::TO_RIGHT_BRIGE, 162, true},
        {{-20, 0, -66}, {120, 0, -66}, nullptr, 0, true},
        {{-4, 0, 27}, {86, 0, 18}, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bridge ? c.bridge : "same side");
        Place(truck, c.from, 90);
        bool arrived = false;
        truck->AIMove(c.to, [&] { arrived = true; });
        const engine::Spline* expected = c.bridge ? Port()->pathCtrl->GetPath(c.bridge).get() : nullptr;
        int onBridge = 0;
        float firstZ = 0, lastZ = 0;
        bool wrongCurve = false, wet = false, offDeck = false;
        for (double t = 0; t < 60 && !arrived; t += kFrame) {
            Run(kFrame);
            const engine::Vector3 p = truck->GetTransform()->position();
            if (const engine::Spline* on = truck->Move().CurrentSpline()) {
                wrongCurve |= on != expected || truck->Move().isForward != c.forward;
                offDeck |= std::fabs(p.x - c.bridgeX) > 0.5f;
                if (onBridge++ == 0) firstZ = p.z;
                lastZ = p.z;
            } else {
                // Off the bridge the channel (z -36..0) is water.
                wet |= p.z < 0 && p.z > -36;
            }
        }
        EXPECT_TRUE(arrived);
        EXPECT_LT(Ground(truck->GetTransform()->position(), c.to), TruckView::END_REACH + 0.05f);
        EXPECT_FALSE(wrongCurve);
        EXPECT_FALSE(wet);
        EXPECT_FALSE(offDeck);
        if (!c.bridge) {
            EXPECT_EQ(onBridge, 0);
            continue;
        }
        ASSERT_GT(onBridge, 0);
        // From the island the bridge runs from its island end to its quay end, and the other way.
        EXPECT_EQ(firstZ < lastZ, !c.forward) << firstZ << " -> " << lastZ;
        EXPECT_GT(std::fabs(lastZ - firstZ), 80);
    }
}

TEST_F(VehicleMotionTest, TrailersKeepTheirSpacingThroughBendsAndSwingRoundBehind) {
    BootPort(1);
    while (CarMgr::Instance().GetCarList(CarType::Truck)[0]->Level() < 11)
        ASSERT_TRUE(CarMgr::Instance().Upgrade(CarType::Truck).IsOk());
    TruckView* truck = Truck(0);
    ASSERT_EQ(truck->TrailCount(), 3);
    CarInfo& info = *CarMgr::Instance().GetCarList(CarType::Truck)[0];
    float worstGap = 0, widestSwing = 0, lowest = 100;
    // From its bay to the truck queue's end: out of the bay, along the lane,
    // round the corner and 44 straight up the queue's last leg.
    for (double t = 0; t < 30 && info.CurState() != CarState::Truck_LineToGetContainer; t += kFrame) {
        Run(kFrame);
        for (int i = 1; i < truck->TrailCount(); ++i) {
            const engine::Transform* ahead = truck->TrailTransform(i - 1);
            const engine::Transform* bed = truck->TrailTransform(i);
            worstGap = std::max(worstGap, std::fabs((ahead->position() - bed->position()).magnitude() -
                                                    TruckView::FOLLOW_OFFSET));
            widestSwing = std::max(widestSwing, std::fabs(engine::Mathf::DeltaAngle(Yaw(ahead), Yaw(bed))));
            lowest = std::min(lowest, bed->position().y);
        }
    }
    ASSERT_EQ(info.CurState(), CarState::Truck_LineToGetContainer);
    EXPECT_LT(worstGap, 1e-3f);
    // The trailers lag the turns (not a rigid bar) ...
    EXPECT_GT(widestSwing, 10);
    EXPECT_GE(lowest, TruckView::FOLLOW_Y - 1e-4f);
    // ... and have lined up again behind it on the straight.
    for (int i = 1; i < truck->TrailCount(); ++i)
        EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(Yaw(truck->TrailTransform(i - 1)),
                                                      Yaw(truck->TrailTransform(i)))),
                  5)
            << "trailer " << i;
}

TEST_F(VehicleMotionTest, OfTwoTrucksMeetingInTheCheckZoneTheFirstToStopWaitsAndTheOtherPasses) {
    // Locked trucks stand where they are put and are moved by hand here. A
    // truck facing +x at x has its stop volume over x + 5 .. x + 9 and its bed
    // over x - 4.2 .. x + 3 (mirrored when facing -x).
    BootPort(0);
    TruckView* trucks[] = {Truck(0), Truck(1)};
    auto apart = [&] {
        Place(trucks[0], {-60, 0, -100}, 90);
        Place(trucks[1], {60, 0, -100}, -90);
        Run(kFrame);
    };
    struct Case {
        const char* what;
        int west;          // the truck at x 0 facing +x; the other stands at x 11
        float otherYaw;    // -90: head on, each volume over the other's bed; 90: ahead, going the same way
        bool bothReached;  // both volumes over a bed: exactly one waits
    } cases[] = {
        {"head on, truck 0 west", 0, -90, true},
        {"head on, truck 1 west", 1, -90, true},
        {"truck 1 ahead of truck 0", 0, 90, false},
        {"truck 0 ahead of truck 1", 1, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apart();
        TruckView* west = trucks[c.west];
        TruckView* east = trucks[1 - c.west];
        Place(west, {0, 0, -100}, 90);
        Place(east, {11, 0, -100}, c.otherYaw);
        Run(kFrame);
        ASSERT_NE(west->IsStopped(), east->IsStopped());
        TruckView* held = west->IsStopped() ? west : east;
        TruckView* passer = held == west ? east : west;
        if (!c.bothReached) {
            EXPECT_EQ(held, west);  // the one behind waits
        }
        EXPECT_EQ(held->Check()->targetCar, passer->Check());
        EXPECT_FLOAT_EQ(held->Speed(), 0);
        EXPECT_FLOAT_EQ(passer->Speed(), TruckView::BASE_SPEED);
        // The other drives on its way, through and 60 beyond, never held; the
        // waiting one stays put until the other's bed has left its volume.
        const engine::Vector3 dir = passer->GetTransform()->forward();
        const engine::Vector3 from = passer->GetTransform()->position();
        const float yaw = Yaw(passer->GetTransform());
        bool passerHeld = false, releasedEarly = false;
        for (int step = 1; step <= 60; ++step) {
            Place(passer, from + dir * static_cast<float>(step), yaw);
            Run(kFrame);
            passerHeld |= passer->IsStopped();
            if (step < 3) releasedEarly |= !held->IsStopped();
        }
        EXPECT_FALSE(passerHeld);
        EXPECT_FALSE(releasedEarly);
        EXPECT_FALSE(held->IsStopped());
        EXPECT_EQ(held->Check()->targetCar, nullptr);
        EXPECT_FLOAT_EQ(held->Speed(), TruckView::BASE_SPEED);
    }
    // Outside the check zone (z >= -80) nobody stops.
    apart();
    Place(trucks[0], {0, 0, -60}, 90);
    Place(trucks[1], {11, 0, -60}, -90);
    Run(3 * kFrame);
    EXPECT_FALSE(trucks[0]->IsStopped());
    EXPECT_FALSE(trucks[1]->IsStopped());
}

TEST_F(VehicleMotionTest, AHeldTruckIgnoresSpeedRefreshesAndTakesTheBoostWhenReleased) {
    BootPort(1);
    TruckView* truck = Truck(0);
    truck->Check()->Stop(true);
    EXPECT_TRUE(truck->IsStopped());
    EXPECT_FLOAT_EQ(truck->Speed(), 0);
    truck->RefreshSpeed();
    ASSERT_TRUE(FactoryMgr::Instance().StartBoost().IsOk());  // every view refreshes its speed
    EXPECT_FLOAT_EQ(truck->Speed(), 0);
    EXPECT_FLOAT_EQ(truck->Move().speed, 0);
    // Another truck refreshes as usual meanwhile.
    EXPECT_FLOAT_EQ(Truck(1)->Speed(), TruckView::BASE_SPEED * FactoryMgr::Instance().BoostMul);
    truck->Check()->Stop(false);
    EXPECT_FLOAT_EQ(truck->Speed(), TruckView::BASE_SPEED * FactoryMgr::Instance().BoostMul);
    EXPECT_FLOAT_EQ(truck->Move().speed, truck->Speed());
    EXPECT_FLOAT_EQ(truck->AngleSpeed(), TruckView::BASE_ANGLE_SPEED * FactoryMgr::Instance().BoostMul);
    // Held when the factory is left and shown again: the new view starts free.
    truck->Check()->Stop(true);
    FactoryInfo* factory = Port()->factoryInfo;
    Port()->ClearData();
    Port()->SetData(factory, false, false, nullptr);
    EXPECT_FALSE(Truck(0)->IsStopped());
    EXPECT_FLOAT_EQ(Truck(0)->Speed(), TruckView::BASE_SPEED * FactoryMgr::Instance().BoostMul);
}

}  // namespace
