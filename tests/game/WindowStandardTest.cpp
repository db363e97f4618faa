// The framework's standard windows on the real content: the toasts, the
// screen fade, the top balance strip, the loading screen and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefLanguage.h"
#include "game/data/SettingsMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SwitchWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/VqMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Works on the real templates and tables: no content folder is swapped here, so these tests also
// depend on object names and timings stored in the content.
class WindowStandardTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        GameUiComponents::Register();
        // Loads the tables within the call, so tests can compare translated texts without first
        // ticking through a loading phase.
        RefDataMgr::LoadAllNow();
        SettingsMgr::Instance().Init();
    }
    void Frames(float seconds) {
        // Rounds up to whole frames; the small margin absorbs rounding in the running sum, so 1.45
        // s is 87 ticks and not 88.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine::Engine::Get().Tick(kFrame);
    }
    WindowMgr& mgr() { return WindowMgr::Instance(); }
    // Returns whether the path could be tapped; tests assert it, so a renamed object fails at the
    // tap itself.
    bool Tap(const char* path) { return engine::EventSystem::Current().TapPath(path); }
};

// ---------------------------------------------------------------- toasts

TEST_F(WindowStandardTest, AToastClosesItselfAfterItsTimeAndItsCloseAnimation) {
    MsgTipWindow* tip = MsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("Not much cash");
    EXPECT_EQ(tip->txtTitle->text, "Not much cash");
    EXPECT_TRUE(mgr().IsOpen("MsgTipWindow"));
    // The steps add up to 1.45, 1.55, 1.95 and 2.05 s, one on each side of the start of the close
    // animation at 1.5 s and of the end at 2 s.
    Frames(1.45f);
    EXPECT_TRUE(tip->m_anim->IsInState("Show"));
    Frames(0.1f);
    EXPECT_TRUE(tip->m_anim->IsInState("Close")) << "the close animation starts at 1.5 s";
    EXPECT_TRUE(tip->hasOpen);
    Frames(0.4f);
    EXPECT_TRUE(tip->hasOpen) << "closes only after the 0.5 s close animation";
    Frames(0.1f);
    EXPECT_FALSE(tip->hasOpen);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(WindowStandardTest, TheToastCloseButtonSkipsTheRestOfTheWait) {
    MsgTipWindow* tip = MsgTipWindow::Instance();
    tip->ShowTip("Not much cash");
    Frames(0.3f);
    ASSERT_TRUE(Tap("Win_MsgTipWindow/Root/btnClose"));
    // Only about 0.33 s after the tip appeared, so the Close state comes from the tap and not from
    // the 1.5 s wait.
    Frames(2 * kFrame);
    EXPECT_TRUE(tip->m_anim->IsInState("Close"));
    Frames(0.55f);
    EXPECT_FALSE(tip->hasOpen);
    // Shown again, the tip times out again from the start and its look is restored.
    tip->ShowTip("Not much diamonds");
    Frames(kFrame);
    EXPECT_TRUE(tip->m_anim->IsInState("Show"));
    EXPECT_FLOAT_EQ(tip->m_anim->gameObject()->transform().localScale().x, 1);
    // With the tick above this is 1.92 s, and the next step reaches 2.07 s. A skip left over from
    // the first showing would have closed the tip long before.
    Frames(1.9f);
    EXPECT_TRUE(tip->hasOpen);
    Frames(0.15f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(WindowStandardTest, ASecondTipOnlyReplacesTheTextAndKeepsTheTimer) {
    MsgTipWindow* tip = MsgTipWindow::Instance();
    tip->ShowTip("Not much cash");
    Frames(1.0f);
    tip->ShowTip("Not much diamonds");
    EXPECT_EQ(tip->txtTitle->text, "Not much diamonds");
    // 2.05 s after the first tip but only 1.05 s after the second; a restarted timer would keep
    // the toast open until 3 s.
    Frames(1.05f);
    EXPECT_FALSE(tip->hasOpen) << "closed 2 s after the first tip, not after the second";
    EXPECT_EQ(mgr().OpenWindows().size(), 0u);
}

TEST_F(WindowStandardTest, ATipClosedFromOutsideDuringItsCloseTimesOutAgainNextTime) {
    MsgTipWindow* tip = MsgTipWindow::Instance();
    tip->ShowTip("Not much cash");
    // 1.6 s lies between the start of the close animation at 1.5 s and its end at 2 s, so the
    // close below interrupts it.
    Frames(1.6f);
    ASSERT_TRUE(tip->m_anim->IsInState("Close"));
    mgr().CloseGroupWindow(0);  // a game-state switch
    EXPECT_FALSE(tip->hasOpen);
    tip->ShowTip("Not much cash");
    // A full run of 2 s has to follow; state left from the interrupted close must neither block
    // the new timer nor stand in for it.
    Frames(2.05f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(WindowStandardTest, ToastsRunOnRealTimeWhileTheGameIsPaused) {
    // Game time stands still from here, so the ticks below move only the unscaled clock.
    engine::Time::SetTimeScale(0);
    VqMsgTipWindow* tip = VqMsgTipWindow::Instance();
    tip->ShowTip("Not much cash");
    EXPECT_TRUE(mgr().IsOpen("VqMsgTipWindow"));
    EXPECT_FALSE(mgr().IsOpen("MsgTipWindow")) << "the two toasts are separate windows";
    Frames(2.1f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(WindowStandardTest, ATipTextFollowsTheLanguage) {
    MsgTipWindow::Instance()->ShowTip("Not much cash");
    // The tip is already showing, so its text has to be looked up again by key when the language
    // changes.
    SettingsMgr::Instance().SetCurLang(Language::German);
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text, RefLanguage::GetValue("Not much cash"));
    // Guards the check above, which would also pass if the lookup merely gave the key back.
    EXPECT_NE(MsgTipWindow::Instance()->txtTitle->text, "Not much cash");
}

// A button shows the model's answer: a refusal as a tip with its reason in the
// player's language, a taken action with no tip at all.
TEST_F(WindowStandardTest, ARefusedActionShowsItsReasonAsATip) {
    auto& currency = CurrencyMgr::Instance();
    currency.SetGold(50);
    // True means the action was taken: 50 - 20 leaves 30. Asking for 100 then exceeds the balance,
    // so it is refused and the 30 stay untouched.
    EXPECT_TRUE(MsgTipWindow::ShowRefusal(currency.MinusCoin(20)));
    EXPECT_FALSE(mgr().IsOpen("MsgTipWindow"));
    EXPECT_FALSE(MsgTipWindow::ShowRefusal(currency.MinusCoin(100)));
    EXPECT_TRUE(mgr().IsOpen("MsgTipWindow"));
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text, "Not much cash");
    EXPECT_EQ(currency.Gold(), 30);
    SettingsMgr::Instance().SetCurLang(Language::German);
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text, "Nicht genug Geld");
    // A reason of the models' own shows translated too.
    EXPECT_FALSE(MsgTipWindow::ShowRefusal(ActionResult::Refuse(ActionReason::UnlockFloorsBelowFirst)));
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text, "Schalte zuerst die unteren Etagen frei");
}

// ----------------------------------------------------------- screen fade

TEST_F(WindowStandardTest, TheFadeCoversTheScreenForTheCallbackAndIgnoresASecondRequest) {
    SwitchWindow* fade = SwitchWindow::Instance();
    int first = 0, second = 0;
    float alphaAtCall = -1;
    fade->OpenWindow([&] {
        ++first;
        // Read inside the callback, because the fade-out would have changed the value by the time
        // the test could look.
        alphaAtCall = fade->imgSwitch->color.a;
    });
    // 0.6 s is in the middle of the fade-in, so the second request meets a running fade. The next
    // step makes 1.25 s, just past the callback at 1.2 s.
    Frames(0.6f);
    fade->OpenWindow([&] { ++second; });
    Frames(0.65f);
    EXPECT_EQ(first, 1);
    EXPECT_FLOAT_EQ(alphaAtCall, 1);
    // Total 3.15 s, and 3.3 s after the next step; fade-in, pause and fade-out end at 1.2 + 0.8 +
    // 1.2 = 3.2 s.
    Frames(1.9f);
    EXPECT_TRUE(fade->hasOpen) << "0.8 s pause and 1.2 s fade-out follow";
    Frames(0.15f);
    EXPECT_FALSE(fade->hasOpen);
    EXPECT_EQ(first, 1);
    // The second request was dropped, not queued: it has not run even after the first fade ended.
    EXPECT_EQ(second, 0);
    // Once closed, the next request runs.
    fade->OpenWindow([&] { ++second; });
    Frames(1.3f);
    EXPECT_EQ(second, 1);
}

TEST_F(WindowStandardTest, TheFadeFollowsGameTime) {
    engine::Time::SetTimeScale(0);
    int calls = 0;
    SwitchWindow::Instance()->OpenWindow([&] { ++calls; });
    // Longer than the whole fade-in, so a fade on unscaled time would have made its call by now.
    Frames(2.0f);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1);
    Frames(1.3f);
    EXPECT_EQ(calls, 1);
}

// ------------------------------------------------------- top balance strip

TEST_F(WindowStandardTest, TheStripShowsTheBalancesAndFollowsTheirChanges) {
    // Set before the strip opens, so it has to read the current balances on opening and not only
    // wait for changes.
    CurrencyMgr::Instance().SetGold(1234567);
    CurrencyMgr::Instance().SetDiamond(42);
    TopDataWindow* top = mgr().OpenWindow<TopDataWindow>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->txtCurrency->text, ToolMgr::ACNum(1234567, false, 3));
    EXPECT_EQ(top->txtDiamond->text, "42");
    EXPECT_EQ(top->imgCoin->sprite.name, "icon_coin");
    EXPECT_EQ(top->imgDiamond->sprite.name, "icon_diamond");

    CurrencyMgr::Instance().SetGold(999);
    CurrencyMgr::Instance().SetDiamond(1500);
    EXPECT_EQ(top->txtCurrency->text, "999");
    EXPECT_EQ(top->txtDiamond->text, ToolMgr::ACNum(1500, false, 3));

    // Closed, it stops listening; it catches up when it opens again.
    mgr().CloseWindow<TopDataWindow>();
    CurrencyMgr::Instance().SetGold(5);
    // The window object outlives the close, so its text can still be read and shows the last value
    // it heard of.
    EXPECT_EQ(top->txtCurrency->text, "999");
    mgr().OpenWindow<TopDataWindow>();
    EXPECT_EQ(top->txtCurrency->text, "5");
}

TEST_F(WindowStandardTest, TheSettingsButtonOpensTheSettings) {
    mgr().OpenWindow<MainWindow>();
    mgr().OpenWindow<TopDataWindow>();
    Frames(kFrame);
    ASSERT_TRUE(Tap("Win_TopDataWindow/Root/up/btnSetting"));
    EXPECT_TRUE(mgr().IsOpen("SettingWindow"));
    // Main screen, strip and settings: opening the settings closes neither of the other two.
    EXPECT_EQ(mgr().OpenWindows().size(), 3u);
}

// ---------------------------------------------------------- loading screen

TEST_F(WindowStandardTest, TheLoadingBarGlidesToTheAnnouncedProgress) {
    LoadingWindow* loading = mgr().OpenWindow<LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FLOAT_EQ(loading->imgFill->fillAmount, 0);
    Send::SendMsg<SendType::LoadingProgress>(0.5f);
    Frames(kFrame);
    // After a single tick the bar must have left 0 without having reached 0.5, so it moves over
    // time and does not jump.
    EXPECT_GT(loading->imgFill->fillAmount, 0);
    EXPECT_LT(loading->imgFill->fillAmount, 0.5f);
    Frames(0.5f);
    EXPECT_FLOAT_EQ(loading->imgFill->fillAmount, 0.5f);
    // Progress never runs backwards, and nonsense is kept off the bar.
    Send::SendMsg<SendType::LoadingProgress>(0.25f);
    // NaN compares false with everything and can slip past a plain range check; if it reached the
    // bar, no later value would make the final check pass.
    Send::SendMsg<SendType::LoadingProgress>(std::nanf(""));
    Send::SendMsg<SendType::LoadingProgress>(7.0f);
    Frames(0.5f);
    // 7.0 is cut to a full bar. The lower 0.25 sent before it must not have pulled the target
    // back.
    EXPECT_FLOAT_EQ(loading->imgFill->fillAmount, 1);
    mgr().CloseWindow<LoadingWindow>();
    // Sent while the window is closed; neither this nor the earlier full bar may show when it
    // opens again.
    Send::SendMsg<SendType::LoadingProgress>(0.5f);
    mgr().OpenWindow<LoadingWindow>();
    EXPECT_FLOAT_EQ(loading->imgFill->fillAmount, 0) << "a new loading starts empty";
}

// ---------------------------------------------------------------- back key

TEST_F(WindowStandardTest, EscClosesTheTopWindowButNeverTheMainScreen) {
    mgr().OpenWindow<MainWindow>();
    mgr().OpenWindow<TopDataWindow>();
    mgr().OpenWindow<SettingWindow>();
    mgr().OpenWindow<LanguageWindow>();
    // Opened last, so a back key that simply closed the newest window would take the toast first.
    MsgTipWindow::Instance()->ShowTip("Not much cash");
    auto esc = [this] {
        // A press and a release with a tick after each, so that every call counts as a new key
        // press. Three calls take six ticks, 0.1 s, far too short for the toast to time out by
        // itself.
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        Frames(kFrame);
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        Frames(kFrame);
    };
    esc();
    EXPECT_FALSE(mgr().IsOpen("LanguageWindow"));
    EXPECT_TRUE(mgr().IsOpen("MsgTipWindow")) << "a toast is not what the back key closes";
    esc();
    EXPECT_FALSE(mgr().IsOpen("SettingWindow"));
    // Only the main screen and the strip are left besides the toast, and the key must close
    // neither of them.
    esc();
    EXPECT_TRUE(mgr().IsOpen("MainWindow"));
    EXPECT_TRUE(mgr().IsOpen("TopDataWindow"));
}

// ---------------------------------------------------------------- helpers

TEST_F(WindowStandardTest, InterfaceHelpersSetSpritesDatesAndColours) {
    engine::GameObject* go = engine::Scene::Current().CreateGameObject("Icon");
    auto* img = go->AddComponent<engine::Image>();
    Util::SetSprite(img, "icon_coin", "UI");
    EXPECT_TRUE(img->sprite.valid);
    EXPECT_EQ(img->sprite.name, "icon_coin");
    Util::SetSprite(img, "no_such_icon", "UI");
    // A failed lookup marks the sprite as not valid; the icon set before does not stay on the
    // image.
    EXPECT_FALSE(img->sprite.valid);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Sprite is null UI/no_such_icon"));
    Util::SetSprite(nullptr, "icon_coin", "UI");  // a missing element is no error

    // The colour passed in has an alpha of 0.1, which must not be what remains: SetAlpha sets 0.5
    // afterwards and leaves green at 0.4.
    Util::SetRGB(img, {0.2f, 0.4f, 0.6f, 0.1f});
    Util::SetAlpha(img, 0.5f);
    EXPECT_FLOAT_EQ(img->color.g, 0.4f);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);

    auto* text = engine::Scene::Current().CreateGameObject("Date")->AddComponent<engine::Text>();
    // First ties the text to a language key, so that the date set next has to undo that tie.
    Util::SetText(text, "Settings");
    Util::SetText(text, DateParts{2026, 1, 7});
    // Month and day are written without leading zeros.
    EXPECT_EQ(text->text, "2026-1-7");
    // Sends the message without changing the language; a text still tied to its key would turn
    // back into the word for "Settings".
    Send::SendMsg<SendType::LangChange>();
    EXPECT_EQ(text->text, "2026-1-7") << "a date is no language key";
}

}  // namespace
