/*
 * Runs the main screen's top panel by passing open, close and tick on to its sub-panels and by
 * deciding which of its own buttons are visible. Game messages re-run the Refresh methods, which
 * read the managers again and keep no copy of the state. Layout requests from the timer rows and
 * the tip column are gathered behind m_layoutPending into one delayed rebuild. OnOpen and OnClose
 * must alternate, since OnOpen adds listeners and subscriptions that OnClose removes.
 */
#include "game/ui/TopPanelProxy.h"

#include "engine/ui/Canvas.h"
#include "game/core/Send.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/FarmQuery.h"
#include "game/ui/WindowMgr.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/TransformHelper.h"

void TopPanelProxy::InitCtrl() {
    timePanelProxy.InitCtrl();
    tipPanelProxy.InitCtrl();
}

void TopPanelProxy::OnOpen() {
    tipPanelProxy.SetData();
    ceoPanelProxy.SetData();
    timePanelProxy.SetData();
    // Brings the buttons up to date at once, as messages sent while the panel was closed were not
    // received.
    RefreshNewFloorTip();
    RefreshBoost();
    RefreshShowFarmButton();
    if (btnFarm) btnFarm->onClick.AddListener([this] { OnFarmClick(); }, this);
    if (btnSpin) btnSpin->onClick.AddListener([] { WindowMgr::Instance().OpenWindow("SpinWindow"); }, this);
    if (btnMultiple)
        btnMultiple->onClick.AddListener([] { WindowMgr::Instance().OpenWindow("ShopWindow"); }, this);
    if (btnNewFloor)
        btnNewFloor->onClick.AddListener([] { Send::SendMsg<SendType::CameraToLastLockFloor>(); }, this);

    m_subs.Add(Send::RegisterMsg<SendType::GoldChange>([this] { RefreshNewFloorTip(); }));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUnlock, &TopPanelProxy::OnFloorOrFactoryChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FactoryChange, &TopPanelProxy::OnFloorOrFactoryChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowTopPanel>([this] { SetPanelActive(true); }));
    m_subs.Add(Send::RegisterMsg<SendType::HideTopPanel>([this] { SetPanelActive(false); }));
    m_subs.Add(Send::RegisterMsg<SendType::UnlockAllView>([this] { SetPanelActive(true); }));
    m_subs.Add(Send::RegisterMsg<SendType::RefreshShowFarmBtn, &TopPanelProxy::RefreshShowFarmButton>(this));
    m_subs.Add(Send::RegisterMsg<SendType::CameraClosetChange, &TopPanelProxy::RefreshNewFloorTip>(this));
    m_subs.Add(Send::RegisterMsg<SendType::TotalBoostMulChange, &TopPanelProxy::RefreshBoost>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::RefreshLeftPanelLayout, &TopPanelProxy::OnRefreshLeftPanelLayout>(this));
}

void TopPanelProxy::OnClose() {
    for (engine::Button* button : {btnFarm.get(), btnSpin.get(), btnMultiple.get(), btnNewFloor.get()})
        if (button) button->onClick.RemoveListeners(this);
    m_subs.Clear();
    tipPanelProxy.ClearData();
    ceoPanelProxy.ClearData();
    timePanelProxy.ClearData();
}

void TopPanelProxy::Tick(float deltaTime) {
    timePanelProxy.Tick(deltaTime);
}

void TopPanelProxy::ShowBtn(bool isShow) {
    if (engine::GameObject* go = gameObject()) go->SetActive(isShow);
}

void TopPanelProxy::SetPanelActive(bool active) {
    engine::GameObject* go = gameObject();
    // Compares the panel's own flag, not activeInHierarchy, so a hidden parent does not affect the
    // decision.
    if (go && go->activeSelf() != active) go->SetActive(active);
}

void TopPanelProxy::OnFloorOrFactoryChange() {
    RefreshNewFloorTip();
    RefreshShowFarmButton();
}

void TopPanelProxy::RefreshNewFloorTip() {
    // Needs both conditions. Gold, floor, factory and camera messages each lead back here, because
    // any of them can change the result.
    const bool show = FactoryMgr::Instance().IsLastFloorCanUnlock() && CameraViewMgr::Instance().IsClosest;
    if (btnNewFloor) Util::SetExpandActive(btnNewFloor.get(), show);
}

void TopPanelProxy::RefreshBoost() {
    const std::string text = BoostMgr::Instance().GetBoostMulDes();
    // The multiplier is a number, not a language key.
    if (txtMultiple && !text.empty()) txtMultiple->SetText(text);
    // An empty text means no boost is running: the badge is hidden and its old text stays until
    // the next boost.
    if (btnMultiple) Util::SetExpandActive(btnMultiple.get(), !text.empty());
}

// Camera movement alone does not re-run this; whoever moves the view has to send
// RefreshShowFarmBtn for the shortcut to follow.
void TopPanelProxy::RefreshShowFarmButton() {
    if (!farmBlock) return;
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    const std::optional<engine::Vector3> point = FarmQuery::CameraPoint();
    // With one unlocked floor the shortcut stays hidden; from two on it depends on whether the
    // farm's point exists and is out of view.
    const bool show =
        factory && factory->UnlockFloorCount() > 1 && point && !TransformHelper::IsInView(*point, false);
    Util::SetExpandActive(farmBlock.get(), show);
}

void TopPanelProxy::OnFarmClick() {
    // Asked for again at the click, as the point may have changed or gone since the button was
    // shown.
    if (const std::optional<engine::Vector3> point = FarmQuery::CameraPoint())
        Send::SendMsg<SendType::CameraLookPos>(*point, MsgDone{});
}

void TopPanelProxy::OnRefreshLeftPanelLayout() {
    // Several changes in one frame lay the panel out once, a moment later.
    if (m_layoutPending) return;
    m_layoutPending = true;
    // Requests at 0, 0.03 and 0.09 s share the rebuild due at 0.1 s; one at 0.12 s, after it ran,
    // schedules another. The callback captures `this`, so the panel has to outlive the delay.
    TimeDelayCtrl::Instance()->AddDelay(0.1f, [this] { RebuildLeftPanel(); });
}

void TopPanelProxy::RebuildLeftPanel() {
    // Cleared before the early return; otherwise a missing left panel would block all later
    // requests.
    m_layoutPending = false;
    if (!leftPanelRT) return;
    if (engine::Canvas* canvas = leftPanelRT->canvas()) canvas->UpdateLayout();
}
