// The renderer end to end, offscreen. The reference pictures (port scene,
// interface showcase, language window) are written to the output folder and
// checked by pixels; smaller scenes check lighting, fog, shadows, world
// canvases and nine-slicing against numbers worked out from the light model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlErrorCadence.h"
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
    Bitmap DrawScene(const SceneDrawList& scene, const Color& clear) { return DrawFrame(scene, clear); }
    Bitmap DrawUi(const UiDrawList& ui, const Color& clear) {
        renderer->BeginFrame(clear);
        renderer->DrawCanvas(ui, {720, 1280});
        renderer->EndFrame();
        Bitmap img;
        EXPECT_TRUE(Capture(img));
        return img;
    }
    static SceneDrawList Plain(Vector3 eye, Vector3 target) {
        SceneDrawList s;
        s.camera = RenderCamera::LookingAt(eye, target, 50, 720.0f / 1280.0f, 0.1f, 500);
        s.fog.enabled = false;
        return s;
    }
    Renderer* renderer = nullptr;
};

// What the mesh shader gives a face of colour `c` with normal `n` (no fog).
Rgb Lit(const DirectionalLight& light, Color c, Vector3 n) {
    const float diffuse = std::max(0.0f, Vector3::Dot(n, -light.direction.normalized()));
    const float t = n.y * 0.5f + 0.5f;
    auto ch = [&](float base, float ground, float sky, float lc) {
        const float v = base * (ground + (sky - ground) * t + lc * diffuse);
        return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255));
    };
    return {ch(c.r, light.ambientGround.r, light.ambientSky.r, light.color.r),
            ch(c.g, light.ambientGround.g, light.ambientSky.g, light.color.g),
            ch(c.b, light.ambientGround.b, light.ambientSky.b, light.color.b)};
}

TEST_F(RendererTest, PortSceneShowsShadedMeshesFogAndShadows) {
    SceneDrawList scene;
    BuildPortScene(scene, 720.0f / 1280.0f);
    const Bitmap img = DrawScene(scene, kSkyColor);
    ASSERT_TRUE(img.SavePng(OutputDir() / "port_scene.png"));
    // Every mesh is drawn or wholly outside the view (a few far containers are off to the side).
    EXPECT_EQ(renderer->Stats().meshDraws + renderer->Stats().meshesCulled,
              static_cast<int>(scene.Meshes().size()));
    EXPECT_GT(CountDiffering(img, 0, 0, 720, 1280, {176, 218, 240}), 720 * 1280 / 2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(RendererTest, FacesAreFlatShadedByTheSunAndBackFacesCulled) {
    // Seen from above and in front: the top face fills the middle of the picture.
    SceneDrawList s = Plain({0, 10, -3}, {0, 0, 0});
    const Color c{0.8f, 0.4f, 0.2f, 1};
    s.AddMesh("Box", Matrix4::Scale({6, 1, 6}), c);
    const Bitmap img = DrawScene(s, Color::black());
    // Were the culling the wrong way round, the inside of the bottom face would show, lit by ground ambient
    // only.
    const Rgb expected = Lit(s.light, c, Vector3::up());
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 640), expected), 6);
    EXPECT_LE(ColorDistance(PixelAt(img, 300, 600), expected), 6);  // flat: the same across the face
    EXPECT_GT(ColorDistance(Lit(s.light, c, Vector3::down()), expected), 60);
}

TEST_F(RendererTest, TintsMultiplyVertexColoursOfContentMeshes) {
    MeshData tri;
    tri.AddTriangle({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, Color(0.5f, 1, 1, 1));
    tri.AddTriangle({-5, 0, -5}, {5, 0, 5}, {5, 0, -5}, Color(0.5f, 1, 1, 1));
    ASSERT_TRUE(renderer->Meshes().Add("Test/halfRed", tri));
    SceneDrawList s = Plain({0, 10, -3}, {0, 0, 0});
    s.AddMesh("Test/halfRed", Matrix4::Identity(), Color(1, 0.5f, 0.25f, 1));
    const Bitmap img = DrawScene(s, Color::black());
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 640), Lit(s.light, Color(0.5f, 0.5f, 0.25f, 1), Vector3::up())),
              6);
}

TEST_F(RendererTest, UnknownMeshIsReportedOnceAndSkipped) {
    SceneDrawList s = Plain({0, 10, -3}, {0, 0, 0});
    s.AddMesh("Mesh/no_such_crane", Matrix4::Identity());
    s.AddMesh("Mesh/no_such_crane", Matrix4::Identity());
    const Bitmap img = DrawScene(s, Color::black());
    DrawScene(s, Color::black());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Mesh/no_such_crane"));
    EXPECT_EQ(CountDiffering(img, 0, 0, 720, 1280, {0, 0, 0}, 2), 0);
    EXPECT_EQ(renderer->Stats().meshDraws, 0);
}

TEST_F(RendererTest, FogFadesDistantMeshesTowardsTheFogColour) {
    SceneDrawList s = Plain({0, 2, -10}, {0, 2, 0});
    s.fog = {true, Color::FromBytes(200, 220, 240), 15, 120};
    const Color red{0.9f, 0.1f, 0.1f, 1};
    s.AddMesh("Box", Matrix4::TRS({-2, 2, 0}, {}, {2, 2, 2}), red);      // 10 away: clear of the fog
    s.AddMesh("Box", Matrix4::TRS({14, 2, 80}, {}, {12, 12, 12}), red);  // about 85 away: deep in it
    const Bitmap img = DrawScene(s, Color::FromBytes(200, 220, 240));
    ASSERT_TRUE(img.SavePng(OutputDir() / "fog.png"));
    const Rgb fog{200, 220, 240};
    const Vector3 toViewer{0, 0, -1};
    const Rgb nearPx = PixelAt(img, 100, 640);
    EXPECT_LE(ColorDistance(nearPx, Lit(s.light, red, toViewer)), 6);
    // The far box's front: (85 - 15) / 105 of the way to the fog colour, give or take its depth.
    const Rgb farPx = PixelAt(img, 580, 640);
    const Rgb lit = Lit(s.light, red, toViewer);
    EXPECT_LT(ColorDistance(farPx, fog), ColorDistance(lit, fog) / 2);
    EXPECT_GT(ColorDistance(farPx, fog), 10);
}

TEST_F(RendererTest, MeshReachingIntoTheFogIsFoggedWhereItReaches) {
    // A long wall from 6 to 56 away, its centre nearer than where the fog
    // starts (35): its far end must still fade, its near end must not.
    SceneDrawList s = Plain({0, 0, -10}, {0, 0, 0});
    s.fog = {true, Color::FromBytes(200, 220, 240), 35, 60};
    const Color red{0.9f, 0.1f, 0.1f, 1};
    s.AddMesh("Box", Matrix4::TRS({-3, 0, 21}, {}, {1, 2, 50}), red);
    const Bitmap img = DrawScene(s, Color::black());
    ASSERT_TRUE(img.SavePng(OutputDir() / "fog_wall.png"));
    const Rgb lit = Lit(s.light, red, Vector3::right());
    int nearest = 0, farthest = 719;
    while (nearest < 719 && PixelAt(img, nearest, 640).r < 20) ++nearest;  // the wall's near end is leftmost
    while (farthest > 0 && PixelAt(img, farthest, 640).r < 20) --farthest;
    ASSERT_LT(nearest + 20, farthest);
    EXPECT_LE(ColorDistance(PixelAt(img, nearest + 2, 640), lit), 8);
    EXPECT_GT(ColorDistance(PixelAt(img, farthest - 1, 640), lit), 40);
}

// A receding wall, its face read pixel by pixel against the fog of that
// pixel's own depth: a long one (45 to 95 away) wholly inside the fog's band
// (its fog worked out per vertex) and with the band's ends crossing it (cut
// there into fog-free and per-vertex pieces), and a short one (20 to 32 away)
// with either end of the band crossing it (fogged per pixel): every pixel
// gets the same fog.
TEST_F(RendererTest, FogOfEachPixelFollowsItsDepthWhereverTheFogIsWorkedOut) {
    struct Case {
        float start, end;
        float middle, length;  // the wall's, along z
    };
    for (const Case c :
         {Case{20, 200, 60, 50}, Case{60, 90, 60, 50}, Case{24, 200, 16, 12}, Case{10, 28, 16, 12}}) {
        SCOPED_TRACE(testing::Message()
                     << "fog from " << c.start << " to " << c.end << ", wall " << c.length);
        SceneDrawList s = Plain({0, 0, -10}, {0, 0, 0});
        const Color fogColor = Color::FromBytes(200, 220, 240);
        s.fog = {true, fogColor, c.start, c.end};
        const Color red{0.9f, 0.1f, 0.1f, 1};
        s.AddMesh("Box", Matrix4::TRS({-3, 0, c.middle}, {}, {1, 2, c.length}), red);  // its face at x = -2.5
        const Bitmap img = DrawScene(s, Color::black());
        const Rgb lit = Lit(s.light, red, Vector3::right());
        const Matrix4 toWorld = s.camera.ViewProjection().Inverse();
        int checked = 0;
        for (int x = 0; x < 360; ++x) {
            // The ray through the pixel's centre, met with the wall's face.
            const float ndcX = (static_cast<float>(x) + 0.5f) / 360.0f - 1.0f;
            const Vector3 a = toWorld.MultiplyPoint({ndcX, 0, -1}), b = toWorld.MultiplyPoint({ndcX, 0, 1});
            if (std::abs(b.x - a.x) < 1e-6f) continue;
            const float t = (-2.5f - a.x) / (b.x - a.x);
            const float depth = a.z + (b.z - a.z) * t + 10;
            const float nearEnd = c.middle + 10 - c.length / 2, farEnd = c.middle + 10 + c.length / 2;
            if (t < 0 || depth < nearEnd + 1 || depth > farEnd - 1) continue;  // off the wall, or at its ends
            const float f = Mathf::Clamp01((depth - c.start) / (c.end - c.start));
            const auto ch = [&](int l, float fogC) {
                return static_cast<int>(
                    std::lround(static_cast<float>(l) + (fogC * 255 - static_cast<float>(l)) * f));
            };
            const Rgb want{ch(lit.r, fogColor.r), ch(lit.g, fogColor.g), ch(lit.b, fogColor.b)};
            EXPECT_LE(ColorDistance(PixelAt(img, x, 640), want), 3)
                << "at x " << x << ", " << depth << " away";
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

TEST_F(RendererTest, BlobShadowDarkensTheGroundUnderIt) {
    SceneDrawList s = Plain({0, 20, -8}, {0, 0, 0});
    s.AddMesh("Plane", Matrix4::Scale({60, 1, 60}), Color::FromBytes(200, 200, 200));
    s.AddShadow({0, 0, 0}, 3, 0.5f);
    const Bitmap img = DrawScene(s, Color::black());
    const Rgb centre = PixelAt(img, 360, 640), away = PixelAt(img, 360, 200);
    EXPECT_NEAR(centre.r, away.r * 0.5, 4);
    EXPECT_NEAR(centre.g, away.g * 0.5, 4);
    // Soft: the edge of the disc is lighter than its middle but darker than open ground.
    const Rgb edgeish = PixelAt(img, 360 + 80, 640);
    EXPECT_GT(edgeish.r, centre.r + 5);
    EXPECT_LT(edgeish.r, away.r);
}

// A canvas facing the camera is interface placed in the world: it lies where
// its matrix puts it and is drawn over the meshes, even one in front of it. A
// canvas turned away from the camera stays in the scene, behind what is nearer.
TEST_F(RendererTest, WorldCanvasFacingTheCameraIsDrawnOverTheSceneOneTurnedAwayIsDepthTested) {
    SceneDrawList s = Plain({0, 0, -10}, {0, 0, 0});
    UiDrawList canvas;
    canvas.AddRect({0, 0, 100, 100}, Color::green());
    // 100 canvas units become 2 world units, centred on the origin, facing the camera.
    const Matrix4 facing = Matrix4::Translate({-1, -1, 0}) * Matrix4::Scale({0.02f, 0.02f, 0.02f});
    s.AddWorldCanvas(&canvas, facing);
    Bitmap img = DrawScene(s, Color::black());
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 640), {0, 255, 0}), 3);
    EXPECT_LE(ColorDistance(PixelAt(img, 20, 20), {0, 0, 0}), 3);
    const Bitmap alone = img;
    {
        // Its edges are where the camera's perspective puts its corners.
        const Matrix4 toClip = s.camera.ViewProjection() * facing;
        const Vector4 lo = toClip * Vector4(0, 0, 0, 1), hi = toClip * Vector4(100, 100, 0, 1);
        const float left = (lo.x / lo.w + 1) * 360, right = (hi.x / hi.w + 1) * 360;
        const float top = (1 - hi.y / hi.w) * 640, bottom = (1 - lo.y / lo.w) * 640;  // rows from the top
        auto green = [&](float x, float y) {
            return ColorDistance(PixelAt(alone, static_cast<int>(x), static_cast<int>(y)), {0, 255, 0}) <= 3;
        };
        EXPECT_TRUE(green(left + 1, 640) && green(right - 1, 640) && green(360, top + 1) &&
                    green(360, bottom - 1));
        EXPECT_FALSE(green(left - 1.5f, 640) || green(right + 1, 640) || green(360, top - 1.5f) ||
                     green(360, bottom + 1));
    }

    s.AddMesh("Box", Matrix4::TRS({0, 0, -2}, {}, {0.5f, 0.5f, 0.5f}),
              Color::red());  // in front of the canvas
    s.AddMesh("Box", Matrix4::TRS({0.8f, 0.8f, 3}, {}, {0.3f, 0.3f, 0.3f}), Color::blue());  // behind it
    img = DrawScene(s, Color::black());
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 640), {0, 255, 0}), 3);
    EXPECT_LE(ColorDistance(PixelAt(img, 360 + 60, 640 - 60), {0, 255, 0}), 3);
    // Not a pixel of the canvas moved for being drawn as interface.
    for (int y = 0; y < 1280; y += 7) {
        for (int x = 0; x < 720; x += 7) {
            if (ColorDistance(PixelAt(alone, x, y), {0, 255, 0}) <= 3) {
                ASSERT_LE(ColorDistance(PixelAt(img, x, y), {0, 255, 0}), 3) << x << "," << y;
            }
        }
    }

    // Turned 30 degrees about the vertical: the box in front hides its middle.
    SceneDrawList turned = Plain({0, 0, -10}, {0, 0, 0});
    turned.AddWorldCanvas(&canvas, Matrix4::Rotate(Quaternion::AngleAxis(30, Vector3::up())) * facing);
    turned.AddMesh("Box", Matrix4::TRS({0, 0, -2}, {}, {0.5f, 0.5f, 0.5f}), Color::red());
    img = DrawScene(turned, Color::black());
    const Rgb centre = PixelAt(img, 360, 640);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 40);
    EXPECT_LE(ColorDistance(PixelAt(img, 360, 640 - 100), {0, 255, 0}), 3);  // above the box: the canvas
}

TEST_F(RendererTest, NineSlicedPanelKeepsItsFrameAtEverySize) {
    UiImage panel;
    panel.sprite = "panel";
    panel.type = ImageType::Sliced;
    Rgb frames[2], faces[2];
    const float widths[2] = {300, 640};
    for (int i = 0; i < 2; ++i) {
        UiDrawList ui;
        ui.AddImage({40, 400, widths[i], 500}, panel);
        const Bitmap img = DrawUi(ui, Color::black());
        // 5 units in from the left edge, halfway up: the navy frame. Bitmap rows count from the top.
        frames[i] = PixelAt(img, 45, 1280 - 650);
        faces[i] = PixelAt(img, static_cast<int>(40 + widths[i] / 2), 1280 - 650);
    }
    EXPECT_LE(ColorDistance(frames[0], {46, 74, 120}), 12);
    EXPECT_LE(ColorDistance(frames[0], frames[1]), 3);
    EXPECT_LE(ColorDistance(faces[0], {253, 245, 229}), 12);  // halfway down the face's gradient
    EXPECT_LE(ColorDistance(faces[0], faces[1]), 3);
}

TEST_F(RendererTest, ShowcaseUiDrawsSpritesTextFillsAndClips) {
    UiDrawList ui;
    BuildShowcaseUi(ui);
    const Bitmap img = DrawUi(ui, kUiBackground);
    ASSERT_TRUE(img.SavePng(OutputDir() / "showcase_ui.png"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    const Rgb bg{64, 120, 170};
    // The progress fill stops at 65 %: green before, the dark track after.
    const int barY = 1280 - 644;
    EXPECT_GT(PixelAt(img, 86 + 548 * 60 / 100, barY).g, 150);
    EXPECT_LT(PixelAt(img, 86 + 548 * 70 / 100, barY).g, 100);
    // The clipped strip of icons draws nothing outside its clip.
    EXPECT_EQ(CountDiffering(img, 672, 1280 - 378, 720, 1280 - 250, bg, 6), 0);
    EXPECT_GT(CountDiffering(img, 430, 1280 - 378, 670, 1280 - 250, bg, 30), 1000);
    // The paragraph's dark text lands inside the panel.
    int ink = 0;
    for (int y = 1280 - 960; y < 1280 - 700; ++y)
        for (int x = 80; x < 640; ++x) ink += ColorDistance(PixelAt(img, x, y), {31, 48, 80}) < 60 ? 1 : 0;
    EXPECT_GT(ink, 3000);
}

TEST_F(RendererTest, LanguageWindowDrawsEveryLanguageInItsOwnScript) {
    UiDrawList ui;
    BuildLanguageWindow(ui, 0);
    const Bitmap img = DrawUi(ui, kUiBackground);
    ASSERT_TRUE(img.SavePng(OutputDir() / "language_window.png"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    const auto& langs = Languages();
    for (size_t i = 0; i < langs.size(); ++i) {
        const int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
        const int x0 = 94 + col * 290, x1 = x0 + 242;
        const int top = 1280 - (910 - row * 104 + 90) + 8, bottom = top + 74;
        int white = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = PixelAt(img, x, y);
                white += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
            }
        EXPECT_GT(white, 120) << langs[i].tag << ": no text drawn on its button";
    }
}

TEST_F(RendererTest, SameFrameGivesTheSamePixels) {
    UiDrawList ui;
    BuildShowcaseUi(ui);
    SceneDrawList scene;
    BuildPortScene(scene, 720.0f / 1280.0f);
    Bitmap a, b;
    for (Bitmap* out : {&a, &b}) {
        renderer->BeginFrame(kSkyColor);
        renderer->DrawScene(scene);
        renderer->DrawCanvas(ui, {720, 1280});
        renderer->EndFrame();
        ASSERT_TRUE(Capture(*out));
    }
    EXPECT_TRUE(a.Pixels() == b.Pixels());
}

TEST_F(RendererTest, InterfaceBatchesFollowTextureChanges) {
    UiDrawList ui;
    UiImage coin;
    coin.sprite = "icon_coin";
    for (int i = 0; i < 20; ++i) ui.AddImage({10.0f + i * 30, 100, 64, 64}, coin);
    DrawUi(ui, Color::black());
    EXPECT_EQ(renderer->Stats().uiBatches, 1);
    EXPECT_EQ(renderer->Stats().textureBinds, 1);
    TextStyle style;
    ui.AddRect({0, 0, 720, 40}, Color::black());
    ui.AddText({0, 300, 720, 60}, "Collect", style);
    ui.AddImage({10, 280, 64, 64}, coin);  // over the text: a batch of its own after it
    DrawUi(ui, Color::black());
    EXPECT_EQ(renderer->Stats().uiBatches, 4);
    EXPECT_EQ(renderer->Stats().textureBinds, 3);  // none for the solid rectangle
    // A sliced button with a flat middle: its border cells, then the middle untextured.
    UiDrawList button;
    UiImage btn;
    btn.sprite = "btn_green";
    btn.type = ImageType::Sliced;
    button.AddImage({10, 100, 272, 90}, btn);
    DrawUi(button, Color::black());
    EXPECT_EQ(renderer->Stats().uiBatches, 2);
}

// Which frame ends read GL errors: all of them at a period of 1 (the desktop),
// the last of every 60 in the browser build, whatever the count has reached.
TEST(GlFrameCheckTest, ReadsAtTheLastFrameOfEachPeriod) {
    struct Case {
        int period;
        int frames;
        std::vector<int> due;  // 1-based frame ends that read
    };
    const Case cases[] = {
        {1, 4, {1, 2, 3, 4}},
        {0, 3, {1, 2, 3}},
        {3, 7, {3, 6}},
        {60, 180, {60, 120, 180}},
    };
    for (const Case& c : cases) {
        GlFrameCheck check(c.period);
        std::vector<int> due;
        for (int frame = 1; frame <= c.frames; ++frame)
            if (check.Due()) due.push_back(frame);
        EXPECT_EQ(due, c.due) << "period " << c.period;
    }
}

}  // namespace
