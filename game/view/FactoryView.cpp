/*
 * Builds, runs and empties the scene of one factory. The constructor looks up the anchors by path
 * and makes the sub-controllers once; SetData then binds a model and ClearData lets it go, and
 * this pair can repeat on the same object. Floor views are owned by m_floorViews, while
 * floorViewDic (bound to a floor) and floorViewList (waiting for reuse) hold plain pointers into
 * it. CreateFloorView moves a view into use through TakeFloorView, and ClearData moves it back.
 * Refresh calls and the frame tick walk floorViewDic.
 */
#include "game/view/FactoryView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Launch.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/core/Util.h"
#include "game/data/RefEnums.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/LineCtrl.h"
#include "game/logistics/PathCtrl.h"
#include "game/logistics/ShipMgr.h"
#include "game/view/ClickObjectProxy.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "game/view/LockCtrl.h"
#include "game/view/UnlockCarUICtrl.h"
#include "game/view/WarehouseCtrl.h"

namespace {

// A missing child is logged, but a null go gives null without a message. Both cases return null,
// so whoever uses the result has to check it.
engine::Transform* TransformAt(engine::GameObject* go, const char* path) {
    engine::GameObject* child = go ? go->Find(path) : nullptr;
    if (!child && go) engine::Log::Error("FactoryView: " + go->name + " has no \"" + path + "\"");
    return child ? &child->transform() : nullptr;
}

}  // namespace

// SetData, ClearData and m_Update use the controllers made here without null checks, so each one
// must be created even when its scene object was not found.
FactoryView::FactoryView(engine::GameObject* go) : ItemGO(go), Trans(go ? &go->transform() : nullptr) {
    FloorParent = TransformAt(go, FLOORS);
    ShipRoot = TransformAt(go, SHIP_ROOT);
    OtherRoot = TransformAt(go, OTHER_ROOT);
    TruckStartPosRoot = TransformAt(go, TRUCK_ROOT);
    ForkliftStartPosRoot = TransformAt(go, FORKLIFT_ROOT);
    lockCtrl = std::make_unique<LockCtrl>(go ? go->Find(LOCK) : nullptr);
    shipMgr = std::make_unique<ShipMgr>(ShipRoot);
    auto find = [go](const char* path) {
        engine::Transform* t = TransformAt(go, path);
        return t ? t->gameObject() : nullptr;
    };
    // Sub-controllers, made once here: ShipMgr on ShipRoot (above), PathCtrl on "Path",
    // an empty LineMgr, UnlockCarUICtrl on "UnlockCarUI", WarehouseCtrl on
    // "BG/build_02", HeliFrameProxy on "HeliFrame", and the ad vehicle areas
    // registered by vehicle type (the helicopter's area as Forklift, the
    // truck's as Truck).
    PathGO = find(PATH);
    pathCtrl = std::make_unique<PathCtrl>(PathGO);
    lineMgr = std::make_unique<LineMgr>();
    UnlockCarUIGO = find(UNLOCK_CAR_UI);
    unlockCarUICtrl = std::make_unique<UnlockCarUICtrl>(UnlockCarUIGO);
    WarehouseGO = find(WAREHOUSE);
    warehouseCtrl = std::make_unique<WarehouseCtrl>(WarehouseGO);
    HeliFrameGO = find(HELI_FRAME);
    AdHeliAreaGO = find(AD_HELI);
    AdTruckAreaGO = find(AD_TRUCK);
    FarmGO = find(FARM);
    clickObjectProxy = Util::AddMissingComponent<ClickObjectProxy>(go);
}

FactoryView::~FactoryView() = default;

// The order matters: factoryInfo comes first because CreateFloorView reads it, and the floor views
// come before the queues and vehicles, so that GetMinContainerCrane already has floors to choose
// from.
void FactoryView::SetData(FactoryInfo* _factoryInfo, bool /*showAnim*/, bool isRight,
                          std::function<void()> action) {
    factoryInfo = _factoryInfo;
    State = ItemState::InUse;
    if (clickObjectProxy) clickObjectProxy->SetData([this] { OnClickEvent(); }, ClickType::Up);
    CreateFloorView();
    // The truck and forklift queues, before the vehicles join them.
    lineMgr->SetData(this);
    lockCtrl->SetData(this);
    // sub-controller: HeliFrameProxy.SetData(this).
    // The fleet: SetData(factory), LoadView(this), InitMsg(), LoadADCar().
    CarMgr::Instance().ShowFactory(factoryInfo, this);
    // sub-controller: FarmMgr.SetData(factory), OnEanble(this).
    unlockCarUICtrl->Enable();
    // Show calls action at once, so the callback runs before the ships are bound and before ItemGO
    // is made active. It must not rely on either.
    Show(false, isRight, action);
    if (ShipRoot) shipMgr->SetData(this);
    warehouseCtrl->Enable();
    Util::SetExpandActive(ItemGO, true);
    if (Launch* launch = Launch::TryInstance()) launch->AStartScan();
}

// Can run again on a view that is already empty, as happens when the manager clears its whole
// cache. factoryInfo keeps its old value here; only the floor views and the sub-controllers are
// released.
void FactoryView::ClearData() {
    State = ItemState::None;
    lockCtrl->ClearData();
    unlockCarUICtrl->Disable();
    warehouseCtrl->Disable();
    // sub-controller: HeliFrameProxy.ClearData().
    // The fleet: ClearMsg(), ClearData(), ClearView(), RemoveADCar().
    CarMgr::Instance().LeaveFactory();
    // The vehicles have left their queues.
    lineMgr->ClearData();
    if (clickObjectProxy) clickObjectProxy->ClearData();
    // The search keeps each view in the reuse list once. If a view were listed twice,
    // TakeFloorView would still find it there after handing it to a floor.
    for (const auto& [id, view] : floorViewDic)
        if (std::find(floorViewList.begin(), floorViewList.end(), view) == floorViewList.end())
            floorViewList.push_back(view);
    floorViewDic.clear();
    // Emptying the views is what makes them reusable: TakeFloorView passes over a view whose
    // floorInfo is still set.
    for (FloorView* view : floorViewList) view->ClearData();
    shipMgr->ClearData();
    Util::SetExpandActive(ItemGO, false);
    // This acts on the shared TimeDelayCtrl, not on this view alone, so an old view has to be
    // cleared before the next one gets its data.
    TimeDelayCtrl::Instance()->ChangeWorldAllStop();
}

// The loop walks floorViewDic directly, so a floor's tick must not add or clear floor views: that
// would invalidate the iterators.
void FactoryView::m_Update() {
    for (const auto& [id, view] : floorViewDic)
        if (view->State == ItemState::InUse) view->m_Update();
    // The ships tick before the vehicles.
    if (ShipRoot) shipMgr->m_Update();
    CarMgr::Instance().m_Update();
    // sub-controller: HeliFrameProxy.m_Update().
}

// Prefers a kept view of the same family and asks the pool for a new object only when none fits. A
// missing anchor is logged but does not stop the floor from getting a view. Returns null only when
// the pool has no object.
FloorView* FactoryView::TakeFloorView(FloorInfo* floor) {
    const int index = floor->GetFloorIndex();
    engine::Transform* anchor = GetFloorPoint(index);
    if (!anchor) engine::Log::Error("FactoryView: no floor anchor " + std::to_string(index));
    for (auto it = floorViewList.begin(); it != floorViewList.end(); ++it) {
        FloorView* view = *it;
        if (view->floorInfo || view->AnimalType() != floor->factoryType) continue;
        // The erase invalidates the iterator; view was copied before it, and the return ends the
        // loop.
        floorViewList.erase(it);
        // A kept view may have stood under another anchor.
        if (anchor && view->Trans) view->Trans->SetParent(anchor, false);
        return view;
    }
    const std::string name = "Floor_" + std::string(EnumName(floor->factoryType));
    engine::GameObject* go = ObjectPool::Instance().Get(FLOOR_PATH, name, anchor, false);
    if (!go) return nullptr;
    // The vector holds unique_ptrs, so the raw pointers in the two floor lists stay valid when it
    // grows.
    m_floorViews.push_back(std::make_unique<FloorView>(go, floor->factoryType));
    return m_floorViews.back().get();
}

// Can be called repeatedly: floors that are locked or already have a view are skipped, so a later
// call adds views just for newly unlocked floors.
void FactoryView::CreateFloorView() {
    if (!factoryInfo) return;
    for (const auto& floor : factoryInfo->FloorDic()) {
        if (floor->State != FloorState::Unlock) continue;
        if (GetFloorViewWithID(floor->FloorID())) continue;
        FloorView* view = TakeFloorView(floor.get());
        if (!view) continue;
        // Entered before SetData, so a lookup by floor ID made during the binding already finds
        // the view.
        floorViewDic.emplace_back(floor->FloorID(), view);
        view->SetData(this, floor.get(), FactoryViewMgr::FLOOR_HEIGHT);
    }
}

void FactoryView::RefreshFloor() {
    lockCtrl->Refresh();
    if (!factoryInfo) return;
    for (const auto& floor : factoryInfo->FloorDic())
        if (floor->State == FloorState::Unlock)
            if (FloorView* view = GetFloorViewWithID(floor->FloorID())) view->Refresh();
}

void FactoryView::RefreshUI() {
    lockCtrl->Refresh();
    for (const auto& [id, view] : floorViewDic) view->RefreshUI();
}

void FactoryView::RefreshUnlock() {
    lockCtrl->Refresh();
}

void FactoryView::RefreshSpeed() {
    for (const auto& [id, view] : floorViewDic) view->RefreshAnimSpeed();
}

void FactoryView::RefreshAllFloorIncome() {
    if (!factoryInfo) return;
    for (const auto& floor : factoryInfo->FloorDic())
        if (floor->State == FloorState::Unlock)
            if (FloorView* view = GetFloorViewWithID(floor->FloorID())) view->RefreshIncome();
}

void FactoryView::FloorUpgrade(int floorID) {
    if (FloorView* view = GetFloorViewWithID(floorID)) view->Upgrade();
}

// Passing null closes the panel of every floor in use.
void FactoryView::CloseOtherUpgradeUI(FloorView* except) {
    for (const auto& [id, view] : floorViewDic)
        if (view != except) view->OpenUpgradeUI(false);
}

void FactoryView::OnClickEvent() {
    for (const auto& [id, view] : floorViewDic) view->OpenUpgradeUI(false);
}

// A linear search; IDs are unique here because CreateFloorView checks for an existing view before
// adding one.
FloorView* FactoryView::GetFloorViewWithID(int floorID) const {
    for (const auto& [id, view] : floorViewDic)
        if (id == floorID) return view;
    return nullptr;
}

FloorView* FactoryView::GetFloorViewWithInfo(const FloorInfo* info) const {
    return info ? GetFloorViewWithID(info->FloorID()) : nullptr;
}

// With 5 anchors, indexes 0 to 4 give a transform, while -1 and 5 give null.
engine::Transform* FactoryView::GetFloorPoint(int index) const {
    if (!FloorParent || index < 0 || index >= FloorParent->childCount()) return nullptr;
    return FloorParent->GetChild(index);
}

// Promised containers count as stock, so a floor with deliveries under way looks fuller. With
// stock plus promised of 3+1, 2+1 and 3+0 the totals are 4, 3 and 3: the second floor replaces the
// first, then the third replaces the second on the tie.
FloorView* FactoryView::GetMinContainerCrane() const {
    FloorView* best = nullptr;
    int fewest = 0;
    for (const auto& [id, view] : floorViewDic) {
        const FloorInfo* info = view->floorInfo;
        if (!info || info->State != FloorState::Unlock) continue;
        const int count = info->ContainerCount() + info->PreAddContainerCount;
        // "<=": of equal stocks the one met last wins.
        if (!best || count <= fewest) {
            best = view;
            fewest = count;
        }
    }
    return best;
}

bool FactoryView::HasUnlockCrane() const {
    for (const auto& [id, view] : floorViewDic)
        if (view->floorInfo && view->floorInfo->State == FloorState::Unlock) return true;
    return false;
}

void FactoryView::Show(bool /*anim*/, bool /*right*/, const std::function<void()>& action) {
    // No slide between factories: the fade window covers the change.
    if (Trans) Trans->SetPosition(engine::Vector3::zero());
    if (action) action();
}

void FactoryView::HideFactoryView(bool /*anim*/, bool /*right*/) {
    ClearData();
}
