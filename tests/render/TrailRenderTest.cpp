// Trail ribbons on the GPU: the trails of a scene collected from its
// renderables and drawn in one call, in their colours, fading with age, and
// hidden behind a mesh that stands in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TrailRenderer.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

class TrailRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SharedRenderer();
        if (!renderer) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Reset();
        Log::Clear();
        // Looking straight down from 30 units up; +z is up the picture.
        GameObject* cam = Scene::Current().CreateGameObject("Camera");
        cam->transform().SetPositionAndRotation({0, 30, 0}, Quaternion::FromEuler(90, 0, 0));
        Camera* c = cam->AddComponent<Camera>();
        c->fog = false;
        c->backgroundColor = Color::black();
    }
    void TearDown() override { Engine::Reset(); }

    TrailRenderer* Trail(const char* name, float x, Color color) {
        GameObject* go = Scene::Current().CreateGameObject(name);
        go->transform().SetPosition({x, 0, -8});
        auto* t = go->AddComponent<TrailRenderer>();
        t->time = 2;
        t->minVertexDistance = 0.25f;
        t->startWidth = t->endWidth = 1.5f;
        t->startColor = color;
        t->endColor = {color.r, color.g, color.b, 0};
        return t;
    }
    Bitmap Draw() {
        collector.Collect(Scene::Current());
        return DrawFrame(collector.world(), Color::black());
    }
    Rgb At(const Bitmap& img, Vector3 world) const {
        const Vector3 ndc = collector.world().camera.ViewProjection().MultiplyPoint(world);
        const int x = static_cast<int>(std::lround((ndc.x + 1) * 0.5f * 720));
        const int y = static_cast<int>(std::lround((1 - (ndc.y + 1) * 0.5f) * 1280));
        return PixelAt(img, std::clamp(x, 0, 719), std::clamp(y, 0, 1279));
    }

    Renderer* renderer = nullptr;
    SceneRenderer collector;  // collects only; the shared renderer draws
};

TEST_F(TrailRenderTest, TwoTrailsAreOneCallInTheirColoursFadingWithAge) {
    TrailRenderer* red = Trail("Red", -3, {1, 0, 0, 1});
    TrailRenderer* green = Trail("Green", 3, {0, 1, 0, 1});
    // Both drive 10 units up the picture in a second, a frame every 1/20 s.
    for (int i = 1; i <= 20; ++i) {
        red->transform().SetPosition({-3, 0, -8 + 0.5f * i});
        green->transform().SetPosition({3, 0, -8 + 0.5f * i});
        Engine::Get().Tick(0.05f);
    }
    const Bitmap img = Draw();
    EXPECT_EQ(renderer->Stats().trailBatches, 1);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    // Near the heads, full colour; a second back, at half the lifetime, half faded.
    EXPECT_LE(ColorDistance(At(img, {-3, 0, 1.5f}), {255, 0, 0}), 12);
    EXPECT_LE(ColorDistance(At(img, {3, 0, 1.5f}), {0, 255, 0}), 12);
    const Rgb old = At(img, {-3, 0, -7});  // 0.9 s old: 0.55 of its colour left
    EXPECT_NEAR(old.r, 140, 5);
    EXPECT_LE(old.g + old.b, 6);
    // Between them and ahead of them, nothing.
    EXPECT_LE(ColorDistance(At(img, {0, 0, 0}), {0, 0, 0}), 3);
    EXPECT_LE(ColorDistance(At(img, {-3, 0, 4}), {0, 0, 0}), 3);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(TrailRenderTest, AMeshInFrontHidesTheTrailAndADisabledTrailIsNotDrawn) {
    TrailRenderer* red = Trail("Red", 0, {1, 0, 0, 1});
    for (int i = 1; i <= 20; ++i) {
        red->transform().SetPosition({0, 0, -8 + 0.5f * i});
        Engine::Get().Tick(0.05f);
    }
    auto* roof = Scene::Current().CreateGameObject("Roof")->AddComponent<MeshRenderer>();
    roof->transform().SetPosition({0, 4, -2});
    roof->transform().SetLocalScale({3, 1, 3});
    roof->color = {0.2f, 0.4f, 0.9f, 1};
    const Bitmap img = Draw();
    const Rgb under = At(img, {0, 4.5f, -2});
    EXPECT_GT(under.b, under.r);  // the roof, not the trail below it
    EXPECT_GT(At(img, {0, 0, 0}).r, 200);
    red->SetEnabled(false);
    Draw();
    EXPECT_EQ(renderer->Stats().trailBatches, 0);
}

}  // namespace
