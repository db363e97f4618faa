// Splines: evaluation, length, projection and travel on a straight line and a
// closed loop round a circle, the centripetal curve's behaviour with uneven
// spacing, and the follower running both ways with clamped and looping ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/motion/Spline.h"
#include "engine/motion/SplineFollower.h"
#include "engine/motion/SplinePath.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Twelve points on a circle of radius 10 round the origin in the ground plane.
Spline Circle(int count = 12, float radius = 10) {
    std::vector<Vector3> pts;
    for (int i = 0; i < count; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        pts.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return Spline(pts, true);
}

TEST(SplineCurve, AStraightLineIsMeasuredExactlyWhateverTheSpacing) {
    // Uneven spacing along x: the curve stays on the line and distance is x.
    const Spline line({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}, {12, 0, 0}});
    EXPECT_NEAR(line.length(), 12, 1e-4f);
    EXPECT_EQ(line.segmentCount(), 3);
    struct Case {
        float distance;
        Vector3 point;
    } cases[] = {{0, {0, 0, 0}},   {1, {1, 0, 0}},  {6, {6, 0, 0}},  {11.5f, {11.5f, 0, 0}},
                 {12, {12, 0, 0}}, {-3, {0, 0, 0}}, {20, {12, 0, 0}}};  // clamped past the ends
    for (const Case& c : cases) {
        ExpectNear(line.EvaluateAtDistance(c.distance), c.point, 2e-3f, "EvaluateAtDistance");
        ExpectNear(line.TangentAtDistance(c.distance), {1, 0, 0}, 1e-3f, "TangentAtDistance");
    }
    // Parameter: each segment an equal share, the knots exactly the points.
    EXPECT_EQ(line.Evaluate(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(line.Evaluate(1.0f / 3), (Vector3{2, 0, 0}));
    EXPECT_EQ(line.Evaluate(1), (Vector3{12, 0, 0}));
    EXPECT_NEAR(line.DistanceAtParameter(2.0f / 3), 10, 1e-3f);
    EXPECT_NEAR(line.ParameterAtDistance(10), 2.0f / 3, 1e-4f);
    // Projection and travel.
    const SplineProjection p = line.Project({7, 3, -2});
    EXPECT_NEAR(p.distance, 7, 2e-3f);
    ExpectNear(p.point, {7, 0, 0}, 2e-3f);
    EXPECT_NEAR(line.Project({-5, 1, 0}).distance, 0, 1e-6f);
    EXPECT_NEAR(line.Project({30, 0, 0}).distance, 12, 1e-4f);
    EXPECT_NEAR(line.Travel(4, 5), 9, 1e-6f);
    EXPECT_NEAR(line.Travel(4, -9), 0, 1e-6f);
}

TEST(SplineCurve, AClosedLoopFollowsItsCircleAndWrapsRoundTheJoin) {
    const Spline loop = Circle();
    const float circumference = 2 * Mathf::PI * 10;
    EXPECT_TRUE(loop.closed());
    EXPECT_EQ(loop.segmentCount(), 12);
    EXPECT_NEAR(loop.length(), circumference, circumference * 0.002f);
    for (int i = 0; i <= 48; ++i) {
        const Vector3 p = loop.EvaluateAtDistance(loop.length() * static_cast<float>(i) / 48);
        EXPECT_NEAR(p.magnitude(), 10, 0.02f) << i;
        EXPECT_NEAR(p.y, 0, 1e-5f);
    }
    // A quarter of the way round is a quarter of the circle; travel wraps both ways.
    ExpectNear(loop.EvaluateAtDistance(loop.length() / 4), {0, 0, 10}, 0.02f);
    EXPECT_NEAR(loop.Travel(loop.length() - 1, 3), 2, 1e-3f);
    EXPECT_NEAR(loop.Travel(1, -3), loop.length() - 2, 1e-3f);
    ExpectNear(loop.EvaluateAtDistance(-loop.length() / 4), {0, 0, -10}, 0.02f);
    // The tangent at the start runs counter-clockwise seen from above (+z at (10, 0, 0)).
    ExpectNear(loop.TangentAtDistance(0), {0, 0, 1}, 1e-3f);
    // A point far out at 135 degrees projects to three eighths of the way round.
    const SplineProjection p = loop.Project(Vector3{-1, 0, 1} * 40);
    EXPECT_NEAR(p.distance, loop.length() * 3 / 8, 0.05f);
    ExpectNear(p.point, Vector3{-1, 0, 1}.normalized() * 10, 0.03f);
    // The projection lands where evaluating its distance lands.
    ExpectNear(loop.EvaluateAtDistance(p.distance), p.point, 1e-3f);
}

TEST(SplineCurve, UnevenSpacingMakesNoLoopAndEveryPointIsPassed) {
    // Two points close together between far ones: a uniform Catmull-Rom
    // curve swings out into a loop 2.2 units long between them; the
    // centripetal one stays inside their box and barely longer than the chord.
    const std::vector<Vector3> pts{{0, 0, 0}, {10, 0, 0}, {10.4f, 0, 0.4f}, {10.4f, 0, 10}};
    const Spline curve(pts);
    for (int i = 0; i <= 100; ++i) {
        const Vector3 p = curve.Evaluate((1 + static_cast<float>(i) / 100) / 3);
        EXPECT_GE(p.x, 10 - 1e-4f) << i;
        EXPECT_LE(p.x, 10.4f + 1e-4f) << i;
        EXPECT_GE(p.z, -1e-4f) << i;
        EXPECT_LE(p.z, 0.4f + 1e-4f) << i;
    }
    const float middle = curve.DistanceAtParameter(2.0f / 3) - curve.DistanceAtParameter(1.0f / 3);
    EXPECT_LT(middle, 1.1f * Vector3::Distance(pts[1], pts[2]));
    for (size_t i = 0; i < pts.size(); ++i)
        ExpectNear(curve.Evaluate(static_cast<float>(i) / 3), pts[i], 1e-5f, "through the points");
}

TEST(SplineCurve, DegenerateCurvesAnswerWithoutFailing) {
    const Spline none;
    EXPECT_EQ(none.length(), 0);
    EXPECT_EQ(none.EvaluateAtDistance(3), Vector3::zero());
    EXPECT_EQ(none.Project({1, 2, 3}).distance, 0);
    // One point (duplicates dropped): everything is that point.
    const Spline one({{1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(one.segmentCount(), 0);
    EXPECT_EQ(one.EvaluateAtDistance(5), (Vector3{1, 2, 3}));
    EXPECT_EQ(one.Project({9, 9, 9}).point, (Vector3{1, 2, 3}));
    // Closed with two points is an open segment.
    const Spline two({{0, 0, 0}, {4, 0, 0}}, true);
    EXPECT_FALSE(two.closed());
    EXPECT_NEAR(two.length(), 4, 1e-4f);
}

class SplineFollow : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        GameObject* go = Scene::Current().CreateGameObject("Runner");
        follower = go->AddComponent<SplineFollower>();
        follower->onReachedEnd = [this](SplineFollower::End e) { ends.push_back(e); };
    }
    void TearDown() override { Engine::Get().Reset(); }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(dt);
    }
    Vector3 position() const { return follower->gameObject()->transform().position(); }
    Vector3 forward() const { return follower->gameObject()->transform().forward(); }

    SplineFollower* follower = nullptr;
    std::vector<SplineFollower::End> ends;
};

TEST_F(SplineFollow, NegativeSpeedRunsBackwardFacingBackAndStopsAtTheStartOnce) {
    follower->SetSpline(std::make_shared<Spline>(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}),
                        15);
    follower->speed = -4;  // units per second
    ExpectNear(position(), {15, 0, 0}, 1e-3f);
    Frames(10);  // 1 s: 4 units back
    ExpectNear(position(), {11, 0, 0}, 2e-3f);
    EXPECT_NEAR(follower->percent(), 0.55f, 1e-4f);
    ExpectNear(forward(), {-1, 0, 0}, 1e-3f);
    EXPECT_EQ(follower->reachedEnd(), SplineFollower::End::None);
    Frames(40);  // far past the start: clamped there, reported once
    ExpectNear(position(), {0, 0, 0}, 1e-4f);
    EXPECT_EQ(ends, (std::vector{SplineFollower::End::Start}));
    EXPECT_EQ(follower->reachedEnd(), SplineFollower::End::Start);
    // Turned round, it leaves the start, faces forward, and reports the finish.
    follower->speed = 10;
    Frames(1);
    EXPECT_EQ(follower->reachedEnd(), SplineFollower::End::None);
    ExpectNear(forward(), {1, 0, 0}, 1e-3f);
    Frames(30);
    EXPECT_EQ(ends, (std::vector{SplineFollower::End::Start, SplineFollower::End::Finish}));
    ExpectNear(position(), {20, 0, 0}, 1e-4f);
}

TEST_F(SplineFollow, ALoopingFollowerGoesRoundAClosedCurveBackwardAndReportsEachPass) {
    const auto loop = std::make_shared<Spline>(Circle());
    const float length = loop->length();
    follower->endMode = SplineFollower::EndMode::Loop;
    follower->SetSpline(loop, length / 4);  // at (0, 0, 10)
    follower->speed = -length / 2;          // half the way round per second, clockwise
    Frames(10);
    ExpectNear(position(), {0, 0, -10}, 0.03f);
    EXPECT_EQ(ends, (std::vector{SplineFollower::End::Start}));  // passed the join once
    Frames(20);                                                  // once more round
    EXPECT_EQ(ends.size(), 2u);
    ExpectNear(position(), {0, 0, -10}, 0.05f);
    // Clockwise at (0, 0, -10) is towards -x.
    ExpectNear(forward(), {-1, 0, 0}, 0.02f);
}

TEST_F(SplineFollow, APathGivesItsCurveInWorldSpaceAndAnewOnceMoved) {
    GameObject* go = Scene::Current().CreateGameObject("Path");
    go->transform().SetPosition({0, 0, 5});
    auto* path = go->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {10, 0, 0}});
    const std::shared_ptr<const Spline> first = path->spline();
    EXPECT_EQ(first, path->spline());  // kept while nothing changes
    ExpectNear(first->EvaluateAtDistance(4), {4, 0, 5}, 1e-4f);
    go->transform().SetPosition({0, 0, -5});
    ExpectNear(path->spline()->EvaluateAtDistance(4), {4, 0, -5}, 1e-4f);
    ExpectNear(first->EvaluateAtDistance(4), {4, 0, 5}, 1e-4f);  // a follower's copy stays as it was
}

}  // namespace
