// The tween library: eases, targets, timing options, killing, and tweens
// dying with their objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/Spline.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Plays tweens on a freshly reset engine by ticking frames of 0.1 s, then compares object state,
// callback counts and handles with values worked out by hand. Each test starts with one object,
// go, in the current scene; tweens are made through the static Tweens calls, advance inside
// Engine::Tick and are watched through the returned Tween handle. The engine is shared by all
// tests, so the fixture resets it before and after each one. Durations are whole multiples of the
// frame step, which lets a test name the frame on which a tween ends.
class TweenLib : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        // Cleared after the reset, so that nothing logged while resetting can satisfy a later
        // Log::Contains check.
        Log::Clear();
        go = Scene::Current().CreateGameObject("Box");
    }
    // A test may end with tweens still running, as the endless one in the yoyo test does; the
    // reset drops them before the next test.
    void TearDown() override { Engine::Get().Reset(); }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(dt);
    }
    GameObject* go = nullptr;
};

// The tolerance is absolute and applies to each axis separately, so a failure shows which axis is
// off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweenLib, EasesStartAtZeroEndAtOneAndHaveTheirShapes) {
    // The middle value tells the curves apart: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and the two
    // Back eases mirror each other, 1.0876975 being 1 + 0.0876975.
    struct Case {
        Ease ease;
        float half;  // value at t = 0.5
    } cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InSine, 1 - std::cos(Mathf::PI / 4)},
        {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
        {Ease::OutBack, 1.0876975f},  // overshoots
        {Ease::InBack, -0.0876975f},  // dips below the start
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1), 1) << static_cast<int>(c.ease);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    }
    // At t = 0.5 InOutQuad and Linear both give 0.5, so a second point is needed: 2 * 0.25 * 0.25
    // = 0.125, where Linear would give 0.25.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
}

TEST_F(TweenLib, MoveLastsItsDurationFromCreationAndEndsExactly) {
    go->transform().SetPosition({1, 2, 3});
    int completed = 0, updates = 0;
    Tweens::Move(go, {0.7f, -0.3f, 0.1f}, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completed; });
    // Four frames are 0.4 s of 0.5 s, a progress of 0.8, so x stands at 1 + 0.8 * (0.7 - 1) =
    // 0.76.
    Frames(4);
    EXPECT_EQ(completed, 0);
    ExpectNear(go->transform().position(), Vector3::Lerp({1, 2, 3}, {0.7f, -0.3f, 0.1f}, 0.8f));
    Frames(1);
    EXPECT_EQ(completed, 1);
    // OnUpdate runs on the finishing frame too: four updates on the way and one at the end.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(go->transform().position(), (Vector3{0.7f, -0.3f, 0.1f}));
    // Further frames must not complete the tween a second time, and it must have left the active
    // list.
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenLib, TweenMadeDuringAFrameStartsCountingNextFrame) {
    // As a window opened from a button's Update does.
    Frames(1);
    // Made between two ticks, the tween gets its first 0.1 s from the next tick; the frame already
    // played does not count towards its 0.2 s.
    Tween t = Tweens::Scale(go, 2.0f, 0.2f);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_NEAR(t.elapsed(), 0.1f, 1e-6f);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLib, DelayWaitsAndStartValuesAreReadWhenItStarts) {
    go->transform().SetLocalPosition({0, 0, 0});
    // The delay uses up the first two frames, and the move itself takes the third and fourth.
    Tweens::LocalMoveX(go, 10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
    Frames(1);
    go->transform().SetLocalPosition({4, 5, 0});  // moved before the tween starts
    Frames(1);
    ExpectNear(go->transform().localPosition(), {4, 5, 0});
    // Half way from the x of 4 found at the start: 4 + (10 - 4) / 2 = 7. A start value read at
    // creation would give 5 instead. The y of 5 stays, because LocalMoveX drives x alone.
    Frames(1);
    ExpectNear(go->transform().localPosition(), {7, 5, 0});
    Frames(1);
    ExpectNear(go->transform().localPosition(), {10, 5, 0});
}

TEST_F(TweenLib, UnscaledTweensPlayWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    GameObject* other = Scene::Current().CreateGameObject("Other");
    // SetUpdate(true) puts this tween on unscaled time, so it finishes in three frames although
    // the time scale is 0; the one on the other object stays at its start and remains active.
    Tweens::Scale(go, 0.0f, 0.3f).SetUpdate(true).SetEase(Ease::InBack);
    Tweens::Scale(other, 0.0f, 0.3f);
    Frames(3);
    ExpectNear(go->transform().localScale(), Vector3::zero());
    ExpectNear(other->transform().localScale(), Vector3::one());
    EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TweenLib, KillByTargetStopsOnlyThatObjectsTweens) {
    GameObject* other = Scene::Current().CreateGameObject("Other");
    int completed = 0;
    auto done = [&] { ++completed; };
    Tweens::LocalMove(go, {5, 0, 0}, 1).OnComplete(done);
    Tweens::Rotate(go, {0, 90, 0}, 1).OnComplete(done);
    Tween kept = Tweens::Scale(other, 3.0f, 1).OnComplete(done);
    Frames(2);
    // Kill returns how many tweens it stopped. Without the second argument they stop where they
    // are and OnComplete is not called.
    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(completed, 0);
    // Killing with completion jumps to the end.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_EQ(completed, 1);
    ExpectNear(other->transform().localScale(), {3, 3, 3});
    EXPECT_EQ(Tweens::Kill(other), 0);
}

TEST_F(TweenLib, TweenDiesWithItsTargetWithoutCompleting) {
    auto* canvas = Scene::Current().CreateGameObject("Canvas")->AddComponent<Canvas>();
    GameObject* icon = Scene::Current().CreateGameObject("icon", &canvas->gameObject()->transform());
    Image* img = icon->AddComponent<Image>();
    int completed = 0;
    Tween move = Tweens::Move(icon, {100, 100, 0}, 1).OnComplete([&] { ++completed; });
    Tween fade = Tweens::Fade(img, 0, 1).OnComplete([&] { ++completed; });
    // The three tweens are tied to the icon in different ways: by the object itself, by one of its
    // components, and by SetTarget for a plain value that has no object of its own.
    Tween value = Tweens::Value(0.0f, 1.0f, 1, [](float) {}).SetTarget(icon).OnComplete([&] { ++completed; });
    Frames(1);
    GameObject::Destroy(icon);
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(value.IsActive());
    move.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completed, 0);
    // Twenty frames are 2 s, twice the duration, so a tween that had survived would have completed
    // by now.
    Frames(20);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenLib, TweenOfARemovedComponentStops) {
    auto* group = go->AddComponent<CanvasGroup>();
    Tween fade = Tweens::Fade(group, 0, 1);
    Frames(1);
    // The object lives on and loses just the component. Only 0.3 s of the 1 s have passed at the
    // check, so the tween cannot have ended by finishing.
    go->RemoveComponent(group);
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenLib, FadeAndAnchoredPositionReachTheirEnds) {
    auto* canvas = Scene::Current().CreateGameObject("Canvas")->AddComponent<Canvas>();
    GameObject* panel = Scene::Current().CreateGameObject("panel", &canvas->gameObject()->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Tweens::Fade(group, 1, 0.3f).SetEase(Ease::OutBack);  // overshoot is clamped to 1
    Tweens::AnchorPos(rt, {375, -20}, 0.3f);
    // At two thirds of the way OutBack gives about 1.089, so the unclamped alpha would be above 1
    // on this frame.
    Frames(2);
    EXPECT_LE(group->alpha, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{375, -20}));
}

TEST_F(TweenLib, ValuesOfEveryKindAndGetterSetterTargets) {
    double money = 0;
    Vector3 v;
    float fov = 60;
    // 1e15 needs more digits than a float holds, so the exact comparison below passes only if the
    // value stays a double all the way to the setter.
    Tweens::Value(0.0, 1e15, 0.4f, [&](double d) { money = d; });
    Tweens::Value(Vector3{0, 0, 0}, Vector3{1, 2, 3}, 0.4f, [&](Vector3 x) { v = x; });
    // To reads its start through the getter, 60 here, which makes the half way value 55.
    Tweens::To([&] { return fov; }, [&](float f) { fov = f; }, 50, 0.4f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(fov, 55, 1e-4f);
    Frames(2);
    EXPECT_EQ(money, 1e15);
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
    EXPECT_EQ(fov, 50);
}

TEST_F(TweenLib, RotationModes) {
    // The spin wheel: three extra turns about the local z axis.
    Tweens::LocalRotate(go, {0, 0, 1080 + 90}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 225, 1e-2f);  // (1170 / 2) mod 360
    // The full turn is 1170 degrees; taking off three whole turns of 360 leaves 90.
    Frames(5);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 1e-2f);

    // Fast takes the short way: 350 -> 10 passes through 0, not 180.
    GameObject* box = Scene::Current().CreateGameObject("Container");
    box->transform().SetEulerAngles({0, 350, 0});
    Tweens::Rotate(box, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(box->transform().eulerAngles().y, 0, 1e-2f);
}

TEST_F(TweenLib, YoyoLoopsGoBackAndForthAndEndWhereTheLastLoopEnds) {
    int completed = 0;
    Tweens::LocalMoveX(go, 10, 0.2f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Frames(3);  // forward (0.2), then half way back
    EXPECT_NEAR(go->transform().localPosition().x, 5, 1e-4f);
    // Six frames are three loops of 0.2 s: forward, back, forward. An odd number of yoyo loops
    // ends at the target, an even number would end at the start.
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10);
    // A loop count of -1 repeats without end: after fifty frames, fifty times its duration, the
    // tween is still active.
    Tween forever = Tweens::Scale(go, 2.0f, 0.1f).SetLoops(-1);
    Frames(50);
    EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenLib, PathFollowsACurveThroughItsPointsFromWhereTheObjectIs) {
    const std::vector<Vector3> points{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
    Spline curve(points, false, 10);
    ExpectNear(curve.EvaluateAtDistance(0), {0, 0, 0});
    ExpectNear(curve.EvaluateAtDistance(curve.length()), {10, 0, 0});
    ExpectNear(curve.EvaluateAtDistance(curve.length() / 2), {5, 5, 0},
               0.05f);                                // symmetric curve: half the length is the top
    // Each straight segment from (0, 0) to (5, 5) and on to (10, 0) is the square root of 50 long,
    // about 7.07.
    EXPECT_GT(curve.length(), 2 * std::sqrt(50.0f));  // longer than the straight segments

    go->transform().SetPosition({-5, 0, 0});
    bool reachedTop = false;
    Tweens::Path(go, points, 1).SetEase(Ease::Linear).OnUpdate([&] {
        // The path is sampled on ten frames and none need fall right on the top at y = 5, so the
        // limit lies a little lower.
        reachedTop = reachedTop || go->transform().position().y > 4.5f;
    });
    Frames(10);
    EXPECT_TRUE(reachedTop);
    EXPECT_EQ(go->transform().position(), (Vector3{10, 0, 0}));
}

TEST_F(TweenLib, NullTargetsWarnAndGiveEmptyHandles) {
    Tween t = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(t.IsActive());
    // Every call on an empty handle must be harmless and chainable, and Kill(true) has nothing to
    // complete, so the callback must not run.
    t.SetEase(Ease::Linear).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Tween Move: no target"));
}

TEST_F(TweenLib, EngineResetDropsTheTweensOfThePreviousRun) {
    int completed = 0;
    Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] { ++completed; });
    Engine::Get().Reset();
    Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {});
    EXPECT_EQ(Tweens::activeCount(), 1);
    // 0.3 s is enough for both tweens to finish, so a count of 0 shows that the first was dropped
    // by the reset without completing.
    Frames(3);
    EXPECT_EQ(completed, 0);
}

}  // namespace
