/*
 * Wires the bottom bar's buttons to windows and messages, and redraws its labels and badges from
 * the managers' current state. OnOpen refreshes first, then adds listeners and subscriptions;
 * OnClose removes both, so the calls have to come in pairs. The subscriptions lead back to the
 * small Refresh methods, each of which reads its values afresh, so the panel keeps no copy of them
 * and a refresh can be repeated at will. Controls missing from the template are null and skipped.
 */
#include "game/ui/BottomPanelProxy.h"

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/guide/GuideQuery.h"
#include "game/meta/MetaQuery.h"
#include "game/ui/WindowMgr.h"

namespace {

void OpenByName(const char* name) {
    WindowMgr::Instance().OpenWindow(name);
}

}  // namespace

void BottomPanelProxy::OnOpen() {
    Refresh();
    if (btnPre)
        btnPre->onClick.AddListener(
            [] {
                // The top panel is announced before the switch; the next arrow sends no such
                // message itself, but OnFactoryChange sends it once the factory has changed.
                Send::SendMsg<SendType::ShowTopPanel>();
                Send::SendMsg<SendType::PreFactory>();
            },
            this);
    if (btnNext) btnNext->onClick.AddListener([] { Send::SendMsg<SendType::NextFactory>(); }, this);
    if (btnShop) btnShop->onClick.AddListener([] { OpenByName("ShopWindow"); }, this);
    if (btnMission) btnMission->onClick.AddListener([] { OpenByName("MissionWindow"); }, this);
    if (btnCollect) btnCollect->onClick.AddListener([this] { OnCollectClick(); }, this);
    // The research window.
    if (btnUpgrade) btnUpgrade->onClick.AddListener([] { OpenByName("UpgradeWindow"); }, this);
    if (btnAchievement) btnAchievement->onClick.AddListener([] { OpenByName("AchievementWindow"); }, this);

    m_subs.Add(Send::RegisterMsg<SendType::WorldChange, &BottomPanelProxy::RefreshAchievement>(this));
    m_subs.Add(Send::RegisterMsg<SendType::MissionTip, &BottomPanelProxy::RefreshMissionTip>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUnlock, &BottomPanelProxy::RefreshWorldBtn>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FactoryChange, &BottomPanelProxy::OnFactoryChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::UnlockAllView, &BottomPanelProxy::OnUnlockAllView>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FactoryCoinChange, &BottomPanelProxy::RefreshFactoryCoin>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::AchievementCanComplete, &BottomPanelProxy::RefreshAchievement>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::AchievementProfitChange, &BottomPanelProxy::RefreshAchievement>(this));
    m_subs.Add(
        Send::RegisterMsg<SendType::ResetWorldLevelChange, &BottomPanelProxy::OnResetWorldLevelChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowNextWorld, &BottomPanelProxy::OnShowNextWorld>(this));
    m_subs.Add(Send::RegisterMsg<SendType::GuideAllComplete, &BottomPanelProxy::RefreshWorldBtn>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ToNewFactory, &BottomPanelProxy::RefreshAchievement>(this));
}

void BottomPanelProxy::OnClose() {
    // Must list the same seven buttons that OnOpen wires: one left out would keep its listener and
    // get a second at the next OnOpen.
    for (engine::Button* button : {btnPre.get(), btnNext.get(), btnShop.get(), btnMission.get(),
                                   btnCollect.get(), btnUpgrade.get(), btnAchievement.get()})
        if (button) button->onClick.RemoveListeners(this);
    m_subs.Clear();
}

void BottomPanelProxy::Refresh() {
    RefreshResetWorld();
    RefreshMissionTip();
    RefreshFactoryCoin();
    RefreshWorldBtn();
    RefreshAchievement();
}

void BottomPanelProxy::ShowBtn(bool isShow) {
    // btnCollect is not in the list, so hiding these buttons does not take away the means to
    // collect the pile.
    for (engine::Button* button : {btnShop.get(), btnMission.get(), btnUpgrade.get(), btnAchievement.get()})
        if (button) Util::SetExpandActive(button, isShow);
    RefreshWorldBtn();
}

void BottomPanelProxy::OnCollectClick() {
    // Sent before the factory is looked up, so subscribers hear of the tap even with no current
    // factory or an empty pile.
    Send::SendMsg<SendType::FactoryCoinCollect>();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return;
    if (factory->Coin() > 0) {
        factory->CollectCoin();
        if (psCoin) psCoin->Play();
    }
    // Also sent when nothing was collected; this panel's own subscription answers it with
    // RefreshFactoryCoin, which is how txtCoin drops after a collection.
    Send::SendMsg<SendType::FactoryCoinChange>(factory->FactoryID);
}

void BottomPanelProxy::RefreshResetWorld() {
    const int level = ResetWorldMgr::Instance().ResetWorldLevel();
    // At level 0 the badge is hidden and its text left as it was; at level 2 it shows "2".
    if (imgResetWorldTR) Util::SetExpandActive(imgResetWorldTR.get(), level >= 1);
    if (level >= 1 && txtRestWorldLevel) txtRestWorldLevel->SetText(std::to_string(level));
}

void BottomPanelProxy::RefreshMissionTip() {
    const int count = MetaQuery::MissionCompleteCount();
    if (missionTipTR) Util::SetExpandActive(missionTipTR.get(), count > 0);
    if (count > 0 && txtMissionTip) txtMissionTip->SetText(std::to_string(count));
}

void BottomPanelProxy::RefreshFactoryCoin() {
    // Without a current factory the label shows a pile of 0 and not the last amount.
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    // An amount, not a language key.
    if (txtCoin) txtCoin->SetText(ToolMgr::ACNum(factory ? factory->Coin() : 0.0, false, 3));
}

void BottomPanelProxy::RefreshWorldBtn() {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const bool guideDone = GuideQuery::IsAllComplete();
    if (btnNext)
        Util::SetExpandActive(btnNext.get(), mgr.ShowNextWorld() && mgr.IsShowNextWorld() && guideDone);
    if (btnPre) Util::SetExpandActive(btnPre.get(), mgr.IsShowPreWorld() && guideDone);
}

void BottomPanelProxy::RefreshAchievement() {
    const int count = MetaQuery::AchievementCanCompleteCount();
    if (achTipTR) Util::SetExpandActive(achTipTR.get(), count > 0);
    if (count > 0 && txtAchTip) {
        const std::string text = std::to_string(count);
        // Several messages lead here and may find the count unchanged; comparing first avoids
        // setting the same text again.
        if (txtAchTip->text != text) txtAchTip->SetText(text);
    }
}

void BottomPanelProxy::OnFactoryChange() {
    RefreshFactoryCoin();
    RefreshWorldBtn();
    RefreshAchievement();
    Send::SendMsg<SendType::ShowTopPanel>();
}

void BottomPanelProxy::OnUnlockAllView() {
    ShowBtn(true);
    Refresh();
}

void BottomPanelProxy::OnShowNextWorld() {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    // Unlike RefreshWorldBtn, this does not ask whether the tutorial is complete, so the arrow can
    // show earlier; the next RefreshWorldBtn applies that condition again.
    if (btnNext) Util::SetExpandActive(btnNext.get(), mgr.ShowNextWorld() && mgr.IsShowNextWorld());
}

void BottomPanelProxy::OnResetWorldLevelChange() {
    RefreshResetWorld();
    RefreshMissionTip();
}
