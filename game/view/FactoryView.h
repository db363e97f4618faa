#pragma once
// FactoryView: the scene of one dock (a "Factory/<map name>" object). It
// builds one floor view per unlocked floor under the anchors of "Floors",
// keeps the lock panel over the next floor, hosts the port's sub-controllers
// and forwards the per-frame tick to them. One per factory ever shown, kept
// for reuse; only the current one ticks.
//
//   construction .. the anchors and roots the port reads, the lock panel,
//                   the tap detector on the factory object
//   SetData ....... bind a factory model and show it (floor views, lock
//                   panel, sub-controllers, placed at the origin)
//   ClearData ..... let everything go and hide the object; floor views are
//                   kept for reuse by floors of the same family
//   refresh calls . forwarded from the bus by FactoryViewMgr
//   queries ....... floor views and anchors, the floor that stocks least
//
// The sub-controllers of the container chain (ships, paths, queues, vehicles,
// warehouse, unlock signs, helicopter frame, ad vehicle areas, salvage yard)
// plug in at the places marked "sub-controller"; the anchors they read are
// found here already.
#include <functional>
#include <memory>
#include <vector>

#include "game/economy/ProductInfo.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ClickObjectProxy;
class FactoryInfo;
class FloorInfo;
class FloorView;
class LineMgr;
class LockCtrl;
class PathCtrl;
class ShipMgr;
class UnlockCarUICtrl;
class WarehouseCtrl;

class FactoryView {
public:
    static constexpr const char* FLOORS = "Floors";
    static constexpr const char* SHIP_ROOT = "ShipRoot";
    static constexpr const char* OTHER_ROOT = "OtherRoot";
    static constexpr const char* TRUCK_ROOT = "TruckRoot";
    static constexpr const char* FORKLIFT_ROOT = "ForkliftRoot";
    static constexpr const char* LOCK = "Lock";
    static constexpr const char* PATH = "Path";
    static constexpr const char* UNLOCK_CAR_UI = "UnlockCarUI";
    static constexpr const char* WAREHOUSE = "BG/build_02";
    static constexpr const char* HELI_FRAME = "HeliFrame";
    static constexpr const char* AD_HELI = "ADCar/Area_AdHeli";
    static constexpr const char* AD_TRUCK = "ADCar/Area_AdTruck";
    static constexpr const char* FARM = "Farm";
    // Floor views: folder and name pattern ("Floor_Crane").
    static constexpr const char* FLOOR_PATH = "Floor";

    explicit FactoryView(engine::GameObject* go);
    ~FactoryView();
    FactoryView(const FactoryView&) = delete;
    FactoryView& operator=(const FactoryView&) = delete;

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    std::unique_ptr<LockCtrl> lockCtrl;
    // The convoy on "ShipRoot".
    std::unique_ptr<ShipMgr> shipMgr;
    // The named paths of "Path", and the truck and forklift queues on them.
    std::unique_ptr<PathCtrl> pathCtrl;
    std::unique_ptr<LineMgr> lineMgr;
    // The vehicle unlock signs on "UnlockCarUI" and the warehouse on "BG/build_02".
    std::unique_ptr<UnlockCarUICtrl> unlockCarUICtrl;
    std::unique_ptr<WarehouseCtrl> warehouseCtrl;
    ItemState State = ItemState::None;
    engine::Transform* ShipRoot = nullptr;
    engine::Transform* OtherRoot = nullptr;
    engine::Transform* TruckStartPosRoot = nullptr;
    engine::Transform* ForkliftStartPosRoot = nullptr;
    engine::Transform* FloorParent = nullptr;
    // Objects the sub-controllers wrap: "Path", "UnlockCarUI", "BG/build_02",
    // "HeliFrame", the two ad vehicle areas and "Farm".
    engine::GameObject* PathGO = nullptr;
    engine::GameObject* UnlockCarUIGO = nullptr;
    engine::GameObject* WarehouseGO = nullptr;
    engine::GameObject* HeliFrameGO = nullptr;
    engine::GameObject* AdHeliAreaGO = nullptr;
    engine::GameObject* AdTruckAreaGO = nullptr;
    engine::GameObject* FarmGO = nullptr;
    // Floor views in use, in the order they were made (floor id -> view).
    std::vector<std::pair<int, FloorView*>> floorViewDic;
    // Floor views out of use, kept for reuse.
    std::vector<FloorView*> floorViewList;
    ClickObjectProxy* clickObjectProxy = nullptr;

    void SetData(FactoryInfo* _factoryInfo, bool showAnim, bool isRight, std::function<void()> action);
    void ClearData();
    void m_Update();

    void CreateFloorView();
    void RefreshFloor();
    void RefreshUI();
    void RefreshUnlock();
    void RefreshSpeed();
    void RefreshAllFloorIncome();
    void FloorUpgrade(int floorID);
    void CloseOtherUpgradeUI(FloorView* except);
    // A tap on the factory ground: every floor panel closes.
    void OnClickEvent();

    FloorView* GetFloorViewWithID(int floorID) const;
    FloorView* GetFloorViewWithInfo(const FloorInfo* info) const;
    // The anchor of the floor with floor index `index`, null past the anchors.
    engine::Transform* GetFloorPoint(int index) const;
    // Among unlocked floors with a view, the one with the fewest containers
    // (stock plus promised); on a tie the one met last. Null when none.
    FloorView* GetMinContainerCrane() const;
    bool HasUnlockCrane() const;

    void Show(bool anim, bool right, const std::function<void()>& action);
    void HideFactoryView(bool anim, bool right);

    // Every floor view this factory view made (in use or kept).
    size_t FloorViewCount() const { return m_floorViews.size(); }

private:
    FloorView* TakeFloorView(FloorInfo* floor);
    std::vector<std::unique_ptr<FloorView>> m_floorViews;
};
