#pragma once
// The vehicle fleet: 8 forklifts and 6 trucks made once at start-up, bound to
// whichever factory is shown, plus at most one extra forklift and one extra
// truck while their rewarded videos run. It prices and performs the unlocks
// and upgrades the vehicle signs and the warehouse window offer.
//
//   lifetime ......... Init (the fleet), Clear
//   showing a factory  SetData, LoadView, InitMsg, LoadADCar (ShowFactory runs the four);
//                      leaving it: ClearMsg, ClearData, ClearView, RemoveADCar (LeaveFactory)
//   extra vehicles ... AddADForklift / AddADTruck, RemoveADForklift / RemoveADTruck
//   questions ........ counts, prices, levels and capacities, the waiting truck
//   actions .......... Unlock, Upgrade, each with the Can… that answers the same result
//   messages ......... SpeedBoostOpen, ADForkliftOpen, ADTruckOpen, ADCarBack
//
// Prices: base = the unlock cost of the shown factory's first floor (1000 when
// that is free). The n-th vehicle of a kind after the first costs base x 15^n
// (the first is free); an upgrade from level L costs base x 8^(L-1). The
// powers are single precision, the products double.
//
// Levels are per kind: an upgrade raises every vehicle of the kind, locked
// ones included, so a vehicle unlocked later starts at the fleet's level.
#include <map>
#include <memory>
#include <vector>

#include "game/core/ActionResult.h"
#include "game/core/Singleton.h"
#include "game/core/Subscription.h"
#include "game/economy/CarType.h"
#include "game/logistics/CarInfo.h"
#include "game/logistics/CarView.h"

class FactoryInfo;
class FactoryView;

class CarMgr : public Singleton<CarMgr> {
public:
    static constexpr int MAX_FORKLIFT_COUNT = 8;
    static constexpr int MAX_TRUCK_COUNT = 6;
    // The base price when the factory's first floor is free.
    static constexpr double DEFAULT_BASE_COST = 1000;
    static constexpr float UNLOCK_COST_MUL = 15;

    // Once at start-up: 8 forklifts, then 6 trucks, indices from 0, no factory.
    void Init();
    // Not during a run: lets go of every message.
    void Clear();

    // Binds every vehicle (forklifts first, each kind in order) to the
    // factory's records, then looks for a waiting truck.
    void SetData(FactoryInfo* _factoryInfo);
    // Forgets the factory.
    void ClearData() { factoryInfo = nullptr; }
    // Keeps the factory view and makes the vehicle views: a ForkliftView on
    // the pooled "Track"/"forklift", a TruckView on "Track"/"Track_{style:D2}"
    // with style ((FactoryID - 1) mod 3) + 1, for every vehicle of the fleet,
    // locked ones included, each attached to its model, then SetInfo (start
    // slot; an unlocked vehicle sets off Index seconds later).
    void LoadView(FactoryView* _factoryView);
    // Clear on every vehicle (its view cleared and dropped with it), then
    // forgets the factory view.
    void ClearView();
    // Subscribes / unsubscribes the messages below (and FloorUnlock).
    void InitMsg();
    void ClearMsg() { m_subs.Clear(); }
    // The extra truck, then the extra forklift, when the factory manager's reward runs.
    void LoadADCar();
    void RemoveADCar();
    // Every frame while a factory is shown: each vehicle's tick, forklifts first.
    void m_Update();

    // The calls a factory view makes when it shows a factory (SetData, LoadView,
    // InitMsg, LoadADCar) and when it leaves it (ClearMsg, ClearData,
    // ClearView, RemoveADCar).
    void ShowFactory(FactoryInfo* _factoryInfo, FactoryView* _factoryView);
    void LeaveFactory();
    // Until the factory views show the port, the fleet serves the factory
    // manager's current factory: bound now, and again whenever the player
    // moves to another factory or world.
    void FollowCurrentFactory();

    // The extra vehicles, index -1: made, bound to the shown factory and put
    // last in their kind's list. One of each at most: while one is out, a new
    // reward only keeps it (it is no longer sent back). Their views (the
    // helicopter "Track"/"Helicopter" and the train "Track"/"Track_AD") plug in here.
    void AddADForklift();
    void AddADTruck();
    // The extra vehicle of the kind is cleared and taken out of the fleet
    // (freed at the next tick); nothing when there is none.
    void RemoveADForklift() { RemoveADCar(CarType::Forklift); }
    void RemoveADTruck() { RemoveADCar(CarType::Truck); }

    // HasTruckWaitGetContainer <- some truck (list order, extra truck last) is being loaded.
    void RefreshTruckWaitContainer();
    // The view of the first truck being loaded, or null.
    CarView* GetWaitContaierTruck() const;

    // 8 forklifts, 6 trucks.
    static int GetCarMaxCount(CarType type);
    // Unlocked vehicles of the kind, the extra vehicle not counted.
    int GetUnlockCount(CarType type) const;
    bool UnlockIsMax(CarType type) const { return GetUnlockCount(type) >= GetCarMaxCount(type); }
    double GetUnlockCost(CarType type) const;
    double GetUpgradeCost(CarType type) const;

    // What Unlock would answer now, without acting: refused "Max" when every
    // vehicle of the kind is unlocked, "Unlock a floor first" while the shown
    // factory has no unlocked floor, "Not much cash" (with the price) when the
    // cash is short; otherwise Done with the price (0 for the first vehicle).
    ActionResult CanTryUnlock(CarType type) const;
    bool CanUnlock(CarType type) const { return CanTryUnlock(type).IsOk(); }
    // Pays, then unlocks the first locked vehicle of the kind.
    ActionResult Unlock(CarType type);
    // What Upgrade would answer: refused "Max" at the kind's top level, "Not
    // much cash" (with the price) when the cash is short; otherwise Done with the price.
    ActionResult CanTryUpgrade(CarType type) const;
    // Pays, raises every vehicle of the kind one level (the extra one stays at
    // its top), then sends RefreshWarehouseTip.
    ActionResult Upgrade(CarType type);
    // Some kind is below its top level and its upgrade is affordable.
    bool HasCanUpgrade() const;

    // Answered from the kind's first vehicle (index 0).
    bool LevelIsMax(CarType type) const;
    int GetCarMaxLevel(CarType type) const;
    int GetCurCapacity(CarType type) const;
    int GetMaxCapacity(CarType type) const;
    CarInfo* GetFirstCar(CarType type) const;

    // The kind's vehicles in order (the extra one last), empty before Init.
    const std::vector<std::unique_ptr<CarInfo>>& GetCarList(CarType type) const;
    FactoryInfo* GetFactoryInfo() const { return factoryInfo; }
    FactoryView* GetFactoryView() const { return factoryView; }

    bool HasTruckWaitGetContainer = false;

    // Containers through the chain since start-up: made at the warehouse,
    // given back to the pool by a vehicle that was cleared, landed on a floor.
    // Made - returned - landed is what the vehicles carry or have in the air.
    struct ContainerLedger {
        int64_t loaded = 0;
        int64_t returned = 0;
        int64_t delivered = 0;
    };
    ContainerLedger ledger;
    // The view of a vehicle, null while no factory view shows the fleet.
    CarView* GetView(const CarInfo* car) const;

private:
    // The first floor's unlock cost, or DEFAULT_BASE_COST when it is 0 or there is no factory.
    double BaseCost() const;
    CarInfo* FindAD(CarType type) const;
    void AddADCar(std::unique_ptr<CarInfo> car);
    void RemoveADCar(CarType type);
    // Refused with no reason (logged): a caller asked while no factory is shown.
    static ActionResult NoFactory(const char* what);

    void OnSpeedBoostOpen(bool on);
    void OnADForkliftOpen(bool on);
    void OnADTruckOpen(bool on);
    void OnADCarBack(CarType type);
    void OnCurrentFactoryChange();
    void OnFloorUnlock();

    std::map<CarType, std::vector<std::unique_ptr<CarInfo>>> carInfoDic;
    FactoryInfo* factoryInfo = nullptr;  // the factory whose fleet is loaded
    FactoryView* factoryView = nullptr;  // its view, while one shows it
    // The views LoadView made, one per vehicle of the fleet.
    std::vector<std::unique_ptr<CarView>> m_views;
    Subscriptions m_subs;        // while a factory is shown
    Subscriptions m_followSubs;  // FollowCurrentFactory
    // Extra vehicles removed since the last tick. The removal can come from
    // the vehicle's own tick (its view reports it has left the port), so the
    // model lives on until the next m_Update starts.
    std::vector<std::unique_ptr<CarInfo>> m_retired;
};
