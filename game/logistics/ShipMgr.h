#pragma once
// ShipMgr: the endless convoy of one factory view: fifteen ships under
// "ShipRoot", the front ship first, each 20 units behind the one ahead. A
// ship past x -180 asks through RecycleShip to be replaced by a new one at the
// back, so the convoy always holds fifteen.
//
//   SetData ........ old convoy returned, a new one placed, handlers on
//   ClearData ...... handlers off (the ships stay until the next SetData)
//   m_Update ....... every ship, front first, over a snapshot of the list:
//                    a ship recycled during the walk is skipped from then on
//   GetNearShip .... the ship whose pivot is closest to an x
//   CreateShip / LoadShipView / AddLastShip / RecycleShip: the convoy's life
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Subscription.h"

namespace engine {
class Transform;
}

class FactoryView;
class ShipView;

class ShipMgr {
public:
    static constexpr int SHIP_TYPE = 10;
    static constexpr int SHIP_MAX_COUNT = 15;
    static constexpr float ship_offset = 20;
    static constexpr const char* IS_FIRST_SHIP = "IsFirstShip";

    engine::Transform* ItemGO = nullptr;
    float firstShip_X = -40;
    std::vector<ShipView*> viewList;  // front first; the ship pool owns them
    FactoryView* factoryView = nullptr;

    explicit ShipMgr(engine::Transform* shipRoot) : ItemGO(shipRoot) {}
    ~ShipMgr();

    void SetData(FactoryView* _factoryView);
    void ClearData();
    void m_Update();
    ShipView* GetNearShip(float x) const;

    // The model count ships are drawn from: the last unlocked floor's index + 2, in 2..10.
    int ShipModelCount() const;
    ShipView* CreateShip();
    void LoadShipView();
    void AddLastShip();
    void RecycleShip(ShipView* ship);
    void ClearAllData();
    // The x at which `next` starts with its front 20 units behind `prev`'s rear.
    static float BirthX(const ShipView& prev, const ShipView& next);

    // The convoy for quayside-sim's dump: each ship's model, position, state and load.
    nlohmann::json Dump() const;
    // Ships recycled and replaced since the convoy was placed.
    int recycledCount = 0;

private:
    void ClearAllContainer();
    void ShowContainerEffect();
    Subscriptions m_subs;
};
