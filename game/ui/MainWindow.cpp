#include "game/ui/MainWindow.h"

#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/guide/GuideQuery.h"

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
    if (isShowBtn) return;
    isShowBtn = FactoryMgr::Instance().FactorysPerSecondIncome() > 0 && GuideQuery::IsComplete(GuideType::FollowTruck);
    ShowButton(isShowBtn);
}

void MainWindow::ShowButton(bool isShow) {
    topPanelProxy.ShowBtn(isShow);
    bottomPanelProxy.ShowBtn(isShow);
}
