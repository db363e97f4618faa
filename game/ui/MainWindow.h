#pragma once
// MainWindow: the resident window of the main screen, under the top strip.
// It holds four panels and forwards its life to them:
//
//   flyRewardProxy ... "Root/FlyReward", the reward bubble
//   topPanelProxy .... "Root/Top", spin, boost badge, new-floor button, left panel
//   bottomPanelProxy . "Root/Bottom", collect, dock arrows, shop, missions, research, achievements
//   uiTip ............ "Root/UITip", the off-screen hint
//
// The shop, missions, research and achievements buttons and the whole top
// panel stay hidden until the factories earn and the truck-following step of
// the tutorial is done (or the tutorial asks for them with GuideShowButton);
// once shown they are never hidden again by the window itself.
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/BottomPanelProxy.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/TopPanelProxy.h"
#include "game/ui/UITipView.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    bool isShowBtn = false;
    FlyRewardProxy flyRewardProxy{this, "Root/FlyReward"};
    TopPanelProxy topPanelProxy{this, "Root/Top"};
    BottomPanelProxy bottomPanelProxy{this, "Root/Bottom"};
    UITipView uiTip{this, "Root/UITip"};

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    // Decides once whether the buttons show: the factories earn and the
    // truck-following step is done. After that it changes nothing.
    void ShowBtn();
    void ShowButton(bool isShow);

private:
    Subscriptions m_subs;
};
