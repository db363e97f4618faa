/*
 * Keeps a convoy of ships running for one factory view. SetData fills viewList from front to back,
 * and a new ship is linked through preShip to the one last in the list, by which it sets its
 * speed. An update walks the ships; one that has sailed out sends RecycleShip, which arrives here
 * during that walk, takes the ship out and appends a replacement. The list order and the preShip
 * links therefore have to change together.
 */
#include "game/logistics/ShipMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/ShipView.h"
#include "game/save/LocalSave.h"
#include "game/view/FactoryView.h"

ShipMgr::~ShipMgr() {
    m_subs.Clear();
}

// factoryView is set before the ships are made, because CreateShip hands it to them and
// ShipModelCount reads its floors. The subscriptions are cleared before the new ones are added, so
// a second SetData does not leave two sets of handlers.
void ShipMgr::SetData(FactoryView* _factoryView) {
    factoryView = _factoryView;
    ClearAllData();
    LoadShipView();
    m_subs.Clear();
    m_subs.Add(Send::RegisterMsg<SendType::RecycleShip, &ShipMgr::RecycleShip>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ClearAllContainer, &ShipMgr::ClearAllContainer>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowContainerEffect, &ShipMgr::ShowContainerEffect>(this));
}

void ShipMgr::ClearData() {
    m_subs.Clear();
}

void ShipMgr::m_Update() {
    // A ship may be recycled (and a new one appended) while the list is walked:
    // walk a copy, and skip a ship that has gone back to the pool meanwhile.
    const std::vector<ShipView*> ships = viewList;
    for (ShipView* ship : ships)
        if (ship->isUsing && ship->isShow) ship->m_Update();
}

// A tie goes to the ship nearer the front. The result is null for an empty convoy or when no ship
// is closer than 999 units.
ShipView* ShipMgr::GetNearShip(float x) const {
    ShipView* best = nullptr;
    float bestDist = 999;
    for (ShipView* ship : viewList) {
        const float d = std::abs(ship->PosX() - x);
        if (d < bestDist) {
            bestDist = d;
            best = ship;
        }
    }
    return best;
}

// With no factory view, info or last floor the count is 2. A last floor of index 3 gives 5, and an
// index of 8 or more gives 10.
int ShipMgr::ShipModelCount() const {
    const FactoryInfo* info = factoryView ? factoryView->factoryInfo : nullptr;
    const FloorInfo* last = info ? info->GetLastFloor(true) : nullptr;
    if (!last) return 2;
    return std::clamp(last->GetFloorIndex() + 2, 2, SHIP_TYPE);
}

ShipView* ShipMgr::CreateShip() {
    const int k = engine::Random::Range(1, ShipModelCount() + 1);
    char name[16];
    std::snprintf(name, sizeof name, "ship_%02d", k);
    engine::GameObject* go = ObjectPool::Instance().Get(ShipView::PATH, name, ItemGO, true);
    if (!go) return nullptr;
    ShipView* ship = ComponentPoolMgr<ShipView>::Get();
    ship->modelIndex = k;
    ship->factoryView = factoryView;
    ship->SetGO(go);
    // The leader is the back of the list, so this has to run before the caller appends the ship,
    // or it would follow itself.
    ship->preShip = viewList.empty() ? nullptr : viewList.back();
    ship->CheckSpeed();
    return ship;
}

// Only the distance from next's pivot to its front counts, not where it stands now. With prev's
// rear at 100 and a front 12 units ahead of the pivot, next starts at 100 + 12 + 20 = 132, which
// puts its front at 120.
float ShipMgr::BirthX(const ShipView& prev, const ShipView& next) {
    const float nextUp = next.ShipRangeUp ? next.ShipRangeUp->position().x : next.PosX();
    const float prevDown = prev.ShipRangeDown ? prev.ShipRangeDown->position().x : prev.PosX();
    return prevDown + (next.PosX() - nextUp) + ship_offset;
}

void ShipMgr::LoadShipView() {
    const bool first = LocalSave::GetBool(IS_FIRST_SHIP, true);
    for (int i = 0; i < SHIP_MAX_COUNT; ++i) {
        // The front ship has a fixed place, and on the first run so does the second, at x 120. The
        // others are placed by the rear of the ship before them.
        if (i > 0 && !(i == 1 && first)) {
            AddLastShip();
            continue;
        }
        ShipView* ship = CreateShip();
        if (!ship) return;
        ship->SetPosX(i == 0 ? (first ? -43.0f : firstShip_X) : 120.0f);
        viewList.push_back(ship);
    }
    LocalSave::SetBool(IS_FIRST_SHIP, false);
}

void ShipMgr::AddLastShip() {
    ShipView* ship = CreateShip();
    if (!ship) return;
    if (!viewList.empty()) ship->SetPosX(BirthX(*viewList.back(), *ship));
    viewList.push_back(ship);
}

void ShipMgr::RecycleShip(ShipView* ship) {
    auto it = std::find(viewList.begin(), viewList.end(), ship);
    if (it == viewList.end()) return;
    viewList.erase(it);
    // The ship behind loses its leader: it has left the port.
    for (ShipView* other : viewList)
        if (other->preShip == ship) other->preShip = nullptr;
    // The links are dropped before this call because the pool may hand the same object out again
    // for the new last ship, and a stale preShip would then follow it.
    ComponentPoolMgr<ShipView>::Recycle(ship);
    ++recycledCount;
    AddLastShip();
}

void ShipMgr::ClearAllData() {
    for (ShipView* ship : viewList) ComponentPoolMgr<ShipView>::Recycle(ship);
    viewList.clear();
}

void ShipMgr::ClearAllContainer() {
    for (ShipView* ship : viewList) {
        ship->RecycleAllContainer();
        ship->ResetContainerPoint();
    }
}

void ShipMgr::ShowContainerEffect() {
    for (ShipView* ship : viewList) ship->ShowContainerEffect();
}

nlohmann::json ShipMgr::Dump() const {
    nlohmann::json ships = nlohmann::json::array();
    auto cm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    for (const ShipView* ship : viewList) {
        // Docked is tested first, so a stopped ship is reported as docked whatever isPass says.
        const char* state = ship->isStop ? "Docked" : (ship->isPass ? "Leaving" : "Sailing");
        nlohmann::json docked = ship->stopFloorList;
        ships.push_back({{"model", ship->modelIndex},
                         {"x", cm(ship->PosX())},
                         {"speed", cm(ship->speed)},
                         {"state", state},
                         {"load", ship->GetContainerCount()},
                         {"dockedAt", docked}});
    }
    return {{"recycled", recycledCount}, {"convoy", ships}};
}
