/*
 * Keeps the speed, motion and lifetime of a vehicle's pooled object for the views derived from it.
 * Speed changes go through SetBoost or Stop, which store the value for later moves and pass it to
 * moveProxy for the one under way. Tap callbacks and delayed calls hold a weak handle to m_self,
 * and Clear replaces m_self, so calls made for an earlier use do nothing.
 */
#include "game/logistics/VehicleView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarCheck.h"
#include "game/logistics/CarInfo.h"
#include "game/view/ClickSpeedUpProxy.h"

// Members are initialised in the order of their declaration, so Trans must stay declared before
// moveProxy, which is built from it.
VehicleView::VehicleView(CarInfo* _info, FactoryView* _factoryView, engine::GameObject* go, float _baseSpeed,
                         float _baseAngleSpeed)
    : info(_info),
      factoryView(_factoryView),
      ItemGO(go),
      Trans(go ? &go->transform() : nullptr),
      moveProxy(Trans),
      baseSpeed(_baseSpeed),
      speed(_baseSpeed),
      baseAngleSpeed(_baseAngleSpeed),
      angleSpeed(_baseAngleSpeed),
      m_self(std::make_shared<VehicleView*>(this)) {
    BindClickSpeedUp(go);
    BindClickSpeedUp(go ? go->Find("Click") : nullptr);
}

VehicleView::~VehicleView() = default;

void VehicleView::RefreshSpeed() {
    if (IsStopped()) return;
    const FactoryMgr& factories = FactoryMgr::Instance();
    SetBoost(factories.BoostOpen, factories.BoostMul, false);
}

void VehicleView::SetBoost(bool isBoost, float mul, bool needTween) {
    moveProxy.KillSpeedChange();
    // For a truck with a multiplier of 1.65, speed becomes 26 * 1.65 = 42.9 and angleSpeed 300 *
    // 1.65 = 495.
    const float m = isBoost ? mul : 1.0f;
    speed = baseSpeed * m;
    angleSpeed = baseAngleSpeed * m;
    if (needTween)
        moveProxy.DoChangeSpeed(speed, 0.3f);
    else
        moveProxy.ChangeSpeed(speed);
    moveProxy.ChangeAIAngleSpeed(angleSpeed);
}

void VehicleView::Stop(bool isStop) {
    moveProxy.KillSpeedChange();
    if (isStop) {
        // Moves started while it stands (a queue's refresh) start at 0 too.
        speed = 0;
        moveProxy.ChangeSpeed(0);
    } else {
        // The stop volume's isStop has to be false by now, or RefreshSpeed returns early and the
        // speed stays 0.
        RefreshSpeed();
    }
}

bool VehicleView::IsStopped() const {
    return carCheck && carCheck->isStop;
}

void VehicleView::ClickSpeedUp(bool isSpeedUp) {
    if (!info || info->Index < 0 || FactoryMgr::Instance().BoostOpen || IsStopped()) return;
    if (!isSpeedUp) {
        RefreshSpeed();
        return;
    }
    SetBoost(true, CLICK_SPEED_MUL, true);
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

// A second call finds no object and does nothing. The pointers and the proxy are reset because the
// pool may hand the object to another view.
void VehicleView::ReturnObject() {
    if (!ItemGO) return;
    ObjectPool::Instance().Recycle(ItemGO);
    ItemGO = nullptr;
    Trans = nullptr;
    moveProxy = MoveProxy(nullptr);
}

void VehicleView::TickMotion(float dt) {
    moveProxy.m_Update(dt);
    if (Trans) lineView.m_Update(Trans->position(), dt);
}

void VehicleView::PlaceAtStart(engine::Transform* root) {
    // An index outside the slots leaves the vehicle where it stands.
    if (!Trans || !root || info->Index < 0 || info->Index >= root->childCount()) return;
    const engine::Transform* slot = root->GetChild(info->Index);
    Trans->SetPositionAndRotation(slot->position(), slot->rotation());
}

void VehicleView::Delay(float seconds, std::function<void()> action) {
    std::weak_ptr<VehicleView*> self = m_self;
    TimeDelayCtrl::Instance()->AddDelay(
        seconds,
        [self, action = std::move(action)] {
            // The action may hold a bare `this`, so the handle is checked before it runs.
            if (self.lock()) action();
        },
        true);
}
