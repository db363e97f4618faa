// The offscreen backend: EGL with no display, the framebuffer it draws into,
// read-back orientation and the screenshot file.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

// Draws through the one shared renderer, between BeginFrame and EndFrame, then reads the finished
// frame back with Capture and checks its pixels at 720 x 1280. Canvas rectangles count y up from
// the bottom, while picture rows count down from the top. The log is cleared before each test, so
// a message found in it comes from that test.
class OffscreenContextTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the bodies use SharedRenderer()
    // without a null check.
    void SetUp() override {
        if (!SharedRenderer()) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        Log::Clear();
    }
};

TEST_F(OffscreenContextTest, ClearColourReadsBackExactlyEverywhere) {
    Renderer* r = SharedRenderer();
    r->BeginFrame(Color::FromBytes(51, 102, 153));
    r->EndFrame();
    Bitmap img;
    ASSERT_TRUE(Capture(img));
    ASSERT_EQ(img.Width(), 720);
    ASSERT_EQ(img.Height(), 1280);
    EXPECT_EQ(CountDiffering(img, 0, 0, 720, 1280, {51, 102, 153}, 2), 0);
    EXPECT_EQ(img.At(0, 0)[3], 255);  // screenshots are opaque
}

TEST_F(OffscreenContextTest, PicturesAreStoredTopRowFirst) {
    Renderer* r = SharedRenderer();
    UiDrawList ui;
    // Canvas y 1180 to 1280 becomes picture rows 0 to 99: row 10 must be red and row 1270 black,
    // and a flipped read-back would swap them.
    ui.AddRect({0, 1280 - 100, 720, 100}, Color::red());  // the top band of the canvas (y up)
    r->BeginFrame(Color::black());
    r->DrawCanvas(ui, {720, 1280});
    r->EndFrame();
    Bitmap img;
    ASSERT_TRUE(Capture(img));
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 10), {255, 0, 0}), 3);
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 1270), {0, 0, 0}), 3);
}

TEST_F(OffscreenContextTest, ScreenshotFileHoldsTheFrame) {
    Renderer* r = SharedRenderer();
    UiDrawList ui;
    // Off centre both ways (x 100 to 400, rows 680 to 1079), so a flipped or mirrored file could
    // not match the frame.
    ui.AddRect({100, 200, 300, 400}, Color::FromBytes(250, 200, 20));
    r->BeginFrame(Color::FromBytes(10, 20, 30));
    r->DrawCanvas(ui, {720, 1280});
    r->EndFrame();
    Bitmap frame;
    ASSERT_TRUE(Capture(frame));
    const auto path = OutputDir() / "screenshot_roundtrip.png";
    ASSERT_TRUE(Context()->SaveScreenshot(path));
    Bitmap loaded;
    ASSERT_TRUE(loaded.LoadPng(path));
    ASSERT_EQ(loaded.Width(), frame.Width());
    ASSERT_EQ(loaded.Height(), frame.Height());
    // PNG is lossless, so the pixels are compared with no tolerance.
    EXPECT_TRUE(loaded.Pixels() == frame.Pixels());
}

TEST_F(OffscreenContextTest, BadSizesAreRefusedAndReported) {
    const IntSize bad[] = {{0, 10}, {10, 0}, {-5, 10}, {20000, 10}};
    for (const IntSize s : bad) {
        // Cleared for each size, or the first refusal's message would satisfy the later checks.
        Log::Clear();
        EXPECT_EQ(OffscreenContext::Create({s.width, s.height, 0}), nullptr) << s.width << "x" << s.height;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad size")) << s.width << "x" << s.height;
    }
}

TEST_F(OffscreenContextTest, SecondContextResizesAndReadsItsOwnSize) {
    auto ctx = OffscreenContext::Create({64, 32, 0});
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->DrawableSize(), (IntSize{64, 32}));
    ASSERT_TRUE(ctx->Resize(40, 24));
    // A refused resize must leave the size as it was: the read-back below still gives 40 x 24.
    EXPECT_FALSE(ctx->Resize(0, 24));
    Bitmap img;
    ASSERT_TRUE(ctx->ReadPixels(img));
    EXPECT_EQ(img.Width(), 40);
    EXPECT_EQ(img.Height(), 24);
    ctx.reset();
    // The shared renderer carries on in its own context.
    SharedRenderer()->BeginFrame(Color::FromBytes(0, 255, 0));
    SharedRenderer()->EndFrame();
    ASSERT_TRUE(Capture(img));
    // The bitmap last held the 40 x 24 picture, so Capture has to resize it too.
    EXPECT_EQ(img.Width(), 720);
    EXPECT_LE(ColorDistance(PixelAt(img, 5, 5), {0, 255, 0}), 2);
}

TEST_F(OffscreenContextTest, MissingPictureFilesAreReportedNotFatal) {
    Bitmap img;
    EXPECT_FALSE(img.LoadPng(OutputDir() / "no_such_picture.png"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no_such_picture.png"));
    EXPECT_FALSE(Bitmap().SavePng(OutputDir() / "empty.png"));
}

}  // namespace
