// The main screen on the whole game booted headless, driven by taps through
// the engine's input: the collect button, the boost badge, the timer column,
// the tip column, the flying coins, the buttons that show once, the
// new-floor button, and the buttons whose windows come later.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Finger.h"
#include "game/core/Send.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CarType.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/FleetQuery.h"
#include "game/meta/TipInfo.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/FxCoinProxy.h"
#include "support/TestEnv.h"

namespace {

constexpr const char* kBottom = "Win_MainWindow/Root/Bottom/";
constexpr const char* kTop = "Win_MainWindow/Root/Top/";

class MainScreenTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot();
        ASSERT_NE(main(), nullptr);
        Run(0.5);  // the loading screen fades out over the main screen
    }
    static MainWindow* main() { return MainWindow::Instance(); }
    // A finger's tap on the control at `path`; false when the control was not under it.
    bool Tap(const std::string& path) {
        Gesture g;
        g.path = path;
        const FingerResult r = Finger::Play(g, [this] { game().Frame(); });
        EXPECT_TRUE(r.ok) << path << ": " << r.message;
        return r.ok;
    }
    static void Do(const std::string& action) {
        std::string message;
        ASSERT_TRUE(ApplyEconomyAction(action, message)) << action << ": " << message;
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // The flying coins in flight, in the order they set off.
    static std::vector<FxCoinProxy*> FlyingCoins() {
        std::vector<FxCoinProxy*> coins;
        for (FxCoinProxy* c : engine::Scene::Current().FindObjectsOfType<FxCoinProxy>()) coins.push_back(c);
        return coins;
    }
    void ReopenMain() {
        WindowMgr::Instance().CloseWindow<MainWindow>();
        WindowMgr::Instance().OpenWindow<MainWindow>();
        game().Frame();
    }
};

// Collecting announces itself and the pile whether or not there is cash; only
// a pile moves into the balance, with the burst on the button.
TEST_F(MainScreenTest, CollectSendsBothMessagesAndBurstsOnlyWithAPile) {
    int collects = 0, changes = 0, changedID = 0;
    auto a = Send::RegisterMsg<SendType::FactoryCoinCollect>([&] { ++collects; });
    auto b = Send::RegisterMsg<SendType::FactoryCoinChange>([&](int id) {
        ++changes;
        changedID = id;
    });
    BottomPanelProxy& bar = main()->bottomPanelProxy;
    ASSERT_TRUE(bar.psCoin);
    ASSERT_TRUE(Tap(std::string(kBottom) + "btnCollect"));
    EXPECT_EQ(collects, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changedID, FactoryMgr::Instance().CurFactoryID());
    EXPECT_FALSE(bar.psCoin->isPlaying()) << "no burst without cash";
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);

    Do("unlock 1");
    Do("earn 10 1");
    const double pile = FactoryMgr::Instance().GetCurrentFactory()->Coin();
    ASSERT_GT(pile, 0);
    EXPECT_NE(bar.txtCoin->text, "0");
    collects = changes = 0;
    ASSERT_TRUE(Tap(std::string(kBottom) + "btnCollect"));
    EXPECT_EQ(collects, 1);
    EXPECT_GE(changes, 1) << "the pile itself announces its change too";
    EXPECT_TRUE(bar.psCoin->isPlaying());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), pile);
    EXPECT_EQ(bar.txtCoin->text, "0");
}

TEST_F(MainScreenTest, TheBoostBadgeShowsOnlyWhileABoostRuns) {
    TopPanelProxy& top = main()->topPanelProxy;
    ASSERT_TRUE(top.btnMultiple);
    EXPECT_FALSE(top.btnMultiple->gameObject()->activeSelf());
    BoostMgr::Instance().AddBoost(1, true, false);
    const std::string text = BoostMgr::Instance().GetBoostMulDes();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(top.btnMultiple->gameObject()->activeSelf());
    EXPECT_EQ(top.txtMultiple->text, text);
}

// A vehicle from a video coming back hides its own timer row only.
TEST_F(MainScreenTest, AVehicleComingBackHidesItsOwnTimer) {
    TimePanelProxy& column = main()->topPanelProxy.timePanelProxy;
    struct Case {
        CarType type;
        bool truckShown, forkliftShown;
    };
    for (const Case c : {Case{CarType::Truck, false, true}, Case{CarType::Forklift, true, false}}) {
        SCOPED_TRACE(c.type == CarType::Truck ? "truck" : "forklift");
        Send::SendMsg<SendType::ADTruckOpen>(true);
        Send::SendMsg<SendType::ADForkliftOpen>(true);
        ASSERT_TRUE(column.adTruck.ItemGO()->activeSelf());
        ASSERT_TRUE(column.adForklift.ItemGO()->activeSelf());
        Send::SendMsg<SendType::ADCarBack>(c.type);
        EXPECT_EQ(column.adTruck.ItemGO()->activeSelf(), c.truckShown);
        EXPECT_EQ(column.adForklift.ItemGO()->activeSelf(), c.forkliftShown);
        EXPECT_FALSE(column.autoCollect.ItemGO()->activeSelf());
    }
}

// The timers read the time left once a second, not every frame.
TEST_F(MainScreenTest, TimerRowsShowTheTimeLeftOnceASecond) {
    Send::SendMsg<SendType::ShowTopPanel>();
    Do("reward speed");
    TimeProgressView& row = main()->topPanelProxy.timePanelProxy.boost;
    ASSERT_TRUE(row.ItemGO()->activeSelf());
    const std::string first = row.txtTime->text;
    EXPECT_EQ(first, "05:00");
    Run(0.5);
    EXPECT_EQ(row.txtTime->text, first);
    Run(1.0);
    EXPECT_NE(row.txtTime->text, first);
}

// Three tips make the column three buttons tall; a pressed tip frees its
// button (two tall) and the next tip takes that very button.
TEST_F(MainScreenTest, ThePressedTipsButtonShrinksTheColumnAndIsReusedFirst) {
    Send::SendMsg<SendType::ShowTopPanel>();
    TipPanelProxy& column = main()->topPanelProxy.tipPanelProxy;
    auto* rect = column.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    TipInfo tips[4];
    for (int i = 0; i < 3; ++i) Send::SendMsg<SendType::ShowTip>(&tips[i]);
    ASSERT_EQ(column.viewList.size(), 3u);
    const float cell = 104 + 8;
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 3 * cell);
    game().Frame();

    TipBtnView* pressed = column.viewList[1].get();
    engine::Log::Clear();
    ASSERT_TRUE(Tap("Win_MainWindow/Root/Top/LeftPanel/Tip/" + pressed->go->name + "/BtnInformation"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "TipGuideWindow"))
        << "the hint window comes later: the framework says so";
    EXPECT_FALSE(pressed->isShow);
    EXPECT_FALSE(pressed->go->activeSelf());
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 2 * cell);

    Send::SendMsg<SendType::ShowTip>(&tips[3]);
    EXPECT_EQ(column.viewList.size(), 3u) << "no new button";
    EXPECT_EQ(pressed->tipInfo, &tips[3]);
    EXPECT_TRUE(pressed->go->activeSelf());
    EXPECT_EQ(pressed->go->transform().GetSiblingIndex(), pressed->go->transform().parent()->childCount() - 1)
        << "a shown tip goes to the end of the column";
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 3 * cell);
}

// ShowFlyCoin sets off `count` coins 0.05 s apart; cash flies to the cash
// icon, diamonds to the diamond icon, any other kind to the world origin with the cash icon.
TEST_F(MainScreenTest, FlyingCoinsSetOffOneEveryFiftiethOfASecond) {
    TopDataWindow* strip = TopDataWindow::Instance();
    const engine::Vector3 start{300, 600, 0};
    Send::SendMsg<SendType::ShowFlyCoin>(static_cast<CurrencyType>(2), start, 5);
    std::vector<double> setOff;
    size_t seen = 0;
    for (int i = 0; i < 40; ++i) {
        game().Frame(0.01f);
        const auto coins = FlyingCoins();
        for (; seen < coins.size(); ++seen) setOff.push_back(engine::Time::time());
    }
    ASSERT_EQ(setOff.size(), 5u);
    for (size_t i = 1; i < setOff.size(); ++i) EXPECT_NEAR(setOff[i] - setOff[i - 1], 0.05, 0.011);
    for (FxCoinProxy* coin : FlyingCoins()) {
        EXPECT_EQ(coin->targetPos, engine::Vector3::zero());
        EXPECT_EQ(coin->imgCoin->sprite.name, "coin_02");
        EXPECT_EQ(coin->transform().parent(), &UIRootTwoD::Instance()->systemCanvas->transform());
    }

    Run(3.0);
    ASSERT_TRUE(FlyingCoins().empty()) << "every coin went back to the pool";
    Send::SendMsg<SendType::ShowFlyCoin>(CurrencyType::Diamond, start, 1);
    game().Frame();
    ASSERT_EQ(FlyingCoins().size(), 1u);
    EXPECT_EQ(FlyingCoins()[0]->targetPos, strip->imgDiamond->transform().position());
    EXPECT_EQ(FlyingCoins()[0]->imgCoin->sprite.name, "diamond_11");
}

// The shop, missions, research and achievements buttons and the top panel
// show once the factories earn; after that the window never hides them again.
TEST_F(MainScreenTest, TheButtonsShowOnceTheDocksEarnAndNeverHideAgain) {
    BottomPanelProxy& bar = main()->bottomPanelProxy;
    EXPECT_FALSE(main()->isShowBtn);
    EXPECT_FALSE(Shown(bar.btnShop.get()));
    EXPECT_FALSE(Shown(main()->topPanelProxy.gameObject()));
    EXPECT_TRUE(Shown(bar.btnCollect.get())) << "collecting is there from the start";

    Do("unlock 1");
    ASSERT_GT(FactoryMgr::Instance().FactorysPerSecondIncome(), 0);
    ReopenMain();
    EXPECT_TRUE(main()->isShowBtn);
    for (engine::Button* b :
         {bar.btnShop.get(), bar.btnMission.get(), bar.btnUpgrade.get(), bar.btnAchievement.get()})
        EXPECT_TRUE(Shown(b)) << b->gameObject()->name;
    EXPECT_TRUE(Shown(main()->topPanelProxy.gameObject()));

    FactoryMgr::Instance().Reset();
    ASSERT_EQ(FactoryMgr::Instance().FactorysPerSecondIncome(), 0);
    ReopenMain();
    EXPECT_TRUE(Shown(bar.btnShop.get()));
    EXPECT_TRUE(Shown(main()->topPanelProxy.gameObject()));
}

// Buttons whose windows come with later parts of the game are there and
// routed: the window manager reports the missing window and nothing opens.
TEST_F(MainScreenTest, ButtonsOfWindowsStillToComeReportTheMissingWindow) {
    Do("unlock 1");
    ReopenMain();
    struct Case {
        std::string path;
        const char* window;
    };
    const Case cases[] = {
        {std::string(kBottom) + "btnShop", "ShopWindow"},
        {std::string(kBottom) + "btnMisson", "MissionWindow"},
        {std::string(kBottom) + "btnUpgrade", "UpgradeWindow"},
        {std::string(kBottom) + "btnAchievement", "AchievementWindow"},
        {std::string(kTop) + "btnSpin", "SpinWindow"},
        {std::string(kTop) + "LeftPanel/CEO/Ceo00/BtnCeo", "CEOWindow"},
        {"Win_TopDataWindow/Root/up/BG/Coin/BtnAdd", "ShopWindow"},
        {"Win_TopDataWindow/Root/up/BG/Diamond/BtnAdd", "ShopWindow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Log::Clear();
        ASSERT_TRUE(Tap(c.path));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.window));
        EXPECT_EQ(WindowMgr::Instance().openList.size(), 2u) << "nothing opened";
    }
}

// With the next floor for sale and its lock panel out of sight, a button
// flies the camera back to it, and hides once the panel is in view.
TEST_F(MainScreenTest, TheNewFloorButtonFliesBackToTheLockPanel) {
    Send::SendMsg<SendType::ShowTopPanel>();
    TopPanelProxy& top = main()->topPanelProxy;
    ASSERT_TRUE(FactoryMgr::Instance().IsLastFloorCanUnlock());
    EXPECT_FALSE(top.btnNewFloor->gameObject()->activeSelf());
    Send::SendMsg<SendType::CameraLookPos>(engine::Vector3{-140, 0, 160}, MsgDone{});
    Run(1.0);
    ASSERT_TRUE(CameraViewMgr::Instance().IsClosest);
    EXPECT_TRUE(top.btnNewFloor->gameObject()->activeSelf());
    ASSERT_TRUE(Tap(std::string(kTop) + "btnNewFloor"));
    Run(1.0);
    EXPECT_FALSE(CameraViewMgr::Instance().IsClosest);
    EXPECT_FALSE(top.btnNewFloor->gameObject()->activeSelf());
}

// The top strip's close button closes the window that asked for it, once.
TEST_F(MainScreenTest, TheTopStripsCloseButtonClosesTheWindowThatLentIt) {
    TopDataWindow* strip = TopDataWindow::Instance();
    EXPECT_FALSE(strip->btnClose->gameObject()->activeSelf());
    strip->OnCloseClick();  // nothing registered: nothing happens
    WindowMgr::Instance().OpenWindow("SettingWindow");
    Send::SendMsg<SendType::ShowTopClose>("SettingWindow");
    EXPECT_TRUE(strip->btnClose->gameObject()->activeSelf());
    strip->OnCloseClick();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingWindow"));
    EXPECT_FALSE(strip->btnClose->gameObject()->activeSelf());
}

// A reward bubble comes a minute after the last one once the docks earn,
// crosses the screen and leaves after 30 s with HideFlyReward; a tap hides it
// at once and asks for the offer dialog, which comes later.
TEST_F(MainScreenTest, TheRewardBubbleCrossesLeavesAndHidesWhenTapped) {
    Do("unlock 1");
    FlyRewardProxy& bubble = main()->flyRewardProxy;
    int hidden = 0;
    auto sub = Send::RegisterMsg<SendType::HideFlyReward>([&] { ++hidden; });
    Run(BoostMgr::MAX_SHOW_FLY_TIME + 3);
    ASSERT_TRUE(BoostMgr::Instance().IsShowFly);
    ASSERT_TRUE(bubble.AreaActive());
    const engine::Vector3 entered = bubble.BubblePos();
    EXPECT_LT(std::abs(entered.x), 3.0f) << "on screen after the 2 s entry";
    Run(4.0);
    EXPECT_NE(bubble.BubblePos(), entered) << "crossing";
    Run(FlyRewardProxy::REWARD_DISAPPEAR_TIME);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(bubble.AreaActive());
    EXPECT_FALSE(BoostMgr::Instance().IsShowFly);

    Run(BoostMgr::MAX_SHOW_FLY_TIME + 3);
    ASSERT_TRUE(bubble.AreaActive());
    engine::Log::Clear();
    ASSERT_TRUE(Tap("Win_MainWindow/Root/FlyReward/Button"));
    EXPECT_EQ(hidden, 2);
    EXPECT_FALSE(bubble.AreaActive());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "FlyRewardWindow"));
}

// While a vehicle can be upgraded, a hint at the screen's right edge points
// at the forklift unlock sign when the sign lies beyond that edge; a tap flies
// there with a wide view, and the hint goes once the sign is on screen.
TEST_F(MainScreenTest, TheForkliftHintPointsAtASignBeyondTheRightEdge) {
    UITipView& tip = main()->uiTip;
    engine::GameObject* hint = tip.truckTipRT->gameObject();
    Run(0.2);
    EXPECT_FALSE(hint->activeSelf()) << "nothing to upgrade";
    CurrencyMgr::Instance().AddCoin(1e12);
    ASSERT_TRUE(FleetQuery::HasCanUpgrade());
    Run(0.2);
    EXPECT_FALSE(hint->activeSelf()) << "the sign is on screen from the start";

    // Further along +z the port slides to the right: the sign leaves by the right edge.
    CameraViewMgr& cam = CameraViewMgr::Instance();
    cam.targetPos.z = cam.max_z;
    Run(2.0);
    ASSERT_TRUE(hint->activeSelf());
    const engine::Vector2 at = tip.truckTipRT->anchoredPosition();
    const engine::Vector2 canvas = UIRootTwoD::Instance()->normalCanvasRT->size();
    EXPECT_FLOAT_EQ(at.x, canvas.x / 2 - tip.boardOffset) << "held at the right margin";

    ASSERT_TRUE(Tap("Win_MainWindow/Root/UITip/TipTruck"));
    Run(1.0);
    EXPECT_NEAR(cam.FieldOfView(), CameraViewMgr::kFarFov, 1e-3f);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
