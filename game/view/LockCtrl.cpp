/*
 * Runs a price panel for one floor at a time. The constructor finds the parts and hooks up the
 * tap; SetData binds the factory, draws the panel and subscribes to gold changes, and ClearData
 * hides it and unsubscribes. Refresh, CheckButton and the tap each pick the floor again through
 * IsCanRefresh, so none of them works on a floor chosen earlier.
 */
#include "game/view/LockCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/ui/MsgTipWindow.h"
#include "game/view/FactoryView.h"
#include "game/view/ViewCamera.h"

namespace {

constexpr const char* kUI = "uiUnlockCrane";
using namespace UnlockPanel;  // the panel's parts, below kUI

}  // namespace

std::vector<std::string> LockCtrl::ContentPaths() {
    const std::string ui = kUI;
    // The UnlockPanel constants start below the panel's own object, so each gets the prefix here,
    // as in "uiUnlockCrane/Canvas/Root".
    return {ui, ui + "/" + kRoot, ui + "/" + kBg, ui + "/" + kTxtCost, ui + "/" + kUnable, ui + "/" + kTri};
}

LockCtrl::LockCtrl(engine::GameObject* go) : ItemGO(go) {
    engine::GameObject* ui = go ? go->Find(kUI) : nullptr;
    if (!ui) {
        if (go) engine::Log::Error("LockCtrl: no \"" + std::string(kUI) + "\" below " + go->name);
        return;
    }
    UITF = &ui->transform();
    anim = ui->GetComponent<engine::Animator>();
    if (engine::GameObject* r = ui->Find(kRoot)) root = &r->transform();
    btnUnlock = Util::GetChildControl<engine::Button>(ui, kBg);
    imgBG = Util::GetChildControl<engine::Image>(ui, kBg);
    txtCost = Util::GetChildControl<engine::Text>(ui, kTxtCost);
    unableGO = ui->Find(kUnable);
    imgTri = Util::GetChildControl<engine::Image>(ui, kTri);
    if (btnUnlock) btnUnlock->onClick.AddListener([this] { OnUnlockClick(); }, this);
    // Root canvases get a function rather than a fixed matrix, so the projection can be asked for
    // again as the view camera moves. Nested canvases are passed over.
    for (auto* canvas : ui->GetComponentsInChildren<engine::Canvas>(true))
        if (canvas->isRootCanvas()) canvas->worldCamera = [] { return ViewCamera::ViewProjection(); };
}

void LockCtrl::SetData(FactoryView* _factoryView) {
    factoryView = _factoryView;
    factoryInfo = _factoryView ? _factoryView->factoryInfo : nullptr;
    Util::SetExpandActive(ItemGO, true);
    Refresh();
    // A gold change runs only CheckButton: the price text and the position are set by Refresh
    // alone.
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &LockCtrl::CheckButton>(this));
}

void LockCtrl::ClearData() {
    Util::SetExpandActive(ItemGO, false);
    m_subs.Clear();
}

// Also stores the pick in floorInfo, which callers may dereference only after a true result;
// without a factory it is set to null.
bool LockCtrl::IsCanRefresh() {
    if (!factoryInfo) {
        engine::Log::Error("FactoryInfo is null!");
        floorInfo = nullptr;
        return false;
    }
    floorInfo = factoryInfo->GetLastFloor(false);
    return floorInfo != nullptr;
}

void LockCtrl::Refresh() {
    if (!IsCanRefresh()) {
        Util::SetExpandActive(ItemGO, false);
        return;
    }
    if (ItemGO && factoryView) {
        if (engine::Transform* point = factoryView->GetFloorPoint(floorInfo->GetFloorIndex())) {
            engine::Vector3 pos = point->position();
            // Only z is replaced, x and y stay the anchor's: an anchor at z -3 puts the panel at
            // -14.6, one at z 0 puts it at 15.9.
            pos.z = PanelZ(pos.z);
            ItemGO->transform().SetPosition(pos);
        }
    }
    if (floorInfo->State == FloorState::Lock || floorInfo->State == FloorState::CompleteCutDown) {
        const double cost = floorInfo->GetUnlockCost();
        if (cost > 0)
            Util::SetText(txtCost, ToolMgr::ACNum(cost, false, 3));
        else
            Util::SetText(txtCost, "Free");
    }
    Util::SetExpandActive(ItemGO, true);
    CheckButton();
}

void LockCtrl::CheckButton() {
    if (!IsCanRefresh()) {
        Util::SetExpandActive(ItemGO, false);
        return;
    }
    // The comparison includes equality, so gold equal to the price is enough and a free floor is
    // affordable with no gold at all.
    const bool affordable = CurrencyMgr::Instance().Gold() >= floorInfo->GetUnlockCost();
    // The interactable flag doubles as the memory of the last look: overlay and tints change only
    // when it flips. A template's initial look therefore has to match its flag, and code that sets
    // the flag elsewhere would leave the colours behind.
    if (btnUnlock && affordable != btnUnlock->interactable) {
        btnUnlock->interactable = affordable;
        Util::SetExpandActive(unableGO, !affordable);
        const engine::Color tint = ToolMgr::HexToColor(affordable ? AFFORD_COLOR : UNABLE_COLOR);
        if (imgBG) Util::SetRGB(imgBG, tint);
        if (imgTri) Util::SetRGB(imgTri, tint);
    }
    // Outside the check above, so the animator and the scale are set even when the flag has not
    // changed or there is no button.
    if (anim) anim->SetBool("Active", affordable);
    if (root) Util::SetScale(root, affordable ? 1.0f : 0.75f);
}

void LockCtrl::OnUnlockClick() {
    // The tutorial's gate (may the player press this button now?) plugs in here.
    if (!factoryInfo || !IsCanRefresh()) return;
    if (!floorInfo->CanUnlock()) {
        MsgTipWindow::Instance()->ShowTip(ActionReason::NotMuchCash);
        return;
    }
    // No time skip, not an ad unlock: the model pays, starts the countdown or
    // unlocks, and its messages rebuild the views. A refusal shows its reason.
    MsgTipWindow::ShowRefusal(floorInfo->TryUnlock(false, false));
}

engine::GameObject* LockCtrl::GetUnlockBtn() const {
    // kBtnUnlock is relative to the "bg" object that carries the button, unlike the other part
    // paths, which start at the panel.
    return btnUnlock ? btnUnlock->gameObject()->Find(kBtnUnlock) : nullptr;
}
