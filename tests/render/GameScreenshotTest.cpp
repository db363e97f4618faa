// What a player sees, rendered offscreen from the whole game booted headless:
// the loading window, the balance strip with a known balance, a toast, the
// language window in each of the fifteen languages with no missing glyph, and
// the main screen in Chinese and in Thai.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameApp.h"
#include "game/core/Send.h"
#include "game/data/RefLanguage.h"
#include "game/data/SettingsMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "render/RenderTestEnv.h"
#include "support/TestEnv.h"

namespace {

using rendertest::Rgb;

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // top-left origin, pixels
};

class GameScreenshotTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!rendertest::Context()) GTEST_SKIP() << "no offscreen GLES 3 context";
        Renderer();
    }

    static engine::SceneRenderer* Renderer() { return rendertest::SharedSceneRenderer(); }

    bool Shoot(const std::string& name, engine::Bitmap& out) { return rendertest::ShootScene(out, name); }

    static engine::GameObject* Find(const std::string& window, const std::string& path) {
        engine::GameObject* root = engine::Scene::Current().FindRecursive(window);
        return root ? root->Find(path) : nullptr;
    }

    // Where an element lands on the 720x1280 picture.
    static PixelRect OnScreen(engine::GameObject* go) {
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) return {};
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const int h = rendertest::Context()->DrawableSize().height;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& c : corners) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        return {int(minX), h - int(maxY), int(maxX), h - int(minY)};
    }

    // Pixels of a label that stand out from the colour just left of it: the glyphs.
    static int InkIn(const engine::Bitmap& img, const PixelRect& r) {
        const int w = img.Width(), h = img.Height();
        const int x0 = std::clamp(r.x0, 0, w - 1), x1 = std::clamp(r.x1, 0, w - 1);
        const int y0 = std::clamp(r.y0, 0, h - 1), y1 = std::clamp(r.y1, 0, h - 1);
        if (x1 <= x0 || y1 <= y0) return 0;
        // The most common colour inside the rect is the background behind the text.
        const Rgb bg = rendertest::PixelAt(img, x0 + 1, (y0 + y1) / 2);
        return rendertest::CountDiffering(img, x0, y0, x1, y1, bg, 60);
    }

    static std::string TextOf(engine::GameObject* go) {
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<missing>");
    }

    static bool MissingGlyphReported() {
        return engine::Log::Contains(engine::LogLevel::Error, "no font has");
    }
};

TEST_F(GameScreenshotTest, LoadingWindowShowsTheTitleAndAMovingBar) {
    Boot({}, 0);
    game().Frame();
    game().Frame();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    engine::Bitmap early, later;
    ASSERT_TRUE(Shoot("game_loading", early));
    EXPECT_TRUE(Renderer()->worldOccluded());  // the opaque loading window hides the quay
    EXPECT_GT(InkIn(early, OnScreen(Find("Win_LoadingWindow", "Root/txtTitle"))), 200);
    EXPECT_GT(InkIn(early, OnScreen(Find("Win_LoadingWindow", "Root/txtLoading"))), 100);
    // A few more tables later the bar has grown.
    for (int i = 0; i < 6; ++i) game().Frame();
    ASSERT_TRUE(Shoot("game_loading_later", later));
    const PixelRect bar = OnScreen(Find("Win_LoadingWindow", "Root/Progress"));
    ASSERT_GT(bar.x1 - bar.x0, 10);
    int changed = 0;
    for (int x = bar.x0; x < bar.x1; ++x)
        changed += rendertest::ColorDistance(rendertest::PixelAt(early, x, (bar.y0 + bar.y1) / 2),
                                             rendertest::PixelAt(later, x, (bar.y0 + bar.y1) / 2)) > 40;
    EXPECT_GT(changed, 10);
    EXPECT_FALSE(MissingGlyphReported());
}

TEST_F(GameScreenshotTest, BalanceStripShowsTheBalances) {
    Boot();
    CurrencyMgr::Instance().AddCoin(1234567);
    CurrencyMgr::Instance().AddDiamond(42);
    Run(0.1);
    engine::GameObject* cash = Find("Win_TopDataWindow", "Root/up/BG/Coin/Text");
    engine::GameObject* diamonds = Find("Win_TopDataWindow", "Root/up/BG/Diamond/Text");
    EXPECT_EQ(TextOf(cash), "1.2M");
    EXPECT_EQ(TextOf(diamonds), "42");
    engine::Bitmap img;
    ASSERT_TRUE(Shoot("game_balance_strip", img));
    EXPECT_FALSE(Renderer()->worldOccluded());  // the quay shows around the strip
    EXPECT_GT(InkIn(img, OnScreen(cash)), 150);
    EXPECT_GT(InkIn(img, OnScreen(diamonds)), 80);
    EXPECT_GT(InkIn(img, OnScreen(Find("Win_TopDataWindow", "Root/up/BG/Coin/imgIcon"))), 300);
    EXPECT_FALSE(MissingGlyphReported());
}

TEST_F(GameScreenshotTest, ToastAppearsAndClosesItself) {
    Boot();
    engine::Bitmap before, shown;
    ASSERT_TRUE(Shoot("game_before_toast", before));
    MsgTipWindow::Instance()->ShowTip("Not much cash");
    Run(0.5);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
    ASSERT_TRUE(Shoot("game_toast", shown));
    const PixelRect box = OnScreen(Find("Win_MsgTipWindow", "Root/imgBG"));
    int differs = 0;
    for (int y = box.y0; y < box.y1; y += 2)
        for (int x = box.x0; x < box.x1; x += 2)
            differs += rendertest::ColorDistance(rendertest::PixelAt(before, x, y),
                                                 rendertest::PixelAt(shown, x, y)) > 40;
    EXPECT_GT(differs, 500);
    Run(2.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
}

TEST_F(GameScreenshotTest, LanguageWindowInEveryLanguageHasEveryGlyph) {
    Boot();
    const int languages[] = {10, 40, 41, 15, 34, 14, 20, 21, 22, 23, 28, 30, 36, 37, 39};
    for (int lang : languages) {
        SettingsMgr::Instance().SetCurLang(lang);
        WindowMgr::Instance().OpenWindow("LanguageWindow");
        Run(0.6);
        engine::Bitmap img;
        ASSERT_TRUE(Shoot("game_language_" + std::to_string(lang), img));
        EXPECT_GT(InkIn(img, OnScreen(Find("Win_LanguageWindow", "Root/BG/title"))), 100) << lang;
        for (int button : languages) {
            engine::GameObject* label =
                Find("Win_LanguageWindow", "Root/BG/Bg/Layout/Button_" + std::to_string(button) + "/Text");
            ASSERT_NE(label, nullptr) << button;
            EXPECT_GT(InkIn(img, OnScreen(label)), 60) << "button " << button << " in language " << lang;
        }
        EXPECT_FALSE(MissingGlyphReported()) << lang;
        WindowMgr::Instance().CloseWindow("LanguageWindow");
        Run(0.6);
    }
}

// The renderer keeps a copy of the part of a frame that came out the same as
// in the frame before, and later frames put it back while what it shows has
// not changed: a still screen is only the copy, a window moving over a still
// quay draws only itself, and a change under the window draws it all again.
TEST_F(GameScreenshotTest, KeptCopiesStandInOnlyForWhatDidNotChange) {
    using Reuse = engine::SceneRenderer::Reuse;
    Boot();
    Run(1.0);  // past the loading window's closing fade
    // The port's sea and cranes move with game time; stopped, the quay is
    // still while the windows (on real time) open and move over it.
    engine::Time::SetTimeScale(0);
    engine::Bitmap before, opened, again, still, moved, movedAgain, changed;
    ASSERT_TRUE(Shoot("game_reuse_before", before));
    ASSERT_TRUE(Shoot("game_reuse_before", before));

    WindowMgr::Instance().OpenWindow("LanguageWindow");
    Run(0.6);
    ASSERT_TRUE(Shoot("game_reuse_opened", opened));  // all drawn; the quay and the strip kept
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::None);
    EXPECT_TRUE(Renderer()->lastKept());
    ASSERT_TRUE(Shoot("game_reuse_again", again));  // the quay put back; now all of it kept
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::PartRestored);
    EXPECT_TRUE(Renderer()->lastKept());
    ASSERT_TRUE(Shoot("game_reuse_still", still));
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::FrameRestored);
    EXPECT_EQ(opened.Pixels(), again.Pixels());
    EXPECT_EQ(opened.Pixels(), still.Pixels());

    // The close button moves twice: the first time all is drawn, the second
    // time everything up to the button is put back.
    engine::GameObject* close = Find("Win_LanguageWindow", "Root/BG/btnClose");
    ASSERT_NE(close, nullptr);
    const engine::Vector3 p = close->transform().localPosition();
    close->transform().SetLocalPosition({p.x - 20, p.y, p.z});
    ASSERT_TRUE(Shoot("game_reuse_moved", moved));
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::None);
    EXPECT_NE(moved.Pixels(), still.Pixels());
    close->transform().SetLocalPosition({p.x - 40, p.y, p.z});
    ASSERT_TRUE(Shoot("game_reuse_moved_again", movedAgain));
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::PartRestored);
    EXPECT_NE(movedAgain.Pixels(), moved.Pixels());
    {
        // The same frame from a renderer with nothing kept: the same pixels.
        engine::SceneRenderer fresh;
        ASSERT_TRUE(fresh.Init(*rendertest::Context()));
        fresh.Render(engine::Scene::Current());
        engine::Bitmap drawnWhole;
        ASSERT_TRUE(rendertest::Context()->ReadPixels(drawnWhole));
        EXPECT_EQ(fresh.lastReuse(), Reuse::None);
        // Drawn in one go, the panel's middle is cut around the inner
        // background over it, and the gradient of what is left is worked out
        // again at the cut: it may round one level of 255 the other way.
        ASSERT_EQ(drawnWhole.Pixels().size(), movedAgain.Pixels().size());
        int worst = 0;
        for (size_t i = 0; i < drawnWhole.Pixels().size(); ++i)
            worst = std::max(worst, std::abs(drawnWhole.Pixels()[i] - movedAgain.Pixels()[i]));
        EXPECT_LE(worst, 1);
    }
    // The fresh renderer took the widgets' measure hook with it: give it back.
    engine::Text::SetMeasure([](std::string_view text, const engine::TextStyle& style, float wrapWidth) {
        return Renderer()->renderer().Text().Measure(text, style, wrapWidth);
    });

    CurrencyMgr::Instance().AddCoin(1234567);  // the strip's cash label changes under the window
    Run(0.1);
    ASSERT_TRUE(Shoot("game_reuse_changed", changed));
    EXPECT_EQ(Renderer()->lastReuse(), Reuse::None);
    const PixelRect cash = OnScreen(Find("Win_TopDataWindow", "Root/up/BG/Coin/Text"));
    int differs = 0;
    for (int y = cash.y0; y < cash.y1; ++y)
        for (int x = cash.x0; x < cash.x1; ++x)
            differs += rendertest::ColorDistance(rendertest::PixelAt(still, x, y),
                                                 rendertest::PixelAt(changed, x, y)) > 10;
    EXPECT_GT(differs, 30);
}

// The main screen reads in a CJK language and in Thai on the 720 x 1280
// screen: every button's name is translated, drawn with every glyph, and the
// timers and the pile show.
TEST_F(GameScreenshotTest, MainScreenReadsInChineseAndThai) {
    Boot();
    std::string message;
    ASSERT_TRUE(ApplyEconomyAction("reward speed", message)) << message;
    // The buttons show as for a player past the tutorial.
    Send::SendMsg<SendType::GuideShowButton>(true);
    const char* labels[][2] = {
        {"Root/Bottom/btnShop/label/txtLabel", "Shop"},
        {"Root/Bottom/btnMisson/label/txtLabel", "Missions"},
        {"Root/Bottom/btnCollect/txtLabel", "Collect"},
        {"Root/Bottom/btnUpgrade/label/txtLabel", "Research"},
        {"Root/Bottom/btnAchievement/label/txtLabel", "Achievements"},
        {"Root/Top/btnSpin/label/txtLabel", "Spin"},
        {"Root/Top/LeftPanel/CEO/Ceo00/BtnCeo/label/txtLabel", "CEO"},
    };
    for (int lang : {40, 36}) {
        SCOPED_TRACE(lang);
        engine::Log::Clear();
        SettingsMgr::Instance().SetCurLang(lang);
        Run(0.8);
        engine::Bitmap img;
        ASSERT_TRUE(Shoot("game_main_screen_" + std::to_string(lang), img));
        for (const auto& [path, key] : labels) {
            engine::GameObject* label = Find("Win_MainWindow", path);
            ASSERT_NE(label, nullptr) << path;
            EXPECT_EQ(TextOf(label), RefLanguage::GetValue(key)) << path;
            EXPECT_NE(TextOf(label), key) << path << " is translated";
            EXPECT_GT(InkIn(img, OnScreen(label)), 40) << path;
        }
        EXPECT_GT(InkIn(img, OnScreen(Find("Win_MainWindow", "Root/Top/LeftPanel/TimeProgress/Boost/Text"))),
                  80);
        EXPECT_GT(InkIn(img, OnScreen(Find("Win_MainWindow", "Root/Bottom/btnCollect/txtGold"))), 40);
        EXPECT_FALSE(MissingGlyphReported());
    }
}

}  // namespace
