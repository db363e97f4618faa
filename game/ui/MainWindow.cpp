/*
 * Passes the window's life cycle on to its panels and decides when the main buttons appear.
 * ShowBtn tests the conditions on each opening until they hold, while the tutorial's message goes
 * straight to ShowButton. Save problems arrive as a number, become a language key and end as a
 * tip.
 */
#include "game/ui/MainWindow.h"

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/guide/GuideQuery.h"
#include "game/ui/MsgTipWindow.h"

std::string MainWindow::SaveProblemKey(int problem) {
    switch (static_cast<engine::StoreProblem>(problem)) {
        case engine::StoreProblem::Unreadable:
            return kSaveUnreadable;
        case engine::StoreProblem::Newer:
            return kSaveNewer;
        case engine::StoreProblem::CannotWrite:
            return kSaveFailing;
        case engine::StoreProblem::None:
            break;
    }
    // Reached for None and for a number outside the enum, which matches no case.
    return "";
}

void MainWindow::InitCtrl() {
    flyRewardProxy.InitCtrl();
    topPanelProxy.InitCtrl();
    uiTip.InitCtrl();
}

void MainWindow::OnPreOpen() {
    ShowBtn();
}

void MainWindow::OnOpen() {
    topPanelProxy.OnOpen();
    bottomPanelProxy.OnOpen();
    flyRewardProxy.OnOpen();
    uiTip.OnOpen();
    BaseWindowWrapper::OnOpen();
}

void MainWindow::OnClose() {
    topPanelProxy.OnClose();
    bottomPanelProxy.OnClose();
    flyRewardProxy.OnClose();
    BaseWindowWrapper::OnClose();
}

void MainWindow::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::GuideShowButton, &MainWindow::ShowButton>(this));
    m_subs.Add(Send::RegisterMsg<SendType::SaveProblem, &MainWindow::OnSaveProblem>(this));
    uiTip.InitMsg();
}

void MainWindow::ClearMsg() {
    m_subs.Clear();
    uiTip.ClearMsg();
}

void MainWindow::Update() {
    flyRewardProxy.Tick();
    topPanelProxy.Tick(engine::Time::deltaTime());
    uiTip.RefreshTip();
}

void MainWindow::ShowBtn() {
    // A latch: once true, later openings skip the test, so income falling back to zero cannot hide
    // the buttons.
    if (isShowBtn) return;
    isShowBtn = FactoryMgr::Instance().FactorysPerSecondIncome() > 0 &&
                GuideQuery::IsComplete(GuideType::FollowTruck);
    // Also runs with false, which keeps the buttons hidden while either condition fails. A direct
    // call from the tutorial leaves isShowBtn unchanged.
    ShowButton(isShowBtn);
}

void MainWindow::ShowButton(bool isShow) {
    topPanelProxy.ShowBtn(isShow);
    bottomPanelProxy.ShowBtn(isShow);
}

void MainWindow::OnSaveProblem(int problem) {
    const std::string key = SaveProblemKey(problem);
    // An empty key means there is nothing to tell, so no tip is shown.
    if (key.empty()) return;
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(key, {}, kSaveProblemSeconds);
}
