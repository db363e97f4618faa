/*
 * Runs one floor's crane: it takes containers off the floor's stack, shows them in the box and
 * drops them on a ship for coins. CraneTryGet arms the fetch, m_Update retries it until
 * TryGetContainer succeeds, and GetContainerCallback fills the box when the flight ends. Meanwhile
 * m_Update looks for a ship in range and tells the animation controller, and CranePutOver
 * completes the drop. hasContainer marks the cargo from stack to payment. SetGO has to come before
 * all this, and Clear returns the cargo and the pooled objects.
 */
#include "game/view/CraneView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/Container.h"
#include "game/logistics/ContainerMgr.h"
#include "game/logistics/CraneAnimCtrl.h"
#include "game/logistics/ShipMgr.h"
#include "game/logistics/ShipView.h"
#include "game/view/FactoryView.h"
#include "game/view/FloorView.h"
#include "game/view/LinkProxy.h"
#include "game/view/PlayFxProxy.h"
#include "game/view/TransformHelper.h"

namespace {

constexpr const char* kSpeedFx = "fx_SpeedDouble";

// The squash a crane gives when it appears or changes its look.
void Pudding(engine::GameObject* go, float startScale, float degree, float time) {
    if (!go) return;
    TransformHelper::PuddingEffect(&go->transform(), engine::Vector3::one(),
                                   {startScale, startScale, startScale}, degree, time, engine::Ease::InSine);
}

}  // namespace

CraneView::CraneView() = default;
CraneView::~CraneView() = default;

// Look 0 serves levels up to 9, look 1 starts at 10, and look 2 is kept for the maximum level.
int CraneView::LevelLookIndex(int level) {
    if (level >= FactoryInfo::MAX_FLOOR_LEVEL) return 2;
    return level > 9 ? 1 : 0;
}

// Scales playback so that one cycle lasts productTime / mul: a 4 s cycle with a product time of 2
// s and mul 1.5 plays at speed 3 and takes 1.33 s. Without a usable length or time, the multiplier
// alone is the speed.
float CraneView::SpeedAt(float cycleLength, float productTime, float mul) {
    if (cycleLength <= 0 || productTime <= 0) return mul;
    return mul * cycleLength / productTime;
}

void CraneView::SetGO(engine::GameObject* model, FloorView* _floorView) {
    ItemGO = model;
    floorView = _floorView;
    boxGO = nullptr;
    levelList.clear();
    if (LinkProxy* links = model ? model->GetComponentInChildren<LinkProxy>(true) : nullptr) {
        boxGO = links->First();
        levelList = links->List();
    }
    anim = model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr;
    animCtrl = std::make_unique<CraneAnimCtrl>(anim);
    animCtrl->SetView(this);
    // Fetched once and kept by later calls until Clear hands it back; it starts stopped, and
    // RefreshSpeed plays it during a boost.
    if (model && !adSpeedFX) {
        adSpeedFX = ObjectPool::Instance().Get(PlayFxProxy::kPoolFolder, kSpeedFx, &model->transform(), true);
        if (adSpeedFX) {
            adSpeedFX->transform().SetLocalEulerAngles(fxAngle);
            adSpeedEmitter = adSpeedFX->GetComponentInChildren<engine::ParticleEmitter>(true);
            if (adSpeedEmitter) adSpeedEmitter->Stop(true);
        }
    }
    if (boxGO) boxGO->SetActive(false);
    SetStartPos();
    CanPutBox = false;
    animCtrl->SetCanPut(false);
    hasContainer = false;
    CanToGetContainer = false;
    targetShip = nullptr;
    checkPutTimer = 0;
    getContainerTimer = 0;
    paidCount = 0;
    // Comes last because it needs the animator, its controller and the floor set above.
    RefreshSpeed();
}

void CraneView::RefreshSpeed() {
    const FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!anim || !info) return;
    const FactoryMgr& mgr = FactoryMgr::Instance();
    // The boost multiplier replaces the floor's own instead of multiplying it.
    const float mul = mgr.BoostOpen ? mgr.BoostMul : info->ConveyorSpeedMul;
    anim->speed =
        SpeedAt(animCtrl ? animCtrl->CycleLength() : 0, info->ProductTimeAtLevel(info->Level()), mul);
    // Acts only when the effect and the boost disagree, so repeated refreshes do not restart a
    // playing effect.
    if (adSpeedEmitter && adSpeedEmitter->isPlaying() != mgr.BoostOpen) {
        if (mgr.BoostOpen)
            adSpeedEmitter->Play();
        else
            adSpeedEmitter->Stop();
    }
}

void CraneView::SetStartPos() {
    Pudding(ItemGO, 0.0f, 0.3f, 0.15f);
}

// Gives the first active look, or -1 when none is active, which RefreshLevel then treats as a
// change.
int CraneView::CurrentLook() const {
    for (size_t i = 0; i < levelList.size(); ++i)
        if (levelList[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void CraneView::RefreshLevel(bool needAnim) {
    const FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!info || levelList.empty()) return;
    // A model with fewer looks shows its last one: with two looks, the maximum level gives index 1
    // instead of 2.
    const int index = std::min(LevelLookIndex(info->Level()), static_cast<int>(levelList.size()) - 1);
    // Compared before the loop below switches the looks; afterwards it would find no difference.
    const bool changed = CurrentLook() != index;
    for (size_t i = 0; i < levelList.size(); ++i) levelList[i]->SetActive(static_cast<int>(i) == index);
    if (needAnim && changed) Pudding(ItemGO, 0.8f, 0.2f, 0.1f);
}

void CraneView::m_Update() {
    if (!floorView || !ItemGO || !animCtrl) return;
    const float dt = engine::Time::deltaTime();
    const float m = FactoryMgr::Instance().GetBoostSpeedMul();
    if (getContainer) getContainer->m_Update(m);
    // Once a put is allowed the search stops, so targetShip stays fixed until CranePutOver clears
    // the flag.
    if (!CanPutBox) {
        checkPutTimer += dt;
        if (checkPutTimer > checkPutInterval) {
            checkPutTimer = 0;
            const float x = ItemGO->transform().position().x;
            ShipMgr* ships = floorView->factoryView ? floorView->factoryView->shipMgr.get() : nullptr;
            ShipView* ship = ships ? ships->GetNearShip(x) : nullptr;
            const bool inRange = ship && ship->CheckIsInPutRange(x);
            targetShip = inRange ? ship : nullptr;
            CanPutBox = hasContainer && inRange;
            animCtrl->SetCanPut(CanPutBox);
        }
    }
    // Runs after the ship check, so the controller works with this frame's answer.
    animCtrl->m_Update(dt);
    if (CanToGetContainer) {
        getContainerTimer += dt;
        if (getContainerTimer >= getContainerInterval) {
            getContainerTimer = 0;
            TryGetContainer();
        }
    }
}

// The timer starts full, so the next check in m_Update tries at once; later tries wait a whole
// interval.
void CraneView::CraneTryGet() {
    CanToGetContainer = true;
    getContainerTimer = getContainerInterval;
}

void CraneView::TryGetContainer() {
    FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!info) return;
    // On an empty stack CanToGetContainer stays set, which makes m_Update try again after the
    // interval.
    if (info->ContainerCount() <= 0) {
        getContainer = nullptr;
        hasContainer = false;
        return;
    }
    const int look = info->GetFloorIndex() + 1;
    engine::Transform* root = floorView->factoryView ? floorView->factoryView->OtherRoot : nullptr;
    getContainer = ContainerMgr::Instance().GetContainer(look, root);
    if (getContainer) {
        getContainer->ItemGO->transform().SetPosition(floorView->GetCurContainerPos());
        getContainer->FlyToCrane([this] { GetContainerCallback(); }, boxGO ? &boxGO->transform() : nullptr);
    }
    // The stack count drops and hasContainer is set even when no container object was available to
    // fly: the cargo is tracked by the flag, not by the visible object.
    info->RemoveContainer();
    CanToGetContainer = false;
    hasContainer = true;
}

void CraneView::GetContainerCallback() {
    const int index = floorView && floorView->floorInfo ? floorView->floorInfo->GetFloorIndex() : 0;
    if (boxGO) {
        boxGO->SetActive(true);
        engine::Transform& t = boxGO->transform();
        // Child i of the box is the look for floor index i, so exactly the matching one is shown.
        for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(i == index);
    }
    Container* flown = getContainer;
    // Cleared before recycling, so m_Update no longer drives a container that is back with its
    // manager.
    getContainer = nullptr;
    ContainerMgr::Instance().RecycleContainer(flown);
}

void CraneView::CranePutOver() {
    // The box and the put flag are reset before the early returns, so the ship search resumes even
    // when nothing is paid.
    if (boxGO) boxGO->SetActive(false);
    CanPutBox = false;
    animCtrl->SetCanPut(false);
    FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!info) return;
    // The put swing only starts with a container held and a ship in range;
    // the drop pays once whether or not the ship still has a free slot.
    if (!hasContainer) return;
    if (targetShip && targetShip->isUsing)
        targetShip->PutContainer(boxGO ? &boxGO->transform() : &ItemGO->transform(),
                                 info->GetFloorIndex() + 1);
    // Cleared with the payment, so a second call before the next fetch returns above and pays
    // nothing.
    hasContainer = false;
    ++paidCount;
    ++info->ShippedCount;
    info->AddCoin();
}

void CraneView::Clear() {
    // A container taken from the stack and not yet put on a ship (in the air or
    // in the box) goes back on the stack: leaving the dock must not lose it.
    if (hasContainer && floorView && floorView->floorInfo) floorView->floorInfo->AddContainer();
    if (getContainer) ContainerMgr::Instance().RecycleContainer(getContainer);
    getContainer = nullptr;
    targetShip = nullptr;
    animCtrl.reset();
    hasContainer = false;
    CanPutBox = false;
    CanToGetContainer = false;
    // The effect hangs under the model, so it goes back to the pool before the model does.
    if (adSpeedFX) ObjectPool::Instance().Recycle(adSpeedFX);
    adSpeedFX = nullptr;
    adSpeedEmitter = nullptr;
    if (ItemGO) {
        // A squash cut short would leave the pooled model at an odd scale for its next user, so
        // its tween is stopped and the scale restored first.
        engine::Tweens::Kill(ItemGO);
        ItemGO->transform().SetLocalScale(engine::Vector3::one());
        ObjectPool::Instance().Recycle(ItemGO);
    }
    ItemGO = nullptr;
    anim = nullptr;
    boxGO = nullptr;
    levelList.clear();
    floorView = nullptr;
}
