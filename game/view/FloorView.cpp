/*
 * Binds a floor object to one floor model at a time and passes refreshes on to its panel, hint,
 * crane, container stack and cash popups. The constructor finds the parts once; SetData binds
 * them, and ClearData lets go so the object can be bound again. SetData sets the looks at once
 * without animation, then a routine runs the full refresh a frame later. That routine and the
 * popups refer back to this view, so ClearData and the destructor cut both loose.
 */
#include "game/view/FloorView.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/data/RefEnums.h"
#include "game/economy/FloorInfo.h"
#include "game/view/ClickObjectProxy.h"
#include "game/view/CraneView.h"
#include "game/view/FloorUI.h"
#include "game/view/FxEarnProxy.h"
#include "game/view/PlayFxProxy.h"
#include "game/view/TipUpgradeProxy.h"
#include "game/view/ViewCamera.h"

// The crane view and panel are made even for a null object, so other methods use them without a
// null test.
FloorView::FloorView(engine::GameObject* go, ::FactoryType type)
    : ItemGO(go), Trans(go ? &go->transform() : nullptr), animalType(type) {
    craneView = std::make_unique<CraneView>();
    floorUI = std::make_unique<FloorUI>(go ? go->Find(UPGRADE_UI) : nullptr);
    if (!go) return;
    if (engine::GameObject* tip = go->Find(TIP_UPGRADE))
        tipUpgrade = Util::AddMissingComponent<TipUpgradeProxy>(tip);
    clickProxy = Util::AddMissingComponent<ClickObjectProxy>(go);
    if (engine::GameObject* point = go->Find(CRANE_POINT)) animalPoint = &point->transform();
    if (engine::GameObject* root = go->Find(CONTAINER_ROOT)) containerRoot = &root->transform();
    animEarnGO = go->Find(EARN_POINT);
    if (engine::GameObject* fx = go->Find(ADD_CONTAINER_FX))
        addContainerFX = fx->GetComponentInChildren<engine::ParticleEmitter>(true);
}

FloorView::~FloorView() {
    if (m_refreshRoutine) engine::RoutineRunner::Main().Stop(m_refreshRoutine);
    // Popups still out keep no pointer to a view that is gone (a popup freed
    // first has taken itself out of the list).
    for (FxEarnProxy* proxy : earnProxyList) proxy->floorView = nullptr;
}

// floorInfo is set first because the panel's SetData and CreateAnimal read it from this view.
void FloorView::SetData(FactoryView* _factoryView, FloorInfo* _floorInfo, float /*height*/) {
    factoryView = _factoryView;
    floorInfo = _floorInfo;
    if (floorInfo) floorInfo->SetView(this);
    floorUI->SetData(this);
    if (tipUpgrade) tipUpgrade->SetData(this);
    CreateAnimal();
    Util::SetExpandActive(animEarnGO, false);
    // The open flag sits on the model and ClearData leaves it alone, so an earlier binding may
    // have left it set.
    OpenUpgradeUI(false);
    if (clickProxy) clickProxy->SetData([this] { ClickCallback(); }, ClickType::Click);
    if (Trans) Trans->SetLocalPosition(engine::Vector3::zero());
    if (m_refreshRoutine) engine::RoutineRunner::Main().Stop(m_refreshRoutine);
    State = ItemState::InUse;
    Util::SetExpandActive(ItemGO, true);
    // Owned by the floor object: hiding the floor stops it.
    m_refreshRoutine = engine::RoutineRunner::Main().Start(RefreshNextFrame(), "FloorRefresh", ItemGO);
    RefreshShowContainer();
    ShowStepModel(false);
    // Trucks counted for the previous floor must not hold the smoke on for this one.
    addContainerUsers = 0;
    if (addContainerFX) addContainerFX->Stop();
}

engine::Routine FloorView::RefreshNextFrame() {
    co_yield engine::WaitFrame{};
    // Cleared before Refresh, so nothing later tries to stop a routine that has run its course.
    m_refreshRoutine = {};
    Refresh();
}

void FloorView::CreateAnimal() {
    if (!floorInfo || !animalPoint) return;
    const std::string typeName(EnumName(animalType));
    // Floor index 0 of type Crane asks for "Crane_1", index 9 for "Crane_10".
    const std::string name = typeName + "_" + std::to_string(floorInfo->GetFloorIndex() + 1);
    engine::GameObject* model = ObjectPool::Instance().Get(MODEL_PATH, name, animalPoint, true);
    // Without a model the crane view gets no object; a model lacking an animator is logged but
    // still handed over.
    if (!model) return;
    model->transform().SetLocalPosition(engine::Vector3::zero());
    animAnimal = model->GetComponentInChildren<engine::Animator>(true);
    if (!animAnimal)
        engine::Log::Error("Animal Anim is null! " + typeName);
    else
        animAnimal->Rebind();
    craneView->SetGO(model, this);
}

void FloorView::ClearData() {
    craneView->Clear();
    animAnimal = nullptr;
    floorUI->ClearData();
    if (clickProxy) clickProxy->ClearData();
    if (m_refreshRoutine) engine::RoutineRunner::Main().Stop(m_refreshRoutine);
    m_refreshRoutine = {};
    // Each return also takes the popup out of the list (HideEarn).
    const std::vector<FxEarnProxy*> shown = earnProxyList;
    // Loops over the copy, since HideEarn erasing from earnProxyList would invalidate an iteration
    // over the list itself.
    for (FxEarnProxy* proxy : shown) ComponentPoolMgr<FxEarnProxy>::Recycle(proxy);
    earnProxyList.clear();
    // Removes only its own link: if the model has since been bound to another view, that one
    // stays.
    if (floorInfo && floorInfo->View == this) floorInfo->SetView(nullptr);
    floorInfo = nullptr;
    State = ItemState::None;
    if (Trans) Trans->SetLocalPosition(engine::Vector3::zero());
    Util::SetExpandActive(ItemGO, false);
}

void FloorView::m_Update() {
    floorUI->m_Update();
    craneView->m_Update();
}

void FloorView::Refresh() {
    RefreshUI();
    craneView->RefreshSpeed();
    ShowStepModel(true);
}

void FloorView::RefreshUI() {
    floorUI->Refresh();
    if (tipUpgrade) tipUpgrade->RefreshShow();
}

void FloorView::RefreshIncome() {
    floorUI->RefreshIncome();
}

void FloorView::RefreshAnimSpeed() {
    craneView->RefreshSpeed();
}

void FloorView::Upgrade() {
    if (!floorInfo) return;
    const int step = floorInfo->GetShowStep();
    // PreStepLevel is kept on the model, so a step from 2 to 3 plays the burst once and further
    // calls at 3 return here.
    if (step == floorInfo->PreStepLevel) return;
    floorInfo->PreStepLevel = step;
    if (Trans) PlayFxProxy::Instance().PlayFx(UPGRADE_FX, Trans->position(), engine::Vector3::zero(), 1.0f);
}

void FloorView::OpenUpgradeUI(bool isOpen) {
    floorUI->Show(isOpen);
    if (tipUpgrade) tipUpgrade->RefreshShow();
}

void FloorView::ClickCallback() {
    // A running tutorial step keeps the floors closed; the guide plugs in here.
    OpenUpgradeUI(true);
    Send::SendMsg<SendType::CloseOtherUpgradeUI>(this);
}

void FloorView::ShowEarn(double gain) {
    FxEarnProxy* proxy =
        ComponentPoolMgr<FxEarnProxy>::GetWithGO(FxEarnProxy::PATH, FxEarnProxy::NAME, nullptr);
    if (!proxy->HasLiveGO()) {
        ComponentPoolMgr<FxEarnProxy>::Recycle(proxy);
        return;
    }
    engine::Transform& t = proxy->ItemGO->transform();
    engine::Vector3 pos = animEarnGO ? animEarnGO->transform().position()
                                     : (Trans ? Trans->position() : engine::Vector3::zero());
    pos.x += engine::Random::Range(-0.25f, 0.25f);
    t.SetPosition(pos);
    t.SetEulerAngles(ViewCamera::EulerAngles());
    proxy->SetData(gain, this);
    // Pooled popups come round again, so one already listed isn't added twice.
    if (std::find(earnProxyList.begin(), earnProxyList.end(), proxy) == earnProxyList.end())
        earnProxyList.push_back(proxy);
}

void FloorView::HideEarn(FxEarnProxy* proxy) {
    earnProxyList.erase(std::remove(earnProxyList.begin(), earnProxyList.end(), proxy), earnProxyList.end());
}

void FloorView::RefreshShowContainer() {
    if (!containerRoot || !floorInfo) return;
    const int count = floorInfo->ContainerCount();
    const auto& slots = containerRoot->children();
    // With a count of 3, slots 0 to 2 show; a count above the number of slots shows them all.
    for (size_t i = 0; i < slots.size(); ++i)
        Util::SetExpandActive(slots[i]->gameObject(), static_cast<int>(i) < count);
}

// Picks one look per slot by floor index, so index 2 shows each slot's third child; an index past
// the last child shows none. Which slots are visible is left to RefreshShowContainer.
void FloorView::ShowStepModel(bool needAnim) {
    if (!floorInfo) return;
    if (containerRoot) {
        const int index = floorInfo->GetFloorIndex();
        for (engine::Transform* slot : containerRoot->children()) {
            const auto& looks = slot->children();
            for (size_t j = 0; j < looks.size(); ++j)
                Util::SetExpandActive(looks[j]->gameObject(), static_cast<int>(j) == index);
        }
    }
    craneView->RefreshLevel(needAnim);
}

engine::Vector3 FloorView::GetCurContainerPos() const {
    if (!containerRoot || containerRoot->childCount() == 0 || !floorInfo) return engine::Vector3::zero();
    // A count of 3 gives slot 2; an empty stack gives slot 0, and a count beyond the slots gives
    // the last.
    const int index = std::clamp(floorInfo->ContainerCount() - 1, 0, containerRoot->childCount() - 1);
    return containerRoot->GetChild(index)->position();
}

engine::Transform* FloorView::GetNextPutContainerPos() const {
    if (!containerRoot || containerRoot->childCount() == 0 || !floorInfo) return nullptr;
    const int count = floorInfo->ContainerCount();
    const int slots = containerRoot->childCount();
    // With 5 slots, a count of 2 gives slot 2, the first free one; 5 or more gives slot 4.
    return containerRoot->GetChild(count < slots ? std::max(count, 0) : slots - 1);
}

void FloorView::ShowAddContainerFX(bool isShow) {
    // The count stops at 0, so a surplus off call can't swallow a later on call. Two trucks take
    // it through 1, 2, 1, 0: the smoke starts at the first 1 and stops at 0.
    addContainerUsers = std::max(0, addContainerUsers + (isShow ? 1 : -1));
    const bool play = addContainerUsers > 0;
    if (!addContainerFX || addContainerFX->isPlaying() == play) return;
    if (play)
        addContainerFX->Play();
    else
        addContainerFX->Stop();
}

bool FloorView::AddContainerFXPlaying() const {
    return addContainerFX && addContainerFX->isPlaying();
}
