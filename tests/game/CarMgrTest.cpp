// The vehicle fleet: prices and levels, the refusals of unlock and upgrade,
// binding to a factory's records, the extra vehicles and the vehicle states.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/EconomyTestFixture.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarInfoSaveData.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/CarView.h"
#include "game/save/JsonDic.h"
#include "game/save/SaveMgr.h"

namespace {

// Exercises the one CarMgr fleet as it is bound to one factory after another. Show binds the fleet
// to a factory's saved records, Unlock and Upgrade then change those records against the gold in
// CurrencyMgr, and LeaveFactory lets go of them again. The vehicle objects of the fleet outlive
// such a change, while the extra reward vehicles are taken out and put back. Prices come from the
// shown factory's first floor, so a factory has to be shown before prices are read, and a floor
// unlocked before vehicles are.
CarMgr& cars() {
    return CarMgr::Instance();
}

// A view that notes what its model tells it.
class RecordingView : public CarView {
public:
    // Holds the callbacks in the order they came, so a test can compare the whole sequence and not
    // just which ones happened.
    std::vector<std::string> calls;
    void RefreshSpeed() override { calls.push_back("RefreshSpeed"); }
    void StateEnter(CarState state) override { calls.push_back(std::string("Enter ") + CarStateName(state)); }
    void StateExit(CarState state) override { calls.push_back(std::string("Exit ") + CarStateName(state)); }
    void Unlock() override { calls.push_back("Unlock"); }
    void Upgrade() override { calls.push_back("Upgrade"); }
    void Clear() override { calls.push_back("Clear"); }
};

}  // namespace

class CarMgrTest : public EconomyTest {
protected:
    // Starts play but shows no factory. Each test calls Show itself, which leaves room to plant
    // saved records or start a reward before the fleet first reads them.
    void SetUp() override {
        EconomyTest::SetUp();
        Boot();
        StartPlay();
    }
    // What the factory view does when it shows factory `id`, leaving the one shown.
    void Show(int id) {
        // The old factory is left first, so its vehicles go back to the idle state, drop their
        // views and lose the extra ones before new records are bound. On the first call no factory
        // is shown and there is nothing to leave.
        if (cars().GetFactoryInfo()) cars().LeaveFactory();
        cars().ShowFactory(&Factory(id), nullptr);
    }
    // Frames of game time for the delayed calls.
    void Tick(double seconds, float step = 0.1f) {
        // Adding 0.5 rounds to the nearest whole number of frames. 0.7 / 0.1f comes out just under
        // 7, which would be cut to 6 without it. Time moves before Update, so the delayed calls
        // see the new frame's time.
        for (long i = 0; i < static_cast<long>(seconds / step + 0.5); ++i) {
            engine::Time::Advance(step);
            TimeDelayCtrl::Instance()->Update();
        }
    }
    // Counts the vehicle records registered in one save group, whose number is the factory id
    // here. A group also may hold records of other types, which the cast turns into null and the
    // sum skips. An absent group counts as 0.
    static size_t VehicleRecords(int group) {
        const auto& groups = SaveMgr::Instance()->Groups();
        auto it = groups.find(group);
        if (it == groups.end()) return 0;
        size_t n = 0;
        for (const auto& record : it->second.saveDataList)
            n += dynamic_cast<CarInfoSaveData*>(record.get()) != nullptr;
        return n;
    }
};

// ---------------------------------------------------------------- prices and levels

TEST_F(CarMgrTest, UnlockPricesGrowFifteenfoldAfterTheFreeFirstVehicle) {
    // Factory 1's first floor is free, so the base is 1000. 15^7 in single
    // precision is 170859376, one more than the exact power.
    struct Kind {
        CarType type;
        // Entry n is the price of vehicle n + 1, so the length of the list is also the number of
        // places in the fleet.
        std::vector<double> prices;
    } kinds[] = {
        {CarType::Forklift, {0, 15e3, 225e3, 3375e3, 50625e3, 759375e3, 11390625e3, 170859376e3}},
        {CarType::Truck, {0, 15e3, 225e3, 3375e3, 50625e3, 759375e3}},
    };
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    for (const Kind& kind : kinds) {
        for (size_t n = 0; n < kind.prices.size(); ++n) {
            SCOPED_TRACE(std::string(CarTypeName(kind.type)) + " number " + std::to_string(n + 1));
            // After the free first one, the price is the base times 15 to the number already
            // unlocked: with two unlocked, 1000 x 225 = 225000.
            EXPECT_EQ(cars().GetUnlockCost(kind.type), kind.prices[n]);
            // The 7 extra coins must be what remains, which shows that exactly the quoted price
            // was taken.
            SetGold(kind.prices[n] + 7);
            const ActionResult result = cars().Unlock(kind.type);
            ASSERT_TRUE(result.IsDone()) << result.reasonKey;
            EXPECT_EQ(result.cost, kind.prices[n]);
            EXPECT_EQ(CurrencyMgr::Instance().Gold(), 7);
            EXPECT_EQ(cars().GetUnlockCount(kind.type), static_cast<int>(n + 1));
        }
        EXPECT_TRUE(cars().UnlockIsMax(kind.type));
        EXPECT_EQ(cars().Unlock(kind.type).reasonKey, "Max");
    }
}

TEST_F(CarMgrTest, UpgradesCostEightfoldPerLevelAndRaiseCapacityByOne) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    struct Kind {
        CarType type;
        int top;
        // The top capacity is the top level plus 2: 9 + 2 = 11 for forklifts and 16 + 2 = 18 for
        // trucks.
        int topCapacity;
    } kinds[] = {{CarType::Forklift, 9, 11}, {CarType::Truck, 16, 18}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(CarTypeName(kind.type));
        EXPECT_EQ(cars().GetCarMaxLevel(kind.type), kind.top);
        EXPECT_EQ(cars().GetMaxCapacity(kind.type), kind.topCapacity);
        // Multiplying by 8 stays exact in a double, so the prices can be compared with plain
        // equality. The last forklift step, from level 8, costs 1000 x 8^7 = 2097152000.
        double price = 1000;  // from level 1; x8 per level
        for (int level = 1; level < kind.top; ++level) {
            EXPECT_EQ(cars().GetCurCapacity(kind.type), 2 + level);
            EXPECT_EQ(cars().GetUpgradeCost(kind.type), price) << "from level " << level;
            SetGold(price);  // exactly the price is enough
            const ActionResult result = cars().Upgrade(kind.type);
            ASSERT_TRUE(result.IsDone()) << "from level " << level << ": " << result.reasonKey;
            EXPECT_EQ(result.cost, price);
            EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
            price *= 8;
        }
        EXPECT_TRUE(cars().LevelIsMax(kind.type));
        EXPECT_EQ(cars().GetCurCapacity(kind.type), kind.topCapacity);
        // Never past the top, however rich.
        SetGold(1e300);
        const ActionResult atTop = cars().Upgrade(kind.type);
        EXPECT_EQ(atTop.reasonKey, "Max");
        EXPECT_EQ(atTop.cost, 0);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e300);
        // An upgrade applies to the whole kind, so vehicles still locked have reached the top
        // level as well.
        for (const auto& car : cars().GetCarList(kind.type)) EXPECT_EQ(car->Level(), kind.top);
    }
}

TEST_F(CarMgrTest, PricesFollowTheShownFactorysFirstFloor) {
    // Factory 2's first floor (11) is not free: 10^12 x 2 x (1 x 3 + 1) = 8e12.
    ASSERT_EQ(Floor(11).GetUnlockCost(), 8e12);
    Show(2);
    EXPECT_EQ(cars().GetUnlockCost(CarType::Forklift), 0);
    EXPECT_EQ(cars().GetUpgradeCost(CarType::Truck), 8e12);
    SetGold(8e12);
    // This works while floor 11 is still locked, since an upgrade needs only the price. The next
    // step costs 8e12 x 8 = 64e12.
    ASSERT_TRUE(cars().Upgrade(CarType::Truck));
    EXPECT_EQ(cars().GetUpgradeCost(CarType::Truck), 64e12);
    SetGold(8e12);
    ASSERT_TRUE(Floor(11).TryUnlock(true, false));
    ASSERT_TRUE(cars().Unlock(CarType::Forklift));
    // One forklift is out now, so the next costs the factory's base times 15: 8e12 x 15 = 12e13.
    EXPECT_EQ(cars().GetUnlockCost(CarType::Forklift), 12e13);
}

TEST_F(CarMgrTest, ShortCashIsRefusedWithThePriceAndNothingChanges) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    ASSERT_TRUE(cars().Unlock(CarType::Truck));  // the first is free
    Listen<SendType::RefreshWarehouseTip>();
    struct Case {
        const char* name;
        // The action is kept as a function so that it runs in the loop, after the gold has been
        // set to one below its price.
        std::function<ActionResult()> act;
        double price;
    } cases[] = {
        {"second truck", [] { return cars().Unlock(CarType::Truck); }, 15000},
        {"forklift upgrade", [] { return cars().Upgrade(CarType::Forklift); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGold(c.price - 1);
        const ActionResult result = c.act();
        EXPECT_TRUE(result.IsRefused());
        EXPECT_EQ(result.reasonKey, "Not much cash");
        EXPECT_EQ(result.cost, c.price);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.price - 1);
    }
    EXPECT_EQ(cars().GetUnlockCount(CarType::Truck), 1);
    EXPECT_EQ(cars().GetFirstCar(CarType::Forklift)->Level(), 1);
    // The last case left 999 gold, one short of the 1000 that the first upgrade of either kind
    // costs. With 1000 the answer turns to true.
    EXPECT_FALSE(cars().HasCanUpgrade());
    SetGold(1000);
    EXPECT_TRUE(cars().HasCanUpgrade());
    // The warehouse tip hears of the upgrade made, never of the one refused.
    EXPECT_TRUE(Heard<SendType::RefreshWarehouseTip>().empty());
    ASSERT_TRUE(cars().Upgrade(CarType::Forklift));
    EXPECT_EQ(Heard<SendType::RefreshWarehouseTip>().size(), 1u);
}

// The level belongs to the kind of vehicle, not to the single one. Two upgrades bring all the
// locked forklifts from 1 to 3, so one unlocked afterwards starts with capacity 2 + 3 = 5 and
// needs no catching up.
TEST_F(CarMgrTest, UpgradesRaiseLockedVehiclesSoLaterOnesStartAtTheFleetLevel) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    SetGold(1e9);
    ASSERT_TRUE(cars().Upgrade(CarType::Forklift));
    ASSERT_TRUE(cars().Upgrade(CarType::Forklift));
    for (const auto& car : cars().GetCarList(CarType::Forklift)) {
        EXPECT_FALSE(car->IsUnlock());
        EXPECT_EQ(car->Level(), 3);
    }
    ASSERT_TRUE(cars().Unlock(CarType::Forklift));
    EXPECT_EQ(cars().GetFirstCar(CarType::Forklift)->Level(), 3);
    EXPECT_EQ(cars().GetFirstCar(CarType::Forklift)->GetCurCapacity(), 5);
    // Trucks keep their own level.
    EXPECT_EQ(cars().GetFirstCar(CarType::Truck)->Level(), 1);
}

// The gold is far more than needed and the first vehicle is free, so the refusal can only come
// from the missing floor. It must leave both the count and the balance as they were.
TEST_F(CarMgrTest, NoVehicleBeforeTheDockHasAFloor) {
    Show(1);
    SetGold(1e9);
    const ActionResult result = cars().Unlock(CarType::Forklift);
    EXPECT_EQ(result.reasonKey, "Unlock a floor first");
    EXPECT_EQ(cars().GetUnlockCount(CarType::Forklift), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e9);
    // Upgrading needs no floor: the warehouse window offers it whenever it is affordable.
    EXPECT_TRUE(cars().Upgrade(CarType::Forklift));
}

// ---------------------------------------------------------------- factories and records

TEST_F(CarMgrTest, EachFactoryKeepsItsOwnFleet) {
    SetGold(1e20);
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    ASSERT_TRUE(Floor(11).TryUnlock(true, false));
    Show(1);
    ASSERT_TRUE(cars().Unlock(CarType::Forklift));
    ASSERT_TRUE(cars().Unlock(CarType::Forklift));
    ASSERT_TRUE(cars().Upgrade(CarType::Truck));
    Show(2);
    EXPECT_EQ(cars().GetFactoryInfo(), &Factory(2));
    EXPECT_EQ(cars().GetUnlockCount(CarType::Forklift), 0);
    EXPECT_EQ(cars().GetFirstCar(CarType::Truck)->Level(), 1);
    ASSERT_TRUE(cars().Unlock(CarType::Truck));
    Show(1);
    EXPECT_EQ(cars().GetUnlockCount(CarType::Forklift), 2);
    EXPECT_EQ(cars().GetUnlockCount(CarType::Truck), 0);
    EXPECT_EQ(cars().GetFirstCar(CarType::Truck)->Level(), 2);
    // Level 2 gives a capacity of 2 + 2 = 4, so the capacity follows the level read back from the
    // record.
    EXPECT_EQ(cars().GetFirstCar(CarType::Truck)->GetCurCapacity(), 4);
    Show(2);
    EXPECT_EQ(cars().GetUnlockCount(CarType::Truck), 1);
}

TEST_F(CarMgrTest, EveryRecordIsRegisteredOnceAndTheLiveOneIsWritten) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    SetGold(1e20);
    // The reward starts before any factory is shown, so each Show has to add the extra truck by
    // itself. Its record therefore takes part in the repeated visits too.
    FactoryMgr::Instance().StartADTruck();
    for (int visit = 0; visit < 5; ++visit) {
        Show(1);
        Show(2);
    }
    // 8 forklifts, 6 trucks and the extra truck in each factory, however many visits.
    EXPECT_EQ(VehicleRecords(1), 15u);
    EXPECT_EQ(VehicleRecords(2), 15u);
    Show(1);
    ASSERT_TRUE(cars().Upgrade(CarType::Forklift));
    // Factory 1 is left before the save, so its upgrade must be in the registered record and not
    // just in the vehicles. Forklift 3 was never unlocked, yet it is written with the fleet's
    // level 2.
    Show(2);
    SaveMgr::Instance()->SaveData(true);
    const std::string* stored = JsonDic::GetJson("SaveIndex_0_Factory_1_CarType_Forklift_Index_3");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(nlohmann::json::parse(*stored), (nlohmann::json{{"Level", 2}, {"IsUnlock", false}}));
    // The extra truck's record uses index -1, which keeps it apart from the fleet's places counted
    // from 0.
    EXPECT_NE(JsonDic::GetJson("SaveIndex_0_Factory_2_CarType_Truck_Index_-1"), nullptr);
}

TEST_F(CarMgrTest, DamagedRecordsLoadWithinTheLevels) {
    // The records have to be in place before Show, which is when the fleet reads them. Level 40 is
    // cut to the forklifts' top of 9 and -3 is raised to 1. The text "yes" is no boolean and
    // leaves the vehicle locked, and a record that cannot be parsed leaves the truck at level 1.
    JsonDic::AddSaveData("SaveIndex_0_Factory_1_CarType_Forklift_Index_0", R"({"Level":40,"IsUnlock":true})");
    JsonDic::AddSaveData("SaveIndex_0_Factory_1_CarType_Forklift_Index_1",
                         R"({"Level":-3,"IsUnlock":"yes"})");
    JsonDic::AddSaveData("SaveIndex_0_Factory_1_CarType_Truck_Index_0", "not json");
    Show(1);
    const auto& forklifts = cars().GetCarList(CarType::Forklift);
    EXPECT_EQ(forklifts[0]->Level(), 9);
    EXPECT_TRUE(forklifts[0]->IsUnlock());
    EXPECT_EQ(forklifts[1]->Level(), 1);
    EXPECT_FALSE(forklifts[1]->IsUnlock());
    EXPECT_EQ(cars().GetFirstCar(CarType::Truck)->Level(), 1);
}

// ---------------------------------------------------------------- extra vehicles

TEST_F(CarMgrTest, ExtraVehiclesComeAndGoWithTheirRewards) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    FactoryMgr::Instance().StartADForklift();
    FactoryMgr::Instance().StartADForklift();  // watched again while it is out: still one
    const auto& forklifts = cars().GetCarList(CarType::Forklift);
    ASSERT_EQ(forklifts.size(), 9u);
    // This pointer does not own the vehicle. It may be used only until the ADForkliftOpen(false)
    // below takes the vehicle out of the list.
    CarInfo* ad = forklifts.back().get();
    EXPECT_TRUE(ad->IsAD());
    EXPECT_TRUE(ad->IsUnlock());
    EXPECT_EQ(ad->Level(), 9);
    EXPECT_EQ(ad->CurState(), CarState::Move);
    // It is no vehicle of the fleet: the first forklift is still free and the fleet still has eight places.
    EXPECT_EQ(cars().GetUnlockCount(CarType::Forklift), 0);
    EXPECT_EQ(cars().GetUnlockCost(CarType::Forklift), 0);
    // Upgrades leave it at its top.
    SetGold(1e9);
    ASSERT_TRUE(cars().Upgrade(CarType::Forklift));
    EXPECT_EQ(ad->Level(), 9);

    // Its time runs out: it is told to go back, and leaves when its view says it has left.
    Run(FactoryMgr::MAX_AD_CAR_TIME + 1);
    EXPECT_TRUE(ad->IsTryBack);
    Send::SendMsg<SendType::ADForkliftOpen>(false);
    EXPECT_EQ(cars().GetCarList(CarType::Forklift).size(), 8u);
    Send::SendMsg<SendType::ADForkliftOpen>(false);  // none left: nothing happens
    EXPECT_EQ(cars().GetCarList(CarType::Forklift).size(), 8u);

    // Leaving the dock takes the extra truck away; showing it again brings it back while the reward runs.
    FactoryMgr::Instance().StartADTruck();
    ASSERT_EQ(cars().GetCarList(CarType::Truck).size(), 7u);
    // Show leaves factory 1 first, which drops the extra truck to 6, and then adds it again for
    // factory 2. The count is 7 as before, but the truck now belongs to the other factory.
    Show(2);
    ASSERT_EQ(cars().GetCarList(CarType::Truck).size(), 7u);
    EXPECT_EQ(cars().GetCarList(CarType::Truck).back()->factoryInfo, &Factory(2));
    cars().LeaveFactory();
    EXPECT_EQ(cars().GetCarList(CarType::Truck).size(), 6u);
    // Not shown: the fleet hears nothing.
    FactoryMgr::Instance().StartADTruck();
    EXPECT_EQ(cars().GetCarList(CarType::Truck).size(), 6u);
}

// ---------------------------------------------------------------- states

TEST_F(CarMgrTest, VehiclesStartTheirRoundOnlyWhenUnlocked) {
    // One vehicle of each kind is saved as unlocked, so the same Show is seen to start those two
    // and leave the others idle.
    JsonDic::AddSaveData("SaveIndex_0_Factory_1_CarType_Forklift_Index_0", R"({"Level":1,"IsUnlock":true})");
    JsonDic::AddSaveData("SaveIndex_0_Factory_1_CarType_Truck_Index_0", R"({"Level":1,"IsUnlock":true})");
    Show(1);
    struct Case {
        CarType type;
        int index;
        CarState state, next;
    } cases[] = {
        {CarType::Forklift, 0, CarState::Move, CarState::Forklift_GetContainer},
        {CarType::Forklift, 1, CarState::None, CarState::None},
        {CarType::Truck, 0, CarState::Move, CarState::Truck_LineToGetContainer},
        {CarType::Truck, 5, CarState::None, CarState::None},
    };
    for (const Case& c : cases) {
        const CarInfo& car = *cars().GetCarList(c.type)[c.index];
        EXPECT_EQ(car.CurState(), c.state) << CarTypeName(c.type) << " " << c.index;
        EXPECT_EQ(car.NextState, c.next) << CarTypeName(c.type) << " " << c.index;
        // The started vehicles went straight from None to Move, so the previous state is None for
        // them just as for the idle ones.
        EXPECT_EQ(car.PreState, CarState::None);
    }
}

TEST_F(CarMgrTest, TheModelTellsItsViewAndLetsGoOfItWhenTheFactoryIsLeft) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    CarInfo& truck = *cars().GetFirstCar(CarType::Truck);
    RecordingView view;
    // The view is attached after Show, so nothing from binding the factory is recorded. It lives
    // on the stack, so the truck has to let go of it before the test ends, which LeaveFactory
    // does.
    truck.SetView(&view);
    ASSERT_TRUE(cars().Unlock(CarType::Truck));
    truck.SwitchState(CarState::Truck_LineToGetContainer);
    truck.SwitchState(CarState::Truck_LineToGetContainer);  // already there: no callbacks
    // If the second switch had counted, the previous state would now be Truck_LineToGetContainer.
    EXPECT_EQ(truck.PreState, CarState::None);
    Send::SendMsg<SendType::SpeedBoostOpen>(true);
    cars().LeaveFactory();
    // The order matters: the old state is exited before the new one is entered, and on leaving the
    // truck goes to None while the view is still attached, with Clear as the last call it gets.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Unlock", "Exit None", "Enter Truck_LineToGetContainer",
                                                    "RefreshSpeed", "Exit Truck_LineToGetContainer",
                                                    "Enter None", "Clear"}));
    EXPECT_EQ(truck.View, nullptr);
    EXPECT_EQ(truck.CurState(), CarState::None);
    // The truck is bound to no factory now, so it reports a capacity of 0 instead of the last one.
    EXPECT_EQ(truck.GetCurCapacity(), 0);
}

TEST_F(CarMgrTest, AFullTruckLeavesForAFloorLater) {
    ASSERT_TRUE(Floor(1).TryUnlock(false, false));
    Show(1);
    ASSERT_TRUE(cars().Unlock(CarType::Truck));
    CarInfo& truck = *cars().GetFirstCar(CarType::Truck);
    truck.SwitchState(CarState::Truck_GetContainer);
    cars().RefreshTruckWaitContainer();
    EXPECT_TRUE(cars().HasTruckWaitGetContainer);
    // A level 1 truck holds 2 + 1 = 3 containers, so the third one fills it and starts the wait
    // before it leaves.
    for (int i = 0; i < 3; ++i) truck.AddContainer();
    ASSERT_TRUE(truck.ContainerIsMax());
    truck.AddContainer();  // full: refused while it waits to leave
    EXPECT_EQ(truck.GetContainerCount(), 3);
    // The truck still stands after 0.7 seconds and is gone after 0.9, so the delay ends somewhere
    // between the two.
    Tick(0.7);
    EXPECT_EQ(truck.CurState(), CarState::Truck_GetContainer);
    Tick(0.2);
    EXPECT_EQ(truck.CurState(), CarState::Move);
    EXPECT_EQ(truck.NextState, CarState::Truck_PutContainer);
    EXPECT_EQ(truck.PreState, CarState::Truck_GetContainer);

    // Filled again, then the dock is left before it goes: it never leaves.
    truck.SwitchState(CarState::Truck_GetContainer);
    while (truck.HasContainer()) truck.RemoveContainer();
    for (int i = 0; i < 3; ++i) truck.AddContainer();
    Show(2);
    Show(1);
    // The truck is put back into the state it was waiting in, so a delayed call left over from
    // before the change of factory would find it there and send it off. Two seconds are well past
    // the delay.
    truck.SwitchState(CarState::Truck_GetContainer);
    Tick(2);
    EXPECT_EQ(truck.CurState(), CarState::Truck_GetContainer);
}
