// Trail renderers: points recorded as the object moves (no closer than the
// minimum distance), aged out after their lifetime, cleared, started afresh
// when shown again, and the ribbon they make: faced to the camera, as wide
// and as coloured as their age says.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TrailRenderer.h"

using namespace engine;

namespace {

class Trails : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;  // exact in binary: the ages below come out exact

    void SetUp() override {
        Engine::Get().Reset();
        go = Scene::Current().CreateGameObject("Forklift");
        trail = go->AddComponent<TrailRenderer>();
        trail->time = 1;
        trail->minVertexDistance = 0.5f;
    }
    void TearDown() override { Engine::Get().Reset(); }
    // Moves the object to x, then runs a frame.
    void MoveTo(float x) {
        go->transform().SetPosition({x, 0, 0});
        Engine::Get().Tick(kFrame);
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const TrailRenderer::Point& p : trail->points()) xs.push_back(p.position.x);
        return xs;
    }
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, PointsAreRecordedNoCloserThanTheMinimumDistanceAndExpireAfterTheirLifetime) {
    // Frames end at 0.125, 0.25, ... seconds.
    for (float x : {0.0f, 0.2f, 0.4f, 0.6f, 1.5f, 1.7f, 2.2f}) MoveTo(x);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 0.6f, 1.5f, 2.2f}));  // made at 0.125, 0.5, 0.625, 0.875
    // Standing still: each goes once it is older than a second.
    struct Step {
        int frames;
        std::vector<float> left;
    } steps[] = {
        {2, {0, 0.6f, 1.5f, 2.2f}},  // 1.125 s: the first is exactly a second old
        {1, {0.6f, 1.5f, 2.2f}},
        {3, {1.5f, 2.2f}},  // 1.625 s
        // 2 s: the last one went too, and the object, still there, is recorded afresh.
        {3, {2.2f}},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) MoveTo(2.2f);
        EXPECT_EQ(Xs(), s.left) << "at " << Time::time();
    }
    EXPECT_EQ(trail->points().back().time, 2.0);
}

TEST_F(Trails, ClearStopAndShowingAgainStartEmpty) {
    for (float x : {0.0f, 1.0f, 2.0f}) MoveTo(x);
    ASSERT_EQ(trail->points().size(), 3u);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
    MoveTo(3);
    EXPECT_EQ(Xs(), (std::vector<float>{3}));
    // Not emitting: nothing new, the old points still age and go.
    trail->emitting = false;
    for (float x : {4.0f, 5.0f}) MoveTo(x);
    EXPECT_EQ(Xs(), (std::vector<float>{3}));
    for (int i = 0; i < 8; ++i) MoveTo(5);
    EXPECT_TRUE(trail->points().empty());
    // Hidden and shown again: listed only while shown, and empty again.
    trail->emitting = true;
    for (float x : {6.0f, 7.0f}) MoveTo(x);
    go->SetActive(false);
    EXPECT_TRUE(Scene::Current().renderables().trails().empty());
    go->SetActive(true);
    EXPECT_EQ(Scene::Current().renderables().trails(), (std::vector<TrailRenderer*>{trail}));
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(Trails, TheRibbonFacesTheCameraNarrowingAndFadingWithAge) {
    trail->startWidth = 2;
    trail->endWidth = 0;
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {0, 0, 1, 0};
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) MoveTo(x);
    go->transform().SetPosition({3.4f, 0, 0});  // moved since: the ribbon reaches the object
    // Points at x = 0, 1, 2, 3 made 0.375, 0.25, 0.125 and 0 s before the last frame, and the object at 3.4.
    std::vector<TrailRenderer::Vertex> v;
    trail->AppendRibbon({1.5f, 20, 0}, v);  // seen from above
    ASSERT_EQ(v.size(), 4u * 6);
    // Each piece: (left i, right i, right i+1) and (left i, right i+1, left i+1);
    // from above the ribbon spreads across z, half its width each way.
    struct Corner {
        size_t vertex;
        Vector3 at;
        Color color;
    } corners[] = {
        {0, {0, 0, -0.625f}, {0.625f, 0, 0.375f, 0.625f}},  // the oldest point, 0.375 s old
        {1, {0, 0, 0.625f}, {0.625f, 0, 0.375f, 0.625f}},
        {20, {3.4f, 0, 1}, {1, 0, 0, 1}},  // the object itself, as wide as startWidth
        {23, {3.4f, 0, -1}, {1, 0, 0, 1}},
    };
    for (const Corner& c : corners) {
        const TrailRenderer::Vertex& got = v[c.vertex];
        EXPECT_NEAR(got.position.x, c.at.x, 1e-5f) << c.vertex;
        EXPECT_NEAR(got.position.y, c.at.y, 1e-5f) << c.vertex;
        EXPECT_NEAR(std::fabs(got.position.z), std::fabs(c.at.z), 1e-5f) << c.vertex;
        EXPECT_NEAR(got.color.r, c.color.r, 1e-5f) << c.vertex;
        EXPECT_NEAR(got.color.b, c.color.b, 1e-5f) << c.vertex;
        EXPECT_NEAR(got.color.a, c.color.a, 1e-5f) << c.vertex;
    }
    EXPECT_EQ(v[0].position.z, -v[1].position.z);
    // Seen from the side (along z) it spreads up and down instead.
    v.clear();
    trail->AppendRibbon({1.5f, 0, -30}, v);
    EXPECT_NEAR(std::fabs(v[20].position.y), 1, 1e-3f);
    EXPECT_NEAR(v[20].position.z, 0, 1e-3f);
    // One point and no movement make no ribbon.
    trail->Clear();
    MoveTo(3.4f);
    v.clear();
    trail->AppendRibbon({0, 10, 0}, v);
    EXPECT_TRUE(v.empty());
}

}  // namespace
