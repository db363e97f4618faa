// The container chain through a player's afternoon: two docks at work, switched
// between at odd moments, with upgrades (a truck gaining a bed mid-load) and
// unlocks in between. Every container made is carried, landed or given back;
// every landed one is stocked, in a crane's hands or shipped; every promise to
// a floor is held by a truck on its way; no count goes below zero.
#include <gtest/gtest.h>

#include <random>
#include "engine/resources/Template.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/ForkliftView.h"
#include "game/logistics/TruckView.h"
#include "game/view/CraneView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "support/TestEnv.h"

namespace {
class VehicleSwitchTest : public GameHarness {};

TEST_F(VehicleSwitchTest, SwitchesUpgradesAndUnlocksNeitherMakeNorLoseAContainer) {
    BootPort();
    CurrencyMgr::Instance().SetGold(1e30);
    FactoryMgr& fm = FactoryMgr::Instance();
    ASSERT_TRUE(fm.GetCurrentFactory()->FloorDic()[0]->TryUnlock(true, false));
    ASSERT_TRUE(fm.GetCurrentFactory()->FloorDic()[1]->TryUnlock(true, false));
    CarMgr& cars = CarMgr::Instance();
    for (int i = 0; i < 4; ++i) cars.Unlock(CarType::Forklift);
    for (int i = 0; i < 4; ++i) cars.Unlock(CarType::Truck);
    FactoryInfo* f2 = fm.FindFactory(2);
    ASSERT_NE(f2, nullptr);
    ASSERT_TRUE(f2->FloorDic()[0]->TryUnlock(true, false));
    FloorInfo& second = *f2->FloorDic()[0];
    // Stock plus shipped, so containers that have already left the floor still count as received;
    // the last check compares against this.
    const int64_t second0 = second.ContainerCount() + second.ShippedCount;
    int switches = 0;
    int64_t stock0 = 0;
    for (int id : {1, 2})
        for (const auto& floor : fm.FindFactory(id)->FloorDic())
            stock0 += floor->ContainerCount() + floor->ShippedCount;
    // Three balances that must hold at any moment, mid-load or mid-switch, so it is called right
    // after a switch or truck upgrade as well as after each run.
    auto check = [&](const char* when, int step) {
        const auto& l = cars.ledger;
        // With 10 loaded, 2 returned and 5 delivered, exactly 3 must be on vehicles.
        ASSERT_EQ(l.loaded - l.returned, ContainersOnVehicles() + l.delivered) << when << " step " << step;
        int promised = 0;
        // The cast gives null for a car without a view, which then adds no promise.
        for (const auto& car : cars.GetCarList(CarType::Truck))
            if (auto* t = dynamic_cast<TruckView*>(car->View)) promised += t->PromisedCount();
        int pre = 0;
        for (int id : {1, 2})
            for (const auto& floor : fm.FindFactory(id)->FloorDic()) {
                ASSERT_GE(floor->PreAddContainerCount, 0) << when << " step " << step;
                ASSERT_GE(floor->ContainerCount(), 0) << when << " step " << step;
                pre += floor->PreAddContainerCount;
            }
        // The left side sums the floors of both docks, the right side only the trucks in the
        // current list, so a promise left behind on a floor by a switch fails here.
        ASSERT_EQ(pre, promised) << when << " step " << step;
        int64_t onFloors = 0;
        for (int id : {1, 2})
            for (const auto& floor : fm.FindFactory(id)->FloorDic())
                onFloors += floor->ContainerCount() + floor->ShippedCount;
        FactoryView* port = FactoryViewMgr::Instance().currentFactoryView;
        // A container in a crane's hands is in neither the stock nor the shipped count, so it is
        // added as one.
        for (const auto& [fid, view] : port->floorViewDic)
            if (view->craneView && view->craneView->hasContainer) ++onFloors;
        ASSERT_EQ(onFloors, stock0 + l.delivered) << when << " step " << step;
    };
    // The fixed seed repeats the same sequence of steps, so a failing step number can be reached
    // again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int step = 0; step < 120; ++step) {
        // One draw picks the action: 15% switch, 10% truck upgrade, 5% forklift upgrade, 3% truck
        // unlock; the other 67% only let time pass.
        const float r = u(rng);
        if (r < 0.15f) {
            // True from dock 1 and false otherwise, so the switches alternate between the two
            // docks.
            FactoryViewMgr::Instance().NextFactor(fm.CurFactoryID() == 1);
            ++switches;
            if (cars.GetUnlockCount(CarType::Truck) < 3) {
                cars.Unlock(CarType::Forklift);
                cars.Unlock(CarType::Truck);
                cars.Unlock(CarType::Truck);
            }
            check("switch", step);
        } else if (r < 0.25f) {
            cars.Upgrade(CarType::Truck);
            check("upgrade truck", step);
        } else if (r < 0.3f) {
            cars.Upgrade(CarType::Forklift);
        } else if (r < 0.33f) {
            cars.Unlock(CarType::Truck);
        }
        // Between 0.1 and 12.1 seconds, so the next action lands at varied points of a load or
        // drive; a draw of 0.5 gives 6.1 seconds, about 183 frames.
        const float secs = 0.1f + 12 * u(rng);
        for (float t = 0; t < secs; t += 1.0f / 30) Run(1.0 / 30);
        check("run", step);
    }
    // The run did switch, and both docks were delivered to.
    EXPECT_GT(switches, 10);
    // Without a single give-back, the returned term of the balance would have gone untested.
    EXPECT_GT(cars.ledger.returned, 0);
    EXPECT_GT(second.ContainerCount() + second.ShippedCount, second0);
}
}  // namespace
