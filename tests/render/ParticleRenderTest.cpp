// Particles on screen, offscreen: the three outlines, additive light, the
// depth test against meshes, one draw call for all of them, and the game's
// effects playing over the quay (written to fx_effects.png).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/core/ObjectPool.h"
#include "game/ui/UIRootTwoD.h"
#include "game/view/PlayFxProxy.h"
#include "game/view/ViewComponents.h"
#include "render/RenderTestEnv.h"
#include "support/TestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

class ParticleRenderTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        renderer = SharedRenderer();
        if (!renderer) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        ViewComponents::Register();
    }
    Bitmap Draw(const SceneDrawList& scene, const Color& clear) { return DrawFrame(scene, clear); }
    // Looking along +z at the origin from 10 away: 1 unit at the origin is about 137 pixels.
    static SceneDrawList Facing() {
        SceneDrawList s;
        s.camera = RenderCamera::LookingAt({0, 0, -10}, {0, 0, 0}, 50, 720.0f / 1280.0f, 0.1f, 500);
        s.fog.enabled = false;
        return s;
    }
    static ParticleDraw Quad(Vector3 at, ParticleShape shape, Color c = Color::white(),
                             bool additive = false) {
        ParticleDraw p;
        p.position = at;
        p.size = 1.2f;
        p.shape = shape;
        p.color = c;
        p.additive = additive;
        return p;
    }
    static constexpr float kPixelsPerUnit = 640 / 4.6631f;  // 1280 / 2 over 10 tan 25 degrees
    static int Px(float x) { return 360 + static_cast<int>(x * kPixelsPerUnit); }
    static int Py(float y) { return 640 - static_cast<int>(y * kPixelsPerUnit); }

    Renderer* renderer = nullptr;
};

TEST_F(ParticleRenderTest, TheThreeOutlinesAreDrawnInOneCall) {
    SceneDrawList s = Facing();
    s.AddParticle(Quad({-1.6f, 0, 0}, ParticleShape::Soft));
    s.AddParticle(Quad({0, 0, 0}, ParticleShape::Star));
    s.AddParticle(Quad({1.6f, 0, 0}, ParticleShape::Square));
    const Bitmap img = Draw(s, Color::black());
    ASSERT_TRUE(img.SavePng(OutputDir() / "particle_shapes.png"));
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    const float r = 0.6f;  // half the quad
    // Soft: full at the centre, fading to nothing at the rim.
    EXPECT_GT(PixelAt(img, Px(-1.6f), Py(0)).r, 240);
    EXPECT_LT(PixelAt(img, Px(-1.6f + 0.85f * r), Py(0)).r, 40);
    // Star: long along its axes, thin between them.
    EXPECT_GT(PixelAt(img, Px(0.6f * r), Py(0)).r, 200);
    EXPECT_LT(PixelAt(img, Px(0.45f * r), Py(0.45f * r)).r, 20);
    // Square: all of it, corners too.
    EXPECT_GT(PixelAt(img, Px(1.6f + 0.9f * r), Py(0.9f * r)).r, 240);
    EXPECT_LT(PixelAt(img, Px(1.6f + 1.2f * r), Py(0)).r, 10);
}

TEST_F(ParticleRenderTest, AdditiveParticlesAddTheirLightAndMeshesInFrontHideParticles) {
    SceneDrawList s = Facing();
    s.AddMesh("Box", Matrix4::TRS({0, 0, 2}, {}, {20, 20, 0.1f}), Color::white());  // a wall behind
    s.AddParticle(Quad({-1.2f, 0, 0}, ParticleShape::Square, {1, 0, 0, 1}, true));
    s.AddParticle(Quad({1.2f, 0, 0}, ParticleShape::Square, {1, 0, 0, 1}, false));
    s.AddMesh("Box", Matrix4::TRS({1.2f + 0.4f, 0, -1}, {}, {0.3f, 0.3f, 0.3f}), Color::blue());
    const Bitmap img = Draw(s, Color::black());
    const Rgb wall = PixelAt(img, 360, 200);
    const Rgb added = PixelAt(img, Px(-1.2f), Py(0)), covered = PixelAt(img, Px(1.2f - 0.3f), Py(0));
    // Added: red on top of the wall's own colour; covering: red alone.
    EXPECT_NEAR(added.r, 255, 2);
    EXPECT_NEAR(added.g, wall.g, 3);
    EXPECT_NEAR(covered.r, 255, 2);
    EXPECT_LT(covered.g, 3);
    // The box in front of the covering quad's right half hides it there (nearer, so drawn larger).
    const Rgb hidden = PixelAt(img, Px((1.2f + 0.4f) * 10 / 9), Py(0));
    EXPECT_LT(hidden.r, 40);
    EXPECT_GT(hidden.b, hidden.r + 30);
}

// The effects the views play, over the quay a moment after they start: look at fx_effects.png.
TEST_F(ParticleRenderTest, TheGamesEffectsPlayOverTheQuay) {
    const Template* backdrop = Template::Load("Prefab/Scene/PortBackdrop");
    ASSERT_NE(backdrop, nullptr);
    backdrop->Instantiate(nullptr);
    ObjectPool::Instance().Init();
    SceneRenderer collector;  // lists only: drawn by the shared renderer
    auto shoot = [&](const char* name) {
        collector.Collect(Scene::Current());
        const Bitmap img = Draw(collector.world(), Camera::Main()->backgroundColor);
        EXPECT_TRUE(img.SavePng(OutputDir() / name));
        return img;
    };
    const Bitmap before = shoot("fx_quay_before.png");

    struct Effect {
        const char* name;
        Vector3 at;
    };
    const Effect effects[] = {{"fx_upgradeStar", {-16, 1, 2}},
                              {"fx_truckUnlock", {1, 1, -19}},
                              {"Fx_Collect", {16, 1, 2}},
                              {"fx_forkliftUnlock", {-8, 1, -16}},
                              {"Fx_FarmCraneUnlock", {10, 0, -18}}};
    for (const Effect& e : effects) ASSERT_NE(PlayFxProxy::Instance().PlayFx(e.name, e.at, {}, 1), nullptr);
    GameObject* smoke = ObjectPool::Instance().Get(PlayFxProxy::kPoolFolder, "fx_SmokeAdd", false);
    ASSERT_NE(smoke, nullptr);
    smoke->transform().SetPosition({0, 2, 10});
    for (int i = 0; i < 12; ++i) Engine::Get().Tick(1.0f / 60);
    const Bitmap after = shoot("fx_effects.png");
    EXPECT_GT(collector.world().Particles().size(), 60u);

    const Camera* cam = Camera::Main();
    for (const Effect& e : effects) {
        const Vector3 sp = cam->WorldToScreenPoint(e.at + Vector3{0, 2, 0});
        const int x = static_cast<int>(sp.x), y = 1280 - static_cast<int>(sp.y);
        int changed = 0;
        for (int py = y - 60; py < y + 60; py += 2)
            for (int px = x - 60; px < x + 60; px += 2)
                if (px >= 0 && px < 720 && py >= 0 && py < 1280)
                    changed += ColorDistance(PixelAt(before, px, py), PixelAt(after, px, py)) > 30;
        EXPECT_GT(changed, 80) << e.name << " around " << x << "," << y;
    }
    // Later in their life, spread out and fading.
    for (int i = 0; i < 18; ++i) Engine::Get().Tick(1.0f / 60);
    shoot("fx_effects_later.png");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// The collect button's burst, drawn by the canvas it sits on: look at fx_box_ui.png.
TEST_F(ParticleRenderTest, AnInterfaceBurstIsDrawnByItsCanvasWithItsSprite) {
    UIRootTwoD* root = UIRootTwoD::Ensure();
    ASSERT_NE(root, nullptr);
    const Template* tpl = Template::Load("ui/Prefab/FX_box_ui");
    ASSERT_NE(tpl, nullptr);
    GameObject* fx = tpl->Instantiate(&root->systemCanvas->transform());
    auto* emitter = fx->GetComponent<UiParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_FALSE(emitter->isPlaying()) << "waits for the button";
    emitter->Play();
    for (int i = 0; i < 8; ++i) Engine::Get().Tick(1.0f / 60);
    UiDrawList list;
    root->systemCanvas->BuildDrawList(list);
    EXPECT_EQ(list.Commands().size(), emitter->sim.particles().size());
    renderer->BeginFrame(Color::FromBytes(40, 60, 90));
    renderer->DrawCanvas(list, root->systemCanvas->size());
    renderer->EndFrame();
    Bitmap img;
    ASSERT_TRUE(Capture(img));
    ASSERT_TRUE(img.SavePng(OutputDir() / "fx_box_ui.png"));
    // Gold glints around the middle of the screen, where the element sits.
    int gold = 0;
    for (int y = 440; y < 840; y += 2)
        for (int x = 160; x < 560; x += 2) {
            const Rgb p = PixelAt(img, x, y);
            gold += p.r > 180 && p.g > 140 && p.b < 150;
        }
    EXPECT_GT(gold, 100);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "the sprite is in the atlas";
}

}  // namespace
