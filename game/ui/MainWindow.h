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
//
// It also tells the player, in the message tip, when progress cannot be
// saved (SaveProblem).
#include <string>

#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/BottomPanelProxy.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/TopPanelProxy.h"
#include "game/ui/UITipView.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    // The texts of the save problems (language keys), by engine::StoreProblem.
    static constexpr const char* kSaveUnreadable =
        "Your saved game cannot be read, so progress will not be kept";
    static constexpr const char* kSaveNewer =
        "Your saved game is from a newer version, so progress will not be kept";
    static constexpr const char* kSaveFailing = "The game cannot save, so progress will not be kept";
    // A sentence needs longer on screen than the usual tip.
    static constexpr float kSaveProblemSeconds = 6;
    // The language key for an engine::StoreProblem value; empty for None or an unknown value.
    static std::string SaveProblemKey(int problem);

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
    void OnSaveProblem(int problem);

    Subscriptions m_subs;
};
