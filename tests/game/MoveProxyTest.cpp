// One vehicle's motion on its own: an agent move drives the ground graph
// (round a corner, not across it), reports arrival at 0.2 however small the
// end distance asked, and stops there; a speed change reaches the agent at
// once, a ramp runs linearly; a backward curve move to percent 0 runs the
// whole curve.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/Spline.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/logistics/MoveProxy.h"

using engine::Vector3;

namespace {

class MoveProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        engine::Engine::Get().Reset();
        go = engine::Scene::Current().CreateGameObject("Truck");
        move = std::make_unique<MoveProxy>(&go->transform());
    }
    void TearDown() override {
        move.reset();
        engine::Engine::Get().Reset();
    }
    // One frame: the engine (the agent drives), then the move.
    void Frame(float dt = 1.0f / 30) {
        engine::Engine::Get().Tick(dt);
        move->m_Update(dt);
    }
    Vector3 Pos() const { return go->transform().position(); }
    static float Ground(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    engine::GameObject* go = nullptr;
    std::unique_ptr<MoveProxy> move;
};

TEST_F(MoveProxyTest, AnAgentMoveDrivesTheGraphAndArrivesWithinAtLeastTwoTenthsOfAUnitOfIt) {
    // A corner: (0, 0) - (0, 20) - (20, 20); the move goes to (20, 20).
    engine::Navigation& nav = engine::Navigation::Current();
    const int a = nav.AddNode({0, 0, 0}), b = nav.AddNode({0, 0, 20}), c = nav.AddNode({20, 0, 20});
    nav.AddEdge(a, b);
    nav.AddEdge(b, c);
    struct Case {
        float endReachDis;
        float arrivedWithin;
    } cases[] = {{0.05f, MoveProxy::MIN_END_REACH}, {2, 2}};
    for (const Case& k : cases) {
        go->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
        int arrivals = 0;
        move->StartMoveByAI(
            {20, 0, 20}, 10, 360, [&] { ++arrivals; }, k.endReachDis);
        EXPECT_EQ(move->Agent()->turningSpeed, 360);
        float nearCorner = 1e9f, nearDiagonal = 1e9f;
        for (int i = 0; i < 300 && arrivals == 0; ++i) {
            Frame();
            nearCorner = std::min(nearCorner, Ground(Pos(), {0, 0, 20}));
            nearDiagonal = std::min(nearDiagonal, Ground(Pos(), {10, 0, 10}));
        }
        ASSERT_EQ(arrivals, 1) << k.endReachDis;
        EXPECT_LT(Ground(Pos(), {20, 0, 20}), k.arrivedWithin);
        EXPECT_GT(Ground(Pos(), {20, 0, 20}), k.arrivedWithin - 0.5f);  // it stopped on reaching it
        EXPECT_LT(nearCorner, 3);                                       // by the corner ...
        EXPECT_GT(nearDiagonal, 8);                                     // ... not across it
        const Vector3 stoppedAt = Pos();
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(Pos(), stoppedAt);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(move->moveType, MoveType::None);
    }
}

TEST_F(MoveProxyTest, SpeedChangesReachTheAgentAndARampRunsLinearly) {
    move->StartMoveByAI({0, 0, 100}, 10, 360, nullptr, 0.2f);
    move->ChangeSpeed(0);
    const Vector3 before = Pos();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Pos(), before);  // speed 0: the agent stands
    move->DoChangeSpeed(12, 1);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(move->speed, 6, 1e-3f);
    EXPECT_NEAR(move->Agent()->speed, 6, 1e-3f);
    move->KillSpeedChange();
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(move->speed, 6, 1e-3f);
    move->DoChangeSpeed(12, 1);
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_FLOAT_EQ(move->speed, 12);
    EXPECT_FALSE(move->isSpeedChanging);
    EXPECT_GT(Pos().z, before.z);
}

TEST_F(MoveProxyTest, ABackwardCurveMoveToPercentZeroRunsTheWholeCurve) {
    auto spline = std::make_shared<engine::Spline>(std::vector<Vector3>{{0, 0, 0}, {0, 0, 30}, {0, 0, 60}});
    go->transform().SetPosition({0, 0, 60});
    bool arrived = false;
    move->StartMoveBySpline(
        spline, 30, 0, [&] { arrived = true; }, false, false, false);
    float highest = 0;
    for (int i = 0; i < 120 && !arrived; ++i) {
        Frame();
        highest = std::max(highest, Pos().z);
    }
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(Pos().z, 0, 1e-3f);
    EXPECT_NEAR(highest, 59, 1.01f);  // it set off from the far end
}

}  // namespace
