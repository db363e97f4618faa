#include "game/view/CraneView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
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

int CraneView::LevelLookIndex(int level) {
    if (level >= FactoryInfo::MAX_FLOOR_LEVEL) return 2;
    return level > 9 ? 1 : 0;
}

float CraneView::SpeedAt(int level, float mul) {
    const float t = engine::Mathf::Clamp01(static_cast<float>(level - 1) / FactoryInfo::MAX_FLOOR_LEVEL);
    return mul * (1 + 2 * t);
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
    // The animation driver of the working cycle binds here (it starts the get swing).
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
    hasContainer = false;
    CanToGetContainer = false;
    checkPutTimer = 0;
    getContainerTimer = 0;
    RefreshSpeed();
}

void CraneView::RefreshSpeed() {
    const FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!anim || !info) return;
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const float mul = mgr.BoostOpen ? mgr.BoostMul : info->ConveyorSpeedMul;
    anim->speed = SpeedAt(info->Level(), mul);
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

int CraneView::CurrentLook() const {
    for (size_t i = 0; i < levelList.size(); ++i)
        if (levelList[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void CraneView::RefreshLevel(bool needAnim) {
    const FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    if (!info || levelList.empty()) return;
    const int index = std::min(LevelLookIndex(info->Level()), static_cast<int>(levelList.size()) - 1);
    const bool changed = CurrentLook() != index;
    for (size_t i = 0; i < levelList.size(); ++i) levelList[i]->SetActive(static_cast<int>(i) == index);
    if (needAnim && changed) Pudding(ItemGO, 0.8f, 0.2f, 0.1f);
}

void CraneView::m_Update() {
    if (!floorView || !ItemGO) return;
    // The working cycle ticks here: the put check against the nearest ship,
    // the animation clock with its two events, and the reach for a container.
}

void CraneView::Clear() {
    // A container in flight goes back to its pool here once containers exist.
    if (adSpeedFX) ObjectPool::Instance().Recycle(adSpeedFX);
    adSpeedFX = nullptr;
    adSpeedEmitter = nullptr;
    if (ItemGO) {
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
