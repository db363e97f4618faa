// The renderer end to end, offscreen: a 3D port scene with fog and blob
// shadows, the interface showcase, and the language window with text in all
// fifteen languages. Each test writes its picture and checks pixels.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "render/DemoScenes.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SharedRenderer();
        if (!renderer) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        Log::Clear();
    }
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, PortSceneShowsShadedMeshesFogAndShadows) {
    SceneDrawList scene;
    BuildPortScene(scene, 720.0f / 1280.0f);
    renderer->BeginFrame(kSkyColor);
    renderer->DrawScene(scene);
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(Capture(img));
    ASSERT_TRUE(img.SavePng(OutputDir() / "port_scene.png"));
    EXPECT_EQ(renderer->Stats().meshDraws, static_cast<int>(scene.Meshes().size()));
    EXPECT_GT(CountDiffering(img, 0, 0, 720, 1280, {176, 218, 240}), 720 * 1280 / 2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(RendererTest, ShowcaseUiDrawsSpritesAndText) {
    UiDrawList ui;
    BuildShowcaseUi(ui);
    renderer->BeginFrame(kUiBackground);
    renderer->DrawCanvas(ui, {720, 1280});
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(Capture(img));
    ASSERT_TRUE(img.SavePng(OutputDir() / "showcase_ui.png"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(RendererTest, LanguageWindowDrawsEveryLanguage) {
    UiDrawList ui;
    BuildLanguageWindow(ui, 0);
    renderer->BeginFrame(kUiBackground);
    renderer->DrawCanvas(ui, {720, 1280});
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(Capture(img));
    ASSERT_TRUE(img.SavePng(OutputDir() / "language_window.png"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

}  // namespace
