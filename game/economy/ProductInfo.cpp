/*
 * Moves one product along its floor and pays on arrival: SetData starts the trip, Update advances
 * it and ClearData detaches it from the floor.
 */
#include "game/economy/ProductInfo.h"

#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/data/RefFloor.h"
#include "game/economy/FloorInfo.h"

void ProductInfo::SetData(FloorInfo* _floorInfo) {
    floorInfo = _floorInfo;
    curTime = 0;
    Progress = 0;
    productMoveTime = 3;
    State = ItemState::InUse;
    if (floorInfo) ProductType = floorInfo->GetRefFloor().ProductType;
}

void ProductInfo::ClearData() {
    if (floorInfo) floorInfo->RemoveProductInfo(this);
    floorInfo = nullptr;
    State = ItemState::None;
}

void ProductInfo::Update(float speedMul) {
    if (State != ItemState::InUse || !floorInfo) return;
    curTime += engine::Time::deltaTime() * speedMul;
    // With productMoveTime at 3, a speedMul of 2 finishes the trip in 1.5 seconds.
    Progress = curTime / productMoveTime;
    if (Progress < 1) return;
    curTime = 0;
    FloorInfo* floor = floorInfo;
    floor->AddCoin();
    Send::SendMsg<SendType::ProductMoveComplete>(floor->FloorID(), SID, this);
    // Comes last because it drops floorInfo and sets State to None, which stops further updates.
    ClearData();
}
