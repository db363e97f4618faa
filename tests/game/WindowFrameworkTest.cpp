// The window framework on small probe windows: creation, opening and closing,
// the animation types on unscaled time, groups, masks, the tap-outside catcher,
// the interface root and bad content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/TipInfoWindow.h"
#include "game/ui/UIEnableAnim.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

using engine::LogLevel;
using engine::Vector3;

namespace {

// Counts the life-cycle steps the framework runs.
template <class T>
class Probe : public BaseWindowWrapper<T> {
public:
    // Each hook adds one to its own counter, so a test can tell "ran once" from "ran again" when
    // the same window is opened or closed twice.
    int preOpen = 0, opened = 0, preClose = 0, closed = 0, initMsg = 0, clearMsg = 0;
    void OnPreOpen() override { ++preOpen; }
    // Unlike the other hooks here, this one and OnClose also pass on to BaseWindow, so counting
    // takes nothing away from these two steps.
    void OnOpen() override {
        BaseWindow::OnOpen();
        ++opened;
    }
    void OnPreClose() override { ++preClose; }
    void OnClose() override {
        ++closed;
        BaseWindow::OnClose();
    }
    void InitMsg() override { ++initMsg; }
    void ClearMsg() override { ++clearMsg; }
};
// Separate types, because a window is registered, found and counted by its class: each probe has
// its own Instance() and its own template, Win_ProbeA and so on. The group test needs all three at
// once, two in one group and one outside it.
class ProbeA : public Probe<ProbeA> {};
class ProbeB : public Probe<ProbeB> {};
class ProbeC : public Probe<ProbeC> {};

// Replaces both click handlers with counters, so a tap on a button changes a number and nothing
// else the test has to account for.
class TipProbe : public TipInfoWindow<TipProbe> {
public:
    int closeClicks = 0, okClicks = 0;
    void OnCloseClick() override { ++closeClicks; }
    void OnOKClick() override { ++okClicks; }
};

// Declares two controls and notes whether they were bound when InitCtrl ran.
class ControlProbe : public BaseWindowWrapper<ControlProbe> {
public:
    // The path runs from the window's root object and the type argument names the component
    // expected there. Both show up in the problem texts checked below, such as: control
    // "Root/BG/btnOK" has no Button.
    Control<engine::Button> btnOK{this, "Root/BG/btnOK"};
    Control<engine::Text> txtTitle{this, "Root/BG/title"};
    // True only if both controls had an object to point at when InitCtrl ran, so one missing
    // control is enough to leave it false.
    bool boundAtInitCtrl = false;
    void InitCtrl() override { boundAtInitCtrl = btnOK && txtTitle; }
};

// One tick is a sixtieth of a second; the times in the tests below are turned into whole ticks of
// this length by Frames.
constexpr float kFrame = 1.0f / 60;

// Gives each test a private content folder holding only the shared prefabs. A test writes the
// window templates it needs with Write or WriteRaw before it asks the manager for the window, and
// TearDown puts the real folder back.
class WindowFrameworkTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Taken before SetRoot replaces it: the prefabs are copied from this folder and TearDown
        // returns to it.
        m_oldRoot = engine::Resources::Root();
        // The process id keeps test processes that run side by side out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("qs-windows-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; a stale Win_ file would
        // make a "no template" case find one.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "ui");
        // Copies the files directly in Prefab, not its subfolders. The target's parent must exist
        // already, hence the create_directories just before.
        std::filesystem::copy(m_oldRoot / "ui" / "Prefab", m_dir / "ui" / "Prefab");
        engine::Resources::SetRoot(m_dir);
        // Templates are cached by name, so anything loaded from the real folder has to be dropped
        // after the root has moved.
        engine::Template::ClearCache();
        GameUiComponents::Register();
        // The manager builds only registered classes; a template file alone is not enough, as the
        // Unlisted test below shows.
        WindowMgr::RegisterWindow<ProbeA>();
        WindowMgr::RegisterWindow<ProbeB>();
        WindowMgr::RegisterWindow<ProbeC>();
        WindowMgr::RegisterWindow<TipProbe>();
        WindowMgr::RegisterWindow<ControlProbe>();
    }
    void TearDown() override {
        // The probes are no windows of the game: the content checks walk the game's list.
        for (const char* probe : {"ProbeA", "ProbeB", "ProbeC", "TipProbe", "ControlProbe"})
            WindowMgr::UnregisterWindow(probe);
        // The root goes back before the folder is deleted, and the cache is emptied so that no
        // template read from the temporary folder outlives it.
        engine::Resources::SetRoot(m_oldRoot);
        engine::Template::ClearCache();
        std::filesystem::remove_all(m_dir);
        FreshProcess::TearDown();
    }

    // A window template for class `cls` with the WindowInfo fields `info`
    // (JSON members) and a 200 x 200 content panel at the centre.
    void Write(const std::string& cls, const std::string& info, const std::string& rootComponent = "") {
        // The file name is the window's class name behind "Win_"; the manager looks the template
        // up by that rule. The stream closes when the method returns, so the file is complete
        // before a test opens the window.
        std::ofstream out(m_dir / "ui" / ("Win_" + cls + ".json"));
        // The root component brings its own trailing comma, because WindowInfo follows it in the
        // array. A caller that passes a replacement has to end it with a comma too.
        const std::string comp = rootComponent.empty() ? "{\"type\": \"" + cls + "\"}," : rootComponent;
        // The text of info lands right behind the type member, so it must start with a comma: ",
        // \"group\": 2" gives {"type": "WindowInfo", "group": 2}, and an empty string leaves the
        // fields at their defaults.
        out << "{\"rect\": {\"stretch\": true}, \"components\": [" << comp << "{\"type\": \"WindowInfo\""
            << info
            << "}], \"children\": [{\"name\": \"Root\", \"rect\": {\"stretch\": true}, \"children\": ["
            << "{\"name\": \"BG\", \"rect\": {\"sizeDelta\": [200, 200]}, \"components\": [{\"type\": "
               "\"Image\"}]}]}]}";
    }
    // Writes the text as it is, for templates with other children than the plain panel. The
    // temporary stream closes at the end of the statement.
    void WriteRaw(const std::string& cls, const std::string& text) {
        std::ofstream(m_dir / "ui" / ("Win_" + cls + ".json")) << text;
    }
    // Ticks until the time is covered, rounding up to a whole frame: 0.35 s is 21 ticks, 0.08 s is
    // 5 ticks or 0.083 s. The small margin keeps rounding in the running sum from adding a tick
    // when the time is already a whole number of frames.
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine::Engine::Get().Tick(kFrame);
    }
    WindowMgr& mgr() { return WindowMgr::Instance(); }
    // Position among the siblings on the canvas; a higher index lies on top.
    int Index(BaseWindow* w) { return w->transform().GetSiblingIndex(); }

    std::filesystem::path m_oldRoot, m_dir;
};

TEST_F(WindowFrameworkTest, OpeningTwiceRunsThePreparationOnceAndListsTheWindowOnce) {
    Write("ProbeA", "");
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    ASSERT_NE(a, nullptr);
    // The second request hands back the same object, and the counters below must still read 1.
    EXPECT_EQ(mgr().OpenWindow<ProbeA>(), a);
    EXPECT_EQ(a->preOpen, 1);
    EXPECT_EQ(a->initMsg, 1);
    EXPECT_EQ(mgr().OpenWindows(), std::vector<std::string>{"ProbeA"});
    // With no animation asked for, the window counts as fully open at once, without a tick.
    EXPECT_TRUE(a->hasOpen && a->IsOpen);
    EXPECT_EQ(a->gameObject()->name, "Win_ProbeA");
    EXPECT_EQ(a->transform().parent(), UIRootTwoD::Instance()->CanvasTransform(WindowType::Normal));
    EXPECT_EQ(ProbeA::Instance(), a);

    mgr().CloseWindow<ProbeA>();
    // The second close finds the window closed already and must not run the hooks again, so
    // preClose and clearMsg stay at 1.
    mgr().CloseWindow<ProbeA>();
    EXPECT_EQ(a->preClose, 1);
    EXPECT_EQ(a->clearMsg, 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(mgr().OpenWindows().empty());
}

TEST_F(WindowFrameworkTest, ClosingAWindowNeverOpenedBuildsItClosedAndNothingElse) {
    Write("ProbeA", "");
    // Closing by name fetches the window first, and that builds it when it does not exist yet.
    mgr().CloseWindow("ProbeA");
    // Checked with count before the next line, because operator[] would itself insert a null entry
    // for a missing name.
    ASSERT_EQ(mgr().allList.count("ProbeA"), 1u);
    BaseWindow* a = mgr().allList["ProbeA"];
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // A window that was never open has nothing to prepare for closing, so the hook is not run.
    EXPECT_EQ(static_cast<ProbeA*>(a)->preClose, 0);
    EXPECT_TRUE(mgr().OpenWindows().empty());
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 0);
}

TEST_F(WindowFrameworkTest, EachLayerHasItsCanvas) {
    const std::pair<const char*, WindowType> layers[] = {{"Normal", WindowType::Normal},
                                                         {"Modal", WindowType::Modal},
                                                         {"Tips", WindowType::Tips},
                                                         {"System", WindowType::System}};
    for (const auto& [name, type] : layers) {
        Write("ProbeA", std::string(", \"windowType\": \"") + name + "\"");
        // The file has just been rewritten for the next layer; without this the template of the
        // previous round would be used.
        engine::Template::ClearCache();
        // Forgets the window built in the previous round, so GetWindow builds one from the new
        // template and places it again.
        mgr().Clear();
        BaseWindow* a = mgr().GetWindow("ProbeA");
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->transform().parent(), UIRootTwoD::Instance()->CanvasTransform(type)) << name;
    }
    // The canvases have to lie under the root in the order of the name list, because the order of
    // siblings decides which layer covers which.
    const std::vector<std::string> order(std::begin(UIRootTwoD::kCanvasNames),
                                         std::end(UIRootTwoD::kCanvasNames));
    std::vector<std::string> scene;
    for (engine::Transform* t : UIRootTwoD::Instance()->transform().children())
        scene.push_back(t->gameObject()->name);
    EXPECT_EQ(scene, order);
}

// Start state right after opening, and the end state, for every opening type.
TEST_F(WindowFrameworkTest, EveryOpeningAnimationStartsAndEndsWhereItShould) {
    // The values expected straight after opening, before any tick: scale, opacity and local
    // position. The end state is the same for each type: scale 1, alpha 1, position 0.
    struct Case {
        const char* type;
        float scale0, alpha0;
        Vector3 pos0;
    };
    const Case cases[] = {
        {"None", 1, 1, {0, 0, 0}},  {"Position", 1, 1, {0, -900, 0}},   {"Scale", 0, 1, {0, 0, 0}},
        {"Alpha", 1, 0, {0, 0, 0}}, {"ScaleAndAlpha", 0, 0, {0, 0, 0}}, {"Custom", 0, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        mgr().Clear();
        engine::Template::ClearCache();
        // defaultPos is given to every type on purpose: only Position may start from it, so the
        // others still expect y = 0 while Position expects -900.
        Write("ProbeA", std::string(", \"openAnimType\": \"") + c.type + "\", \"defaultPos\": [0, -900, 0]");
        ProbeA* a = mgr().OpenWindow<ProbeA>();
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->transform().localScale().x, c.scale0);
        EXPECT_FLOAT_EQ(a->canvasGroup->alpha, c.alpha0);
        EXPECT_FLOAT_EQ(a->transform().localPosition().y, c.pos0.y);
        // Without an animation the window is open in the same call; with one, IsOpen stays false
        // until the animation has ended.
        EXPECT_EQ(a->IsOpen, std::string(c.type) == "None");
        // 21 ticks, or 0.35 s, which is past the end of the opening animation.
        Frames(0.35f);
        EXPECT_TRUE(a->IsOpen);
        EXPECT_EQ(a->opened, 1);
        EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1);
        EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0);
        // Hides the object directly instead of closing the window, so no closing step runs. The
        // next round clears the manager and builds a new one, which is why opened is 1 in each
        // round.
        a->gameObject()->SetActive(false);
    }
}

TEST_F(WindowFrameworkTest, CustomWindowsOvershootInAndDipOutOnUnscaledTime) {
    Write("ProbeA", ", \"openAnimType\": \"Custom\", \"closeAnimType\": \"Custom\"");
    engine::Time::SetTimeScale(0);  // the game is paused: windows still animate
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    float maxScale = 0;
    // 17 ticks are 0.283 s, just short of the 0.3 s animation. The largest scale is recorded on
    // the way, because the overshoot is gone again by the end.
    for (int i = 0; i < 17; ++i) {
        engine::Engine::Get().Tick(kFrame);
        maxScale = std::max(maxScale, a->transform().localScale().x);
    }
    EXPECT_FALSE(a->IsOpen) << "still opening before 0.3 s";
    // Three more ticks make 20, or 0.333 s, so the animation has ended.
    Frames(0.05f);
    EXPECT_TRUE(a->IsOpen);
    EXPECT_GT(maxScale, 1.01f) << "out-back passes its end";
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);

    a->CloseWindow();
    // The window starts closing at scale 1, so a peak above 1 can only come from the swelling at
    // the start of the closing curve.
    float peak = 0;
    for (int i = 0; i < 17; ++i) {
        engine::Engine::Get().Tick(kFrame);
        peak = std::max(peak, a->transform().localScale().x);
    }
    // The object has to stay active while the closing animation plays, or nothing of it would be
    // seen.
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "still closing before 0.3 s";
    EXPECT_GT(peak, 1.0f) << "in-back swells before it shrinks";
    Frames(0.05f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->IsOpen);
    EXPECT_EQ(a->closed, 1);
}

TEST_F(WindowFrameworkTest, AWindowOfAGroupReplacesTheOtherOpenWindowOfThatGroup) {
    // A closes with a fade and so stays visible for a while after it has left the list of open
    // windows; the checks below tell these two moments apart.
    Write("ProbeA", ", \"group\": 2, \"closeAnimType\": \"Alpha\"");
    Write("ProbeB", ", \"group\": 2");
    Write("ProbeC", "");
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    ProbeC* c = mgr().OpenWindow<ProbeC>();
    ProbeB* b = mgr().OpenWindow<ProbeB>();
    // The list keeps the order of opening: A, C, B without A. C is in no group and is left alone.
    EXPECT_EQ(mgr().OpenWindows(), (std::vector<std::string>{"ProbeC", "ProbeB"}));
    // hasOpen drops and the messages are unhooked as soon as B opens, before A's fade has ended.
    EXPECT_FALSE(a->hasOpen);
    EXPECT_EQ(a->clearMsg, 1);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "A plays its closing fade";
    Frames(0.35f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->hasOpen && c->hasOpen);

    // Group 0 never closes others.
    mgr().CloseGroupWindow(2);
    EXPECT_EQ(mgr().OpenWindows(), std::vector<std::string>{"ProbeC"});
    // ProbeC's template names no group, and the call with 0 is the one that closes it.
    mgr().CloseGroupWindow(0);
    EXPECT_TRUE(mgr().OpenWindows().empty());
}

TEST_F(WindowFrameworkTest, TwoMaskedWindowsEachHaveTheirOwnMaskDirectlyBelow) {
    Write("ProbeA", ", \"windowType\": \"Modal\", \"mask\": true");
    Write("ProbeB", ", \"windowType\": \"Modal\", \"mask\": true");
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    ProbeB* b = mgr().OpenWindow<ProbeB>();
    // Both must be present before they are compared and followed: two missing masks would be equal
    // null pointers.
    ASSERT_TRUE(a->mask && b->mask);
    ASSERT_NE(a->mask, b->mask);
    for (BaseWindow* w : {static_cast<BaseWindow*>(a), static_cast<BaseWindow*>(b)}) {
        engine::Transform& m = w->mask->ItemGO->transform();
        EXPECT_EQ(m.parent(), w->transform().parent());
        // A mask lies directly under its own window, so it covers what was there before but not
        // the window. With nothing else on the canvas the order is mask, A, mask, B, and B has
        // index 3 of 4 children.
        EXPECT_EQ(m.GetSiblingIndex() + 1, Index(w));
        EXPECT_EQ(m.gameObject()->name, "Mask");
        EXPECT_TRUE(m.gameObject()->activeSelf());
    }
    EXPECT_EQ(Index(b), b->transform().parent()->childCount() - 1) << "the newest window is on top";

    // Kept in a variable so the checks after the close do not depend on what b->mask holds by
    // then.
    MaskItemView* bMask = b->mask;
    b->CloseWindow();
    EXPECT_EQ(bMask->State, UIMaskState::None);
    EXPECT_FALSE(bMask->ItemGO->activeSelf());
    // Closing B releases only B's mask; A is still open and keeps its own.
    EXPECT_EQ(a->mask->State, UIMaskState::Use);
    EXPECT_TRUE(a->mask->ItemGO->activeSelf());

    // A released mask is reused, never made again.
    mgr().OpenWindow<ProbeB>();
    EXPECT_EQ(b->mask, bMask);
    // Two windows have been masked at once, so two masks exist. A third entry would mean that
    // reopening B had made a new one.
    EXPECT_EQ(mgr().maskItemViewList.size(), 2u);
}

TEST_F(WindowFrameworkTest, ATapOutsideTheContentClosesAWindowThatAsksForIt) {
    Write("ProbeA", ", \"closeOnEmpty\": true");
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    ASSERT_NE(a->emptyClose, nullptr);
    EXPECT_EQ(a->emptyClose->name, "EmptyClose");
    // As the first child the catcher lies below the content, so the content gets a tap first and
    // the catcher only what misses it.
    EXPECT_EQ(a->transform().GetChild(0)->gameObject(), a->emptyClose);
    // On a 720 x 1280 screen the 200 x 200 panel at the centre spans 260 to 460 across and 540 to
    // 740 down, so this point is its middle and {40, 1200} is well outside.
    engine::EventSystem::Current().Tap({360, 640});  // on the content panel
    EXPECT_TRUE(a->hasOpen);
    engine::EventSystem::Current().Tap({40, 1200});  // outside it
    EXPECT_FALSE(a->hasOpen);
    // Reopening keeps the one catcher made at creation.
    mgr().OpenWindow<ProbeA>();
    int catchers = 0;
    // The comparison counts as 1 or 0, so the sum is the number of children with that name.
    for (engine::Transform* t : a->transform().children()) catchers += t->gameObject()->name == "EmptyClose";
    EXPECT_EQ(catchers, 1);
}

TEST_F(WindowFrameworkTest, BadContentIsLoggedAndTheGameCarriesOn) {
    // No template.
    EXPECT_EQ(mgr().OpenWindow("ProbeC"), nullptr);
    // A failed opening leaves two messages: one from building the window, one from the request
    // that got no window.
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "无法获得窗口ProbeC资源！"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "open window fail window is null ProbeC"));
    // Later requests stay unavailable without trying the template again.
    engine::Log::Clear();
    // The template exists now, yet the window stays unavailable: the failed attempt is remembered
    // and the file is not tried again.
    Write("ProbeC", "");
    mgr().CloseWindow("ProbeC");
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "open window fail window is null ProbeC"));
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Error, "无法获得窗口"));

    // A template without a window component.
    Write("ProbeB", "", "{\"type\": \"CanvasGroup\"},");
    EXPECT_EQ(mgr().OpenWindow("ProbeB"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "预制上没有挂对应的脚本:ProbeB"));

    // Malformed JSON: reported with its file and place.
    std::ofstream(m_dir / "ui" / "Win_ProbeA.json") << "{\"components\": [ {\"type\": \"ProbeA\"} \n ,, ]}";
    engine::Log::Clear();
    EXPECT_EQ(mgr().OpenWindow("ProbeA"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "ui/Win_ProbeA.json line 2"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "无法获得窗口ProbeA资源！"));
    EXPECT_TRUE(mgr().OpenWindows().empty());
}

TEST_F(WindowFrameworkTest, MissingSharedPrefabsLeaveTheWindowUsable) {
    // Deletes the copies in the temporary folder, before anything in this test has loaded them.
    std::filesystem::remove(m_dir / "ui" / "Prefab" / "WindowMask.json");
    std::filesystem::remove(m_dir / "ui" / "Prefab" / "WindowClose.json");
    Write("ProbeA", ", \"mask\": true, \"closeOnEmpty\": true");
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsOpen);
    // Both fields stay null when their prefab cannot be loaded, so code that uses them has to
    // allow for null even where WindowInfo asks for a mask or a catcher.
    EXPECT_EQ(a->mask, nullptr);
    EXPECT_EQ(a->emptyClose, nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_UIPrefab from ui/Prefab/WindowMask"));
    // Closing has to cope with the absent mask as well.
    a->CloseWindow();
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(WindowFrameworkTest, ASecondInterfaceRootDestroysItself) {
    UIRootTwoD* first = UIRootTwoD::Ensure();
    ASSERT_NE(first, nullptr);
    // Built directly from the template, past Ensure, which would have returned the existing root.
    engine::GameObject* second = engine::Template::Load("ui/Prefab/UIRootTwoD")->Instantiate();
    // The second root is already marked as destroyed when Instantiate returns, with no tick in
    // between.
    EXPECT_TRUE(second->destroyed());
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "UIRootTwoD already exists"));
    EXPECT_EQ(UIRootTwoD::Instance(), first);
    EXPECT_EQ(UIRootTwoD::Ensure(), first);
}

TEST_F(WindowFrameworkTest, InterfaceRootCapsTheFrameRateAtMaxRateOrTheDisplaysRefresh) {
    // The cap is the smaller of 60 and the refresh rate: 144 gives 60 and 50 gives 50. An unknown
    // rate must not be taken as a cap of 0.
    const struct {
        int refresh, cap;
    } cases[] = {{0, 60}, {144, 60}, {50, 50}};  // 0: the refresh is not known
    for (const auto& c : cases) {
        // The cap is set when the root is built, and Ensure returns a living root as it is, so the
        // old one has to go first.
        if (UIRootTwoD* old = UIRootTwoD::Instance()) engine::GameObject::Destroy(old->gameObject());
        // Wipes the cap of the previous round: the first two cases both expect 60, and the second
        // would otherwise pass on the value left by the first.
        engine::Application::SetTargetFrameRate(-1);
        engine::Screen::SetRefreshRate(c.refresh);
        ASSERT_NE(UIRootTwoD::Ensure(), nullptr);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.cap) << c.refresh;
    }
    // Puts the refresh rate back to unknown, the value of the first case, so that 50 is not left
    // behind.
    engine::Screen::SetRefreshRate(0);
}

TEST_F(WindowFrameworkTest, ScalersMatchHeightOnWideScreensAndWidthOnTallOnes) {
    const struct {
        int w, h;
        // The switch lies at a width-to-height ratio of 0.7: 900 / 1280 is 0.703 and matches the
        // height, while 896 / 1280 is exactly 0.7 and still matches the width.
        float match;
    } cases[] = {{720, 1280, 0}, {1280, 720, 1}, {900, 1280, 1}, {896, 1280, 0}, {1080, 2400, 0}};
    UIRootTwoD* root = UIRootTwoD::Ensure();
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        // The scalers take up the new screen size during a tick, so one has to run before they are
        // read.
        engine::Engine::Get().Tick(kFrame);
        for (auto* scaler : root->gameObject()->GetComponentsInChildren<engine::CanvasScaler>(true))
            EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << " x " << c.h;
    }
}

TEST_F(WindowFrameworkTest, TipDialogsFindTheirControlsAndTakeTapsOnlyWhileOpen) {
    WriteRaw("TipProbe",
             R"({"rect": {"stretch": true}, "components": [{"type": "TipProbe"}, {"type": "WindowInfo"}],
        "children": [{"name": "Root", "rect": {"stretch": true}, "children": [{"name": "BG",
            "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}], "children": [
            {"name": "btnClose", "rect": {"anchoredPosition": [150, 150], "sizeDelta": [60, 60]},
             "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "btnOK", "rect": {"anchoredPosition": [0, -120], "sizeDelta": [200, 80]},
             "components": [{"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
            {"name": "title", "components": [{"type": "Text"}]},
            {"name": "icon", "components": [{"type": "Image"}]}]}]}]})");
    // Fetching the instance builds the window and binds its controls but leaves it closed.
    TipProbe* tip = TipProbe::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->btnClose && tip->btnOK && tip->txtTitle && tip->txtBtn && tip->imgIcon);
    EXPECT_FALSE(tip->hasOpen) << "the accessor never opens";
    mgr().OpenWindow<TipProbe>();
    // The path starts at the window object's name; the tap must find the button there, so a wrong
    // path fails here and not at the counters.
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("Win_TipProbe/Root/BG/btnOK"));
    ASSERT_TRUE(engine::EventSystem::Current().TapPath("Win_TipProbe/Root/BG/btnClose"));
    EXPECT_EQ(tip->okClicks, 1);
    EXPECT_EQ(tip->closeClicks, 1);
    mgr().CloseWindow<TipProbe>();
    // Clicks the button itself rather than tapping its path, so the check does not rest on whether
    // a hidden window can be hit.
    tip->btnOK->Click();  // closed: the dialog no longer listens
    EXPECT_EQ(tip->okClicks, 1);
}

// The content check and the building of a window agree on what a template
// owes the controls its window declares.
TEST_F(WindowFrameworkTest, AControlMissingOrOfTheWrongTypeFailsTheCheckAndIsLoggedWhenBuilt) {
    // Building blocks for the children of BG. The second one has the right name but no Button,
    // which tells "wrong type" from "missing".
    const std::string button = R"({"name": "btnOK", "components": [{"type": "Image"}, {"type": "Button"}]})";
    const std::string imageOnly = R"({"name": "btnOK", "components": [{"type": "Image"}]})";
    const std::string title = R"({"name": "title", "components": [{"type": "Text"}]})";
    struct Case {
        const char* what;
        std::string rootType, children;
        const char* problem;  // empty: the template is sound
        // A control that is missing or of the wrong type is reported but does not stop the build;
        // a root without the window's component, or no template at all, does.
        bool builds;
    };
    const Case cases[] = {
        {"every control", "ControlProbe", button + "," + title, "", true},
        {"no title", "ControlProbe", button, "control \"Root/BG/title\" is missing", true},
        {"a button without Button", "ControlProbe", imageOnly + "," + title,
         "control \"Root/BG/btnOK\" has no Button", true},
        {"another window's component", "ProbeA", button + "," + title,
         "does not carry the window component ControlProbe", false},
        {"no template", "", "", "no such template", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case has no file of its own and would otherwise find the one written in the
        // round before it.
        std::filesystem::remove(m_dir / "ui" / "Win_ControlProbe.json");
        if (!c.rootType.empty())
            WriteRaw("ControlProbe", R"({"rect": {"stretch": true}, "components": [{"type": ")" + c.rootType +
                                         R"("}, {"type": "WindowInfo"}], "children": [{"name": "Root",
                "children": [{"name": "BG", "children": [)" +
                                         c.children + "]}]}]}");
        // Template, window and log all carry over between rounds, so each is reset before the new
        // file is checked and the errors are counted.
        engine::Template::ClearCache();
        mgr().Clear();
        engine::Log::Clear();

        const std::vector<std::string> problems = WindowMgr::CheckWindow("ControlProbe");
        if (*c.problem) {
            // Stops the test before problems[0] is read if the list is empty.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        } else {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        }

        // Building it reports the same control, and the window still works without it.
        BaseWindow* window = mgr().GetWindow("ControlProbe");
        // Has to stop the test when it fails, because the lines below depend on whether there is a
        // window.
        ASSERT_EQ(window != nullptr, c.builds);
        if (!window) continue;
        auto* probe = static_cast<ControlProbe*>(window);
        // InitCtrl sees both controls exactly when the template is sound; the check's result and
        // the binding must not disagree.
        EXPECT_EQ(probe->boundAtInitCtrl, !*c.problem) << "the controls are bound before InitCtrl";
        // One bad control gives one error line, not one for the check and another for the build.
        EXPECT_EQ(engine::Log::Count(LogLevel::Error), *c.problem ? 1 : 0);
        if (*c.problem) {
            EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, std::string("ControlProbe: ") + c.problem));
        }
        EXPECT_NE(mgr().OpenWindow<ControlProbe>(), nullptr);
    }
}

TEST_F(WindowFrameworkTest, ANameThatIsNoRegisteredWindowFailsTheCheckAndNeverBuilds) {
    Write("ProbeA", "");
    // A sound template under a name no class is registered for, so the missing registration is the
    // only reason left to refuse it.
    std::filesystem::copy_file(m_dir / "ui" / "Win_ProbeA.json", m_dir / "ui" / "Win_Unlisted.json");
    const std::vector<std::string> problems = WindowMgr::CheckWindow("Unlisted");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Unlisted: not a registered window class");
    EXPECT_EQ(mgr().OpenWindow("Unlisted"), nullptr);
    EXPECT_TRUE(
        engine::Log::Contains(LogLevel::Error, "WindowMgr: Unlisted is not a registered window class"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "open window fail window is null Unlisted"));
    // A probe no longer registered is refused the same way.
    WindowMgr::UnregisterWindow("ProbeA");
    EXPECT_FALSE(WindowMgr::CheckWindow("ProbeA").empty());
    EXPECT_EQ(mgr().GetWindow("ProbeA"), nullptr);
}

TEST_F(WindowFrameworkTest, ElementsAnimateInEachTimeTheyAppearEvenWhilePaused) {
    // Slide waits 0.1 s and then moves for 0.3 s, so it arrives at 0.4 s. Pop gives no times and
    // runs on the component's defaults.
    WriteRaw("ProbeA",
             R"({"rect": {"stretch": true}, "components": [{"type": "ProbeA"}, {"type": "WindowInfo"}],
        "children": [{"name": "Root", "rect": {"stretch": true}, "children": [
            {"name": "Slide", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "UIEnableAnim",
             "UIAnimType": "Position", "StartPos": [0, -400], "EndPos": [0, 100], "DelayTime": 0.1, "AnimTime": 0.3}]},
            {"name": "Pop", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "UIEnableAnim",
             "UIAnimType": "Scale"}]}]}]})");
    engine::Time::SetTimeScale(0);
    ProbeA* a = mgr().OpenWindow<ProbeA>();
    // Slide is read through its RectTransform because the animation moves the anchored position;
    // for Pop the scale of the plain transform is enough.
    auto* slide = Util::GetChildControl<engine::RectTransform>(a, "Root/Slide");
    engine::Transform* pop = a->transform().Find("Root/Pop");
    // The second round starts from a window that was closed and reopened, so elements that
    // animated only the first time would fail its start values: Slide would still be at 100.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FLOAT_EQ(slide->anchoredPosition().y, -400);
        EXPECT_FLOAT_EQ(pop->localScale().x, 0);
        // Five ticks, 0.083 s, just inside the 0.1 s delay.
        Frames(0.08f);
        EXPECT_FLOAT_EQ(slide->anchoredPosition().y, -400) << "waits its delay";
        // 27 more ticks bring the total to 0.533 s, past Slide's arrival at 0.4 s.
        Frames(0.45f);
        EXPECT_FLOAT_EQ(slide->anchoredPosition().y, 100);
        EXPECT_FLOAT_EQ(pop->localScale().x, 1);
        a->CloseWindow();
        // No tick runs between this and the checks at the top of the loop, so the start values
        // must be set in the opening call itself.
        mgr().OpenWindow<ProbeA>();
    }
}

}  // namespace
