// The desktop window backend. Needs a display (run the suite under
// xvfb-run to include it); without one the tests skip.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/SdlWindowContext.h"
#include "engine/render/Renderer.h"
#include "render/RenderTestEnv.h"

using namespace engine;

namespace {

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

TEST(SdlWindowContextTest, OpensPortraitDrawsReadsBackAndQuits) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    Log::Clear();
    auto window = SdlWindowContext::Create({"Quayside test", 720, 1280, 0, true});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Samples(), 0);
    const IntSize points = window->WindowSize();
    const IntSize pixels = window->DrawableSize();
    EXPECT_GT(points.height, points.width);  // portrait, whatever the screen's size
    EXPECT_NEAR(static_cast<double>(points.width) / points.height, 720.0 / 1280.0, 0.01);
    EXPECT_GE(pixels.width, points.width);  // high-DPI: at least one pixel per point
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Window: SDL"));

    Renderer renderer;
    ASSERT_TRUE(renderer.Init(*window, {"", false}));
    UiDrawList ui;
    ui.AddRect({0, 0, 720, 640}, Color::red());  // the lower half of the canvas
    renderer.BeginFrame(Color::FromBytes(0, 0, 255));
    renderer.DrawCanvas(ui, {720, 1280});
    renderer.EndFrame();
    Bitmap img;
    ASSERT_TRUE(window->ReadPixels(img));
    window->Present();
    ASSERT_EQ(img.Width(), pixels.width);
    EXPECT_LE(
        rendertest::ColorDistance(rendertest::PixelAt(img, pixels.width / 2, pixels.height - 5), {255, 0, 0}),
        3);
    EXPECT_LE(rendertest::ColorDistance(rendertest::PixelAt(img, pixels.width / 2, 5), {0, 0, 255}), 3);

    int seen = 0;
    EXPECT_TRUE(window->PumpEvents([&](const SDL_Event&) { ++seen; }));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_FALSE(window->PumpEvents());  // stays quitting
}

// The multisampled target of a GPU, forced on the software rasteriser: the
// frame is drawn into it and resolved into the window for the read-back.
TEST(SdlWindowContextTest, MultisampledTargetResolvesIntoTheWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    WindowOptions options;
    options.multisampleInSoftware = true;
    auto window = SdlWindowContext::Create(options);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Samples(), 4);
    EXPECT_NE(window->Framebuffer(), 0u);
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(*window, {"", false}));
    UiDrawList ui;
    ui.AddRect({0, 0, 720, 640}, Color::red());
    renderer.BeginFrame(Color::FromBytes(0, 0, 255));
    renderer.DrawCanvas(ui, {720, 1280});
    renderer.EndFrame();
    Bitmap img;
    ASSERT_TRUE(window->ReadPixels(img));
    const IntSize pixels = window->DrawableSize();
    EXPECT_LE(
        rendertest::ColorDistance(rendertest::PixelAt(img, pixels.width / 2, pixels.height - 5), {255, 0, 0}),
        3);
    EXPECT_LE(rendertest::ColorDistance(rendertest::PixelAt(img, pixels.width / 2, 5), {0, 0, 255}), 3);
}

}  // namespace
