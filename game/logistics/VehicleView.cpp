#include "game/logistics/VehicleView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarInfo.h"
#include "game/view/ClickSpeedUpProxy.h"

VehicleView::VehicleView(CarInfo* _info, FactoryView* _factoryView, engine::GameObject* go, float _baseSpeed)
    : info(_info),
      factoryView(_factoryView),
      ItemGO(go),
      Trans(go ? &go->transform() : nullptr),
      moveProxy(Trans),
      baseSpeed(_baseSpeed),
      speed(_baseSpeed),
      m_self(std::make_shared<VehicleView*>(this)) {
    BindClickSpeedUp(go);
    BindClickSpeedUp(go ? go->Find("Click") : nullptr);
}

VehicleView::~VehicleView() = default;

void VehicleView::RefreshSpeed() {
    rampTime = -1;
    speed = baseSpeed * FactoryMgr::Instance().GetBoostSpeedMul();
    moveProxy.ChangeSpeed(speed);
}

void VehicleView::ClickSpeedUp(bool isSpeedUp) {
    if (!info || info->Index < 0 || FactoryMgr::Instance().BoostOpen || IsStopped()) return;
    if (!isSpeedUp) {
        RefreshSpeed();
        return;
    }
    rampFrom = speed;
    rampTo = baseSpeed * CLICK_SPEED_MUL;
    rampTime = 0;
}

void VehicleView::BindClickSpeedUp(engine::GameObject* part) {
    ClickSpeedUpProxy* proxy = part ? part->GetComponent<ClickSpeedUpProxy>() : nullptr;
    if (!proxy) return;
    std::weak_ptr<VehicleView*> self = m_self;
    proxy->SetData([self](bool on) {
        if (auto view = self.lock()) (*view)->ClickSpeedUp(on);
    });
}

void VehicleView::Clear() {
    moveProxy.Clear();
    lineView.Clear();
    // Delayed calls made before now find no view.
    m_self = std::make_shared<VehicleView*>(this);
    ReturnObject();
}

void VehicleView::ReturnObject() {
    if (!ItemGO) return;
    ObjectPool::Instance().Recycle(ItemGO);
    ItemGO = nullptr;
    Trans = nullptr;
    moveProxy = MoveProxy(nullptr);
}

void VehicleView::TickMotion(float dt) {
    if (rampTime >= 0) {
        rampTime += dt;
        const float t = std::min(rampTime / CLICK_RAMP_TIME, 1.0f);
        speed = rampFrom + (rampTo - rampFrom) * t;
        moveProxy.ChangeSpeed(speed);
        if (t >= 1) rampTime = -1;
    }
    moveProxy.m_Update(dt);
    if (Trans) lineView.m_Update(Trans->position(), dt);
}

void VehicleView::PlaceAtStart(engine::Transform* root) {
    if (!Trans || !root || info->Index < 0 || info->Index >= root->childCount()) return;
    const engine::Transform* slot = root->GetChild(info->Index);
    Trans->SetPositionAndRotation(slot->position(), slot->rotation());
}

void VehicleView::Delay(float seconds, std::function<void()> action) {
    std::weak_ptr<VehicleView*> self = m_self;
    TimeDelayCtrl::Instance()->AddDelay(
        seconds,
        [self, action = std::move(action)] {
            if (self.lock()) action();
        },
        true);
}
