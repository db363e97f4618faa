// The shared geometry of the views: ground distance, screen and interface
// positions, the visibility test, random placement, flight paths, the
// squash-and-stretch effect and the child search; then the four small
// motion components, their template fields and what they do per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/resources/Template.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/UIRootTwoD.h"
#include "game/view/FlickerProxy.h"
#include "game/view/FloatProxy.h"
#include "game/view/RotateProxy.h"
#include "game/view/ScaleProxy.h"
#include "game/view/TransformHelper.h"
#include "game/view/ViewComponents.h"
#include "support/TestEnv.h"

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

namespace {

// Checks the geometry helpers and the motion components against numbers worked out by hand or
// against the engine's own camera and transforms. Each test builds its own objects in the current
// scene, and time passes only when a test calls Frames, so tweens and components can be read at an
// exact moment. Screen size is static state shared by the tests, so the tear-down puts it back.
class TransformHelperTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Comes after the base set-up, so that the templates parsed below can name the view
        // components by their type strings.
        ViewComponents::Register();
    }
    void TearDown() override {
        // The canvas test changes the screen size; without this reset the last size would carry
        // over into the next test.
        engine::Screen::Reset();
        FreshProcess::TearDown();
    }
    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Tick(dt);
    }
    // A camera at the origin looking along +z.
    static engine::Camera* MakeCamera() {
        return Scene::Current().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    }
};

// Compares each component on its own, so tol bounds the error per axis and not the distance
// between the points. Values that should come through untouched are compared with EXPECT_EQ
// instead.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TransformHelperTest, DistanceIsMeasuredOverTheGround) {
    // The x and z differences of 3 and 4 give 5; the 100 of height does not count. In the next
    // line only y differs, so the distance is 0.
    EXPECT_FLOAT_EQ(TransformHelper::Distance({0, 0, 0}, {3, 100, 4}), 5);
    EXPECT_FLOAT_EQ(TransformHelper::Distance({-1, 7, 2}, {-1, -7, 2}), 0);
}

// The normal canvas is centred on the screen: its world positions are pixels, so
// a screen point comes back as itself, whatever the screen's size and the canvas's scale.
TEST_F(TransformHelperTest, ScreenPointsMapOntoTheNormalCanvasAndBack) {
    ASSERT_NE(UIRootTwoD::Ensure(), nullptr);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{720, 1280}, Case{1080, 1920}, Case{1280, 720}}) {
        engine::Screen::SetSize(c.w, c.h);
        // Read again for each case, after SetSize, because the expected corners are half of the
        // canvas size that belongs to this screen.
        const engine::Vector2 size = UIRootTwoD::Instance()->normalCanvas->size();
        // Canvas positions are measured from the centre: on a 720 x 1280 screen the pixel (360,
        // 640) is the canvas origin, and pixel (0, 0) is minus half the canvas size on both axes.
        ExpectNear(TransformHelper::ScreenToCanvas(Vector3{c.w / 2.0f, c.h / 2.0f, 0}), Vector3::zero());
        ExpectNear(TransformHelper::ScreenToCanvas(engine::Vector2{0, 0}), {-size.x / 2, -size.y / 2, 0});
        ExpectNear(TransformHelper::ScreenToCanvas(Vector3{float(c.w), float(c.h), 0}),
                   {size.x / 2, size.y / 2, 0}, 1e-3f);
        ExpectNear(TransformHelper::ScreenToCanvasWorldPos({100, 250, 0}), {100, 250, 0}, 1e-3f);
    }
}

TEST_F(TransformHelperTest, WorldPointsLandOnTheCanvasWhereTheCameraShowsThem) {
    ASSERT_NE(UIRootTwoD::Ensure(), nullptr);
    engine::Camera* cam = MakeCamera();
    cam->transform().SetPosition({0, 30, -40});
    cam->transform().SetLocalEulerAngles({35, 0, 0});
    // Seen from the camera the point is 45 ahead and 30 below, about 33.7 degrees down, which is
    // close to the 35 degrees of pitch; x = 6 keeps it off the middle line.
    const Vector3 world{6, 0, 5};
    // The camera's own projection supplies the expected value. Its z is dropped below, since
    // canvas positions lie at z = 0.
    const Vector3 screen = cam->WorldToScreenPoint(world);
    ExpectNear(TransformHelper::WorldToCanvasWorldPos(world), {screen.x, screen.y, 0}, 1e-2f);
    ExpectNear(TransformHelper::WorldToCanvas(world),
               TransformHelper::ScreenToCanvas(Vector3{screen.x, screen.y, 0}), 1e-3f);
}

TEST_F(TransformHelperTest, APointIsInViewOnlyOnTheScreenAndInFrontOfThePerspectiveCamera) {
    // Has to run before MakeCamera: with no camera in the scene the answer is false, even for a
    // point that is in view once there is one.
    EXPECT_FALSE(TransformHelper::IsInView({0, 0, 10}, false)) << "no camera";
    MakeCamera();
    struct Case {
        Vector3 point;
        bool orthographic, expected;
    };
    const Case cases[] = {
        {{0, 0, 10}, false, true},
        {{100, 0, 10}, false, false},  // off to the side
        // Straight behind: its viewport point is the middle of the screen.
        {{0, 0, -10}, false, false},
        {{0, 0, -10}, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformHelper::IsInView(c.point, c.orthographic), c.expected)
            << c.point.x << "," << c.point.z << " orthographic " << c.orthographic;
    // Shows that the point behind was refused for its depth: its viewport x and y both lie within
    // 0 to 1, so a test of those two alone would accept it.
    const Vector3 behind = engine::Camera::Main()->WorldToViewportPoint({0, 0, -10});
    EXPECT_TRUE(behind.x >= 0 && behind.x <= 1 && behind.y >= 0 && behind.y <= 1);
}

TEST_F(TransformHelperTest, RandomAnglesAndAreaPointsComeFromTheSeededGenerator) {
    engine::Random::Seed(3);
    // The first draw after seeding, so seeding with 3 again further down must reproduce it
    // exactly. The flat angle is drawn after it and keeps y at 0 while x and z stay random.
    const Vector3 a = TransformHelper::GetRandomAngle(true);
    const Vector3 flat = TransformHelper::GetRandomAngle(false);
    EXPECT_EQ(flat.y, 0);
    for (float v : {a.x, a.y, a.z, flat.x, flat.z}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 360);
    }
    engine::Random::Seed(3);
    EXPECT_EQ(TransformHelper::GetRandomAngle(true), a);

    // A 20 x 6 sea area at (10, 2, -4), turned a quarter: 6 wide in x and 20 deep in z.
    GameObject* go = Scene::Current().CreateGameObject("SalvageRange");
    go->transform().SetPosition({10, 2, -4});
    go->transform().SetLocalEulerAngles({0, 90, 0});
    go->transform().SetLocalScale({20, 1, 6});
    auto* area = go->AddComponent<engine::MeshRenderer>();
    area->mesh = "Plane";
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 300; ++i) {
        // The second argument is a margin kept from each edge. Across x the half width 3 less 1
        // leaves 10 ± 2, and along z the half depth 10 less 1 leaves -4 ± 9. If the turn were
        // ignored, x would run from 1 to 19 and fail the bounds below.
        const Vector3 p = TransformHelper::GetAreaRandomPos(area, 1);
        EXPECT_FLOAT_EQ(p.y, 2);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // x in (10 - 3 + 1, 10 + 3 - 1), z in (-4 - 10 + 1, -4 + 10 - 1), and spread over them.
    EXPECT_GE(minX, 8 - 1e-4f);
    EXPECT_LE(maxX, 12 + 1e-4f);
    EXPECT_GE(minZ, -13 - 1e-4f);
    EXPECT_LE(maxZ, 5 + 1e-4f);
    // The bounds alone would also hold for points bunched in the middle, so these two ask for
    // draws near an edge. The generator was seeded above, so the 300 points are the same on each
    // run.
    EXPECT_LT(minX, 8.5f);
    EXPECT_GT(maxZ, 4.5f);
}

TEST_F(TransformHelperTest, FlightPathsRiseOverTheirMiddleAndBezierPointsBlendTheirControls) {
    struct Case {
        Vector3 start, end;
        float height;
        bool startBase;
        Vector3 middle;
    };
    // The middle point takes x and z halfway between the ends, but its y is the height added to
    // one end: from the start 0 + 4 = 4, from the end 2 + 4 = 6. In the last case the height is 0
    // and y stays at the start's 1, not at the average 2.
    const Case cases[] = {
        {{0, 0, 0}, {10, 2, 0}, 4, true, {5, 4, 0}},
        {{0, 0, 0}, {10, 2, 0}, 4, false, {5, 6, 0}},
        {{-4, 1, 8}, {4, 3, -8}, 0, true, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector3> path =
            TransformHelper::GetBezierPath(c.start, c.end, c.height, c.startBase);
        // An assertion that stops the test, because the lines below index all three points.
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[0], c.start);
        ExpectNear(path[1], c.middle);
        EXPECT_EQ(path[2], c.end);
    }
    const Vector3 p0{0, 0, 0}, p1{0, 4, 0}, p2{8, 4, 0}, p3{8, 0, 0};
    // At t = 0 and t = 1 a single control has weight 1 and the others 0, so the ends come back
    // exactly.
    EXPECT_EQ(TransformHelper::BezierPoint(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(TransformHelper::BezierPoint(1, p0, p1, p2, p3), p3);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
    ExpectNear(TransformHelper::BezierPoint(0.5f, p0, p1, p2, p3), {4, 3, 0});
    EXPECT_EQ(TransformHelper::TransToTargetY({1, 2, 3}, 9), (Vector3{1, 9, 3}));
}

TEST_F(TransformHelperTest, PuddingSquashesStretchesAndSettlesOnItsScaleAfterThreeStages) {
    GameObject* go = Scene::Current().CreateGameObject("Panel");
    const Vector3 origin{1, 1, 1};
    // The 0.3 is the strength of the squash and 0.15 the seconds per stage. The stages aim at
    // (0.7, 1.3, 0.7), then at the opposite stretch with half the strength, (1.15, 0.85, 1.15),
    // then at the origin scale. At 0.05 s a frame each stage takes three frames.
    engine::Tween tw = TransformHelper::PuddingEffect(&go->transform(), origin, Vector3::zero(), 0.3f, 0.15f,
                                                      engine::Ease::OutQuad);
    EXPECT_EQ(go->transform().localScale(), Vector3::zero()) << "starts at once from startScale";
    Frames(1, 0.05f);
    // A third into the first stage, eased: 1 - (2/3)^2 of the way to (0.7, 1.3, 0.7).
    const float eased = 1 - (2.0f / 3) * (2.0f / 3);
    ExpectNear(go->transform().localScale(), Vector3{0.7f, 1.3f, 0.7f} * eased, 1e-3f);
    Frames(2, 0.05f);
    ExpectNear(go->transform().localScale(), {0.7f, 1.3f, 0.7f}, 1e-3f);
    Frames(3, 0.05f);
    ExpectNear(go->transform().localScale(), {1.15f, 0.85f, 1.15f}, 1e-3f);
    Frames(3, 0.05f);  // 0.45 s in all
    ExpectNear(go->transform().localScale(), origin, 1e-4f);
    // Nine float steps of 0.05 may add up to slightly less than 0.45, so one more frame makes sure
    // the tween has ended. Only then is the scale compared exactly.
    Frames(1, 0.05f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(go->transform().localScale(), origin);

    // One tween on the object: it goes with the object.
    GameObject* other = Scene::Current().CreateGameObject("Other");
    TransformHelper::PuddingEffect(&other->transform(), origin, Vector3::zero(), 0.3f, 0.15f);
    EXPECT_TRUE(engine::Tweens::IsTweening(other));
    // A null target gives back an inactive tween, so a caller can ask about it as about any other.
    EXPECT_FALSE(TransformHelper::PuddingEffect(nullptr, origin, origin, 0.3f, 0.15f).IsActive());
}

TEST_F(TransformHelperTest, AChildIsFoundByItsPathFirstThenDepthFirstByName) {
    auto tpl = engine::Template::Parse("Crane", R"({"children": [
        {"name": "Arm", "children": [{"name": "Get", "children": [{"name": "Hook"}]}]},
        {"name": "Hook"},
        {"name": "Cab", "children": [{"name": "Lamp"}]}]})",
                                       "Crane.json");
    ASSERT_NE(tpl, nullptr);
    engine::Transform* root = &tpl->Instantiate()->transform();
    // "Hook" is a direct child: the path wins over the deeper one met first depth first.
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root, "Hook"), root->GetChild(1));
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root, "Arm/Get"), root->Find("Arm/Get"));
    // "Lamp" is no direct child, so the path lookup misses and the search by name has to go down
    // into Cab.
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root, "Lamp"), root->Find("Cab/Lamp"));
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root, "Mast"), nullptr);
    EXPECT_EQ(TransformHelper::FindChildByRecursion(nullptr, "Hook"), nullptr);
}

// ------------------------------------------------------------------ motion components

TEST_F(TransformHelperTest, MotionComponentsReadTheirFieldsFromTemplates) {
    auto tpl = engine::Template::Parse("Deco", R"({"children": [
        {"name": "r", "components": [{"type": "RotateProxy", "speed": [0, 90, 0]}]},
        {"name": "s", "components": [{"type": "ScaleProxy", "Speed": 2, "MinScale": 0.5, "MaxScale": 1.5, "timer": 1}]},
        {"name": "f", "components": [{"type": "FloatProxy", "FloatMul": 0.5, "FloatSpeed": 3, "timer": 0.25}]},
        {"name": "t", "components": [{"type": "Text"}, {"type": "FlickerProxy"}]}]})",
                                       "Deco.json");
    ASSERT_NE(tpl, nullptr);
    std::vector<std::string> problems;
    GameObject* root = tpl->Instantiate(Scene::Current(), nullptr, &problems);
    // The message is evaluated only when the check fails, that is, when the list has an entry;
    // front() is therefore not called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(root->Find("r")->GetComponent<RotateProxy>()->speed, (Vector3{0, 90, 0}));
    const ScaleProxy* s = root->Find("s")->GetComponent<ScaleProxy>();
    EXPECT_EQ(s->Speed, 2);
    EXPECT_EQ(s->MinScale, 0.5f);
    EXPECT_EQ(s->MaxScale, 1.5f);
    EXPECT_EQ(s->timer, 1);
    const FloatProxy* f = root->Find("f")->GetComponent<FloatProxy>();
    EXPECT_EQ(f->FloatMul, 0.5f);
    EXPECT_EQ(f->FloatSpeed, 3);
    EXPECT_EQ(f->timer, 0.25f);
    const FlickerProxy* flicker = root->Find("t")->GetComponent<FlickerProxy>();
    // The template gives FlickerProxy no fields: it finds the Text that stands on the same object.
    EXPECT_EQ(flicker->txt, root->Find("t")->GetComponent<engine::Text>());
}

TEST_F(TransformHelperTest, MotionComponentsMoveTheirObjectsByFrameTime) {
    Scene& scene = Scene::Current();
    GameObject* spinner = scene.CreateGameObject("spinner");
    spinner->AddComponent<RotateProxy>();
    GameObject* pulse = scene.CreateGameObject("pulse");
    pulse->AddComponent<ScaleProxy>();
    GameObject* bob = scene.CreateGameObject("bob");
    // Set before the component is added, so 3 is the height it bobs around.
    bob->transform().SetLocalPosition({0, 3, 0});
    bob->AddComponent<FloatProxy>();
    GameObject* label = scene.CreateGameObject("label");
    auto* text = label->AddComponent<engine::Text>();
    text->color = {0.2f, 0.4f, 0.6f, 1};
    label->AddComponent<FlickerProxy>();

    const float dt = 1.0f / 64, t = 0.5f;  // exact in binary: no drift over the frames
    Frames(32, dt);
    // -50 degrees a second about z.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(spinner->transform().localEulerAngles().z, -25), 0, 1e-2f);
    // The sine is mapped from -1..1 to 0..1, so the scale swings between 0.9 and 1.1; at t = 0.5
    // it is about 1.048.
    const float s = 0.9f + 0.2f * (std::sin(t) + 1) / 2;
    ExpectNear(pulse->transform().localScale(), {s, s, s}, 1e-5f);
    EXPECT_NEAR(bob->transform().localPosition().y, 3 + 0.25f * std::sin(t), 1e-5f);
    // The absolute value keeps alpha within 0 to 1, here |sin 0.75|, about 0.68. Only alpha
    // blinks; the red set above is unchanged.
    EXPECT_NEAR(text->color.a, std::fabs(std::sin(1.5f * t)), 1e-5f);
    EXPECT_FLOAT_EQ(text->color.r, 0.2f);

    // Shown again, the blink starts over.
    label->SetActive(false);
    label->SetActive(true);
    Frames(1, dt);
    // One frame after the restart alpha is about 0.02. Had the timer run on from the 32 earlier
    // frames it would be about 0.70.
    EXPECT_NEAR(text->color.a, std::fabs(std::sin(1.5f * dt)), 1e-5f);
}

}  // namespace
