/*
 * Fills a pooled popup with its amount and times its return. SetData ties the popup to a floor,
 * writes the text and starts a routine on the main runner; after SHOW_TIME that routine recycles
 * the popup. ClearData stops the routine, hides the object and cuts the link to the floor.
 */
#include "game/view/FxEarnProxy.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/ToolMgr.h"
#include "game/data/StringFormat.h"
#include "game/economy/BoostMgr.h"
#include "game/view/FloorView.h"

FxEarnProxy::~FxEarnProxy() {
    if (floorView) floorView->HideEarn(this);
}

void FxEarnProxy::SetGO(engine::GameObject* _itemGO) {
    ComponentItem::SetGO(_itemGO);
    animEarn = _itemGO ? _itemGO->GetComponentInChildren<engine::Animator>(true) : nullptr;
    txtEarn = nullptr;
    if (engine::GameObject* text = _itemGO ? _itemGO->FindRecursive(NAME) : nullptr)
        txtEarn = text->GetComponent<engine::Text>();
}

void FxEarnProxy::Show() {
    ComponentItem::Show();
    if (HasLiveGO()) ItemGO->SetActive(true);
}

std::string FxEarnProxy::EarnText(double gain, float totalMul) {
    std::string text = "+" + ToolMgr::ACNumToRound(gain, 3);
    if (totalMul > 1) text += "\nx" + FormatArg(totalMul).ToString("").value_or("");
    return text;
}

void FxEarnProxy::SetData(double gain, FloorView* _floorView) {
    floorView = _floorView;
    State = ItemState::InUse;
    if (animEarn) animEarn->Rebind();
    if (txtEarn) txtEarn->SetText(EarnText(gain, BoostMgr::Instance().GetTotalMulValue()));
    // A popup given new data before its time is up gets the full time again; the earlier routine
    // would recycle it too soon.
    if (m_return) engine::RoutineRunner::Main().Stop(m_return);
    m_return = engine::RoutineRunner::Main().Start(ReturnLater(), "FxEarnReturn");
}

engine::Routine FxEarnProxy::ReturnLater() {
    co_yield engine::WaitSeconds{SHOW_TIME};
    // Dropped before Recycle, so a ClearData reached from there finds no handle and does not stop
    // the routine it runs in.
    m_return = {};
    ComponentPoolMgr<FxEarnProxy>::Recycle(this);
}

void FxEarnProxy::ClearData() {
    ComponentItem::ClearData();
    State = ItemState::None;
    if (m_return) engine::RoutineRunner::Main().Stop(m_return);
    m_return = {};
    if (HasLiveGO()) ItemGO->SetActive(false);
    FloorView* owner = floorView;
    // Nulled before HideEarn, so a second ClearData coming back from the floor would find no owner
    // and end.
    floorView = nullptr;
    if (owner) owner->HideEarn(this);
}
