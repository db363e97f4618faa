/*
 * Decides for each vehicle sign of a dock whether it is shown, what price it carries and whether
 * its button can be pressed, asking CarMgr and CurrencyMgr anew each time. UnlockCarUICtrl builds
 * one UnlockCarUI per child and, once enabled, turns messages into calls on its signs: a cash
 * change reaches only the button state and a floor unlock only the visibility, while the price
 * text is rewritten by a full Refresh. A tap passes the guide's checks before CarMgr::Unlock, and
 * only a refusal is answered here, with a punch on the sign.
 */
#include "game/view/UnlockCarUICtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/CarMgr.h"
#include "game/ui/MsgTipWindow.h"
#include "game/view/LockCtrl.h"
#include "game/view/ViewCamera.h"

namespace {

using namespace UnlockPanel;  // the panel's parts, below the sign

}  // namespace

std::vector<std::string> UnlockCarUI::ContentPaths() {
    return {kRoot, kBg, kTxtCost, kUnable, kTri};
}

UnlockCarUI::UnlockCarUI(engine::GameObject* go, CarType type) : ItemGO(go), carType(type) {
    if (!go) return;
    // The map authors the signs hidden; what is shown is what IsShow says.
    IsShow = go->activeSelf();
    anim = go->GetComponent<engine::Animator>();
    if (engine::GameObject* r = go->Find(kRoot)) root = &r->transform();
    btnUnlock = Util::GetChildControl<engine::Button>(go, kBg);
    imgBG = Util::GetChildControl<engine::Image>(go, kBg);
    txtCost = Util::GetChildControl<engine::Text>(go, kTxtCost);
    unableGO = go->Find(kUnable);
    imgTri = Util::GetChildControl<engine::Image>(go, kTri);
    if (!btnUnlock || !txtCost) engine::Log::Error("UnlockCarUI: " + go->name + " lacks its button or price");
    if (btnUnlock) btnUnlock->onClick.AddListener([this] { OnUnlockClick(); }, this);
    // Root canvases get a function rather than a matrix, so the view projection is worked out when
    // asked for and follows the camera. Inactive children are searched too, since a sign may start
    // hidden.
    for (auto* canvas : go->GetComponentsInChildren<engine::Canvas>(true))
        if (canvas->isRootCanvas()) canvas->worldCamera = [] { return ViewCamera::ViewProjection(); };
}

void UnlockCarUI::RefreshShowUI(bool needAnim) {
    const FactoryInfo* factory = CarMgr::Instance().GetFactoryInfo();
    const bool show = !CarMgr::Instance().UnlockIsMax(carType) && factory && factory->GetLastFloor(true);
    // IsShow is the state aimed at, not the one on screen: it is already false while the hide
    // tween runs, so repeated calls do not restart the shrink.
    if (show == IsShow) return;
    IsShow = show;
    // Must come before the sign is shown again, or a shrink still running would go on scaling it
    // down.
    hideTW.Kill();
    if (!ItemGO) return;
    if (show) {
        // An animated hide leaves the scale at 0, so full size is restored before the sign is
        // activated.
        Util::SetScale(&ItemGO->transform(), 1.0f);
        Util::SetExpandActive(ItemGO, true);
    } else if (!needAnim) {
        Util::SetExpandActive(ItemGO, false);
    } else {
        // The callback captures the object, not this sign, so it touches no member of UnlockCarUI
        // when it runs.
        engine::GameObject* go = ItemGO;
        hideTW =
            engine::Tweens::Scale(go, 0.0f, HIDE_TIME).OnComplete([go] { Util::SetExpandActive(go, false); });
    }
}

void UnlockCarUI::Refresh(bool needAnim) {
    RefreshShowUI(needAnim);
    const double cost = CarMgr::Instance().GetUnlockCost(carType);
    if (cost != 0)
        Util::SetText(txtCost, ToolMgr::ACNum(cost, false, 3));
    else
        Util::SetText(txtCost, "Free");
    CheckButton();
}

void UnlockCarUI::CheckButton() {
    const bool affordable = CurrencyMgr::Instance().Gold() >= CarMgr::Instance().GetUnlockCost(carType);
    // Interactable doubles as the memory of the last result: the unable mark and the tints are
    // touched only when affordability flips. Cash equal to the cost counts as enough, so going
    // from 499 to 500 at a cost of 500 enables the button, and going on to 600 recolours nothing.
    if (btnUnlock && affordable != btnUnlock->interactable) {
        btnUnlock->interactable = affordable;
        Util::SetExpandActive(unableGO, !affordable);
        const engine::Color tint =
            ToolMgr::HexToColor(affordable ? LockCtrl::AFFORD_COLOR : LockCtrl::UNABLE_COLOR);
        if (imgBG) Util::SetRGB(imgBG, tint);
        if (imgTri) Util::SetRGB(imgTri, tint);
    }
    // Set on each call, flip or not, unlike the colours above.
    if (anim) anim->SetBool("Active", affordable);
    if (root) Util::SetScale(root, affordable ? 1.0f : UNABLE_SCALE);
}

void UnlockCarUI::OnUnlockClick() {
    if (carType == CarType::Forklift && !GuideQuery::InGuideCanClickBtn(GuideType::UnlockForklift)) return;
    if (carType == CarType::Truck) {
        if (!GuideQuery::InGuideCanClickBtn(GuideType::UnlockTruck)) return;
        // The truck comes second: not before the forklift step is done.
        if (!GuideQuery::IsComplete(GuideType::UnlockForklift)) return;
    }
    // A successful unlock has refreshed every sign of the dock (CarMgr::Unlock).
    if (!MsgTipWindow::ShowRefusal(CarMgr::Instance().Unlock(carType))) return;
    // Reached only when ShowRefusal returned true. The unable mark's parent is punched, so the
    // mark scales together with what surrounds it.
    if (unableGO && unableGO->transform().parent()) Punch(unableGO->transform().parent()->gameObject());
    if (txtCost) Punch(txtCost->gameObject());
}

void UnlockCarUI::Punch(engine::GameObject* go) {
    // Two yoyo loops make one trip up to 1.1 and back to the starting scale.
    if (go) engine::Tweens::Scale(go, PUNCH_SCALE, PUNCH_TIME).SetLoops(2, engine::LoopType::Yoyo);
}

engine::GameObject* UnlockCarUI::GetUnlockBtn() const {
    // The search starts at the button's own object, so kBtnUnlock is a path below kBg, not below
    // the sign.
    return btnUnlock ? btnUnlock->gameObject()->Find(kBtnUnlock) : nullptr;
}

// ---------------------------------------------------------------- the signs

UnlockCarUICtrl::UnlockCarUICtrl(engine::GameObject* go) : ItemGO(go) {
    if (!go) return;
    engine::Transform& t = go->transform();
    const CarType types[] = {CarType::Forklift, CarType::Truck};
    // Child order alone decides the kind: child 0 becomes the forklift, child 1 the truck, and
    // further children are ignored. With a single child only the forklift gets an entry, and
    // GetUnlockCarUI returns null for the truck.
    for (int i = 0; i < t.childCount() && i < 2; ++i)
        uiDic[types[i]] = std::make_unique<UnlockCarUI>(t.GetChild(i)->gameObject(), types[i]);
    if (uiDic.size() < 2)
        engine::Log::Error("UnlockCarUICtrl: " + go->name + " needs a forklift and a truck sign");
}

void UnlockCarUICtrl::Enable() {
    // Clearing first keeps a second Enable without a Disable from subscribing twice.
    m_subs.Clear();
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &UnlockCarUICtrl::CheckButtons>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUnlock, &UnlockCarUICtrl::RefreshShowUIs>(this));
    // Dropped when the dock is left before it fires.
    TimeDelayCtrl::Instance()->AddDelay(
        FIRST_REFRESH_DELAY, [this] { RefreshAll(false); }, true);
}

void UnlockCarUICtrl::Disable() {
    m_subs.Clear();
}

void UnlockCarUICtrl::RefreshAll(bool needAnim) {
    for (auto& [type, ui] : uiDic) ui->Refresh(needAnim);
}

UnlockCarUI* UnlockCarUICtrl::GetUnlockCarUI(CarType type) const {
    auto it = uiDic.find(type);
    return it == uiDic.end() ? nullptr : it->second.get();
}

void UnlockCarUICtrl::CheckButtons() {
    for (auto& [type, ui] : uiDic) ui->CheckButton();
}

void UnlockCarUICtrl::RefreshShowUIs() {
    for (auto& [type, ui] : uiDic) ui->RefreshShowUI(true);
}
