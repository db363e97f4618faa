// Math types behind the scene: Euler conventions, quaternion operations and
// the matrices the renderer uses.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {

// Compares each component on its own against an absolute tolerance. A failure is reported at the
// lines in here, not at the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(SceneMathTest, EulerAxesFollowTheContentConvention) {
    ExpectNear(Quaternion::FromEuler({0, 90, 0}) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::FromEuler({90, 0, 0}) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::FromEuler({0, 0, 90}) * Vector3::right(), Vector3::up());
    // Z is applied first, then X, then Y.
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                                Quaternion::AngleAxis(20, Vector3::right()) *
                                Quaternion::AngleAxis(10, Vector3::forward());
    // The rightmost factor acts on a vector first, and the arguments are in x, y, z order: 20
    // about X, 30 about Y, 10 about Z.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::FromEuler({20, 30, 10}), composed));
}

TEST(SceneMathTest, EulerRoundTripsIntoTheZeroTo360Range) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back wrapped, so -10 returns as 350 and 370 as 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},  {{45, 180, 0}, {45, 180, 0}}, {{89, 10, 5}, {89, 10, 5}},
        {{90, 30, 0}, {90, 30, 0}},  // looking straight down: all the turn lands on y
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::FromEuler(c.in).ToEuler();
        // The tolerance is in degrees and has no wraparound: a zero angle that returned as 359.99
        // would fail here although the rotation is almost the same.
        ExpectNear(e, c.out, 2e-2f);
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::FromEuler(e), Quaternion::FromEuler(c.in), 1e-5f));
    }
}

TEST(SceneMathTest, SlerpTakesTheShorterArcAndClampsT) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::FromEuler({0, 90, 0});
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // A t of 2 is clamped to 1, so the result stops at b.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 2.0f), b));
    // -b is the same rotation; the path must still be 90 degrees, not 270.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
    // The third argument is the largest step in degrees: 30 of the 90 between a and b.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
}

TEST(SceneMathTest, LookAndFromToRotationsPointForwardWhereAsked) {
    // Straight up and straight down are parallel to the usual up direction, where a cross product
    // with it vanishes. {1, 1, 1} is not unit length, hence the normalized() in the expectations.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (Vector3 d : dirs) {
        ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
        ExpectNear(Quaternion::FromToRotation(Vector3::forward(), d) * Vector3::forward(), d.normalized());
    }
    // Opposite vectors have a zero cross product and no unique turning axis, so just the end point
    // is checked.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
}

TEST(SceneMathTest, MatrixTrsInverseAndPointTransforms) {
    const Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::FromEuler({10, 20, 30}), {2, 3, 4});
    bool ok = false;
    const Matrix4 inv = m.Inverse(&ok);
    // The checks below use inv, so the test stops here if the inversion failed.
    ASSERT_TRUE(ok);
    const Matrix4 id = m * inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    ExpectNear(inv.MultiplyPoint(m.MultiplyPoint({5, -1, 2})), {5, -1, 2});
    // The zero vector stays zero although m translates by (1, 2, 3): vectors ignore the
    // translation.
    ExpectNear(m.MultiplyVector({0, 0, 0}), {0, 0, 0});
    ExpectNear(Matrix4::Translate({1, 2, 3}).MultiplyPoint({1, 1, 1}), {2, 3, 4});

    Matrix4 singular = Matrix4::Scale({1, 0, 1});
    // A zero y scale makes the determinant 0. ok is still true from the inversion above, so this
    // call itself has to write false.
    singular.Inverse(&ok);
    EXPECT_FALSE(ok);
}

TEST(SceneMathTest, ProjectionsMapNearAndFarToTheClipRange) {
    const Matrix4 p = Matrix4::Perspective(60, 720.0f / 1280.0f, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-3f);
    // A point on the top edge of the view cone lands on y = 1.
    const float t = std::tan(30 * Mathf::Deg2Rad);
    // Half of the 60 degree vertical angle is 30, so at depth 10 the top edge is at y = 10 *
    // tan(30), about 5.77, which the perspective divide brings to 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 10 * t, 10}).y, 1.0f, 1e-4f);

    const Matrix4 o = Matrix4::Ortho(0, 720, 0, 1280, -1, 1);
    ExpectNear(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({720, 1280, 1}), {1, 1, 1});
}

TEST(SceneMathTest, LookAtViewPutsTheEyeAtTheOriginFacingPlusZ) {
    const Vector3 eye{0, 10, -10}, target{0, 0, 0};
    const Matrix4 v = Matrix4::LookAt(eye, target);
    ExpectNear(v.MultiplyPoint(eye), {0, 0, 0});
    const Vector3 t = v.MultiplyPoint(target);
    // The target lies straight ahead at sqrt(200), about 14.14, on the view's positive z axis.
    ExpectNear(t, {0, 0, Vector3::Distance(eye, target)});
}

TEST(SceneMathTest, ScalarHelpers) {
    // The difference is signed and takes the short way across 0: 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    // An empty range yields 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step from 9 would reach 12, so it stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Color::FromBytes(255, 0, 51), (Color{1, 0, 0.2f, 1}));
}
