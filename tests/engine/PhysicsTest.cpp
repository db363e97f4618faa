// Rays against box and sphere colliders, the nearest hit and layer masks,
// the ray through a screen point, and taps on the world through the event
// system: down, up and click, the 15-pixel rule, and the interface in the way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Scene, event system and engine are reached through global accessors, so each test starts on a
// freshly reset engine and leaves a reset one behind. The static helpers put objects into the
// current scene; tests keep the returned pointers only as handles and never delete them.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        // Set after the reset, so tests start with all layers taking taps whatever mask the reset
        // leaves. WorldTaps needs this: its crate sits on layer 4, and one of its tests narrows
        // the mask.
        EventSystem::Current().worldEventMask = Physics::kAllLayers;
        Log::Clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
    // Euler angles are in degrees: the "turned" box case passes 45 and expects a normal at 45
    // degrees. The pointer must not be used after the next Engine reset, which empties the scene.
    static GameObject* Object(const char* name, Vector3 position, Vector3 euler = {},
                              Vector3 scale = Vector3::one(), int layer = 0) {
        GameObject* go = Scene::Current().CreateGameObject(name);
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalRotation(Quaternion::FromEuler(euler));
        go->transform().SetLocalScale(scale);
        go->layer = layer;
        return go;
    }
    // The size is the full edge length in the object's own space, before its scale. A size of 2 at
    // z 10 puts the front face at z 9; a size of 1 under a scale of 4 reaches 2 to each side.
    static BoxCollider* Box(GameObject* go, Vector3 size = Vector3::one(), Vector3 center = {}) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->center = center;
        return c;
    }
    // The radius is also taken before the object's scale, so a radius of 1 on an object scaled by
    // 2 acts as 2 in the world.
    static SphereCollider* Sphere(GameObject* go, float radius = 0.5f, Vector3 center = {}) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->center = center;
        return c;
    }
};

// Compares by the length of the difference, with an absolute tolerance, so it suits unit normals
// and points a few units from the origin better than very large coordinates.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return (a - b).magnitude() <= eps;
}

// ----------------------------------------------------------- shapes and rays

struct ShapeCase {
    const char* name;
    Vector3 position, euler, scale;
    Vector3 size;    // box size, or x = sphere radius
    Vector3 center;  // collider centre, own space
    Ray ray;
    float maxDistance;
    bool hits;
    // Distance and normal are read only when hits is true; the missing cases fill them with 0 and
    // {} just to complete the row.
    float distance;  // when it hits
    Vector3 normal;
};

// Each row places one box and casts one ray. The expected distance is to the face where the ray
// enters, so a ray that starts inside the box, or has it behind, counts as a miss.
TEST_F(PhysicsTest, RaysMeetBoxesWhereTheyEnterThem) {
    // Each of the two non-zero parts of a unit normal turned 45 degrees, about 0.7071.
    const float r2 = std::sqrt(0.5f);
    // "turned": the corner of the 2-wide box comes forward to 10 - 1.414 = 8.586, and 0.3 to the
    // side the slanted face lies 0.3 deeper, at 8.886. "stretched": width 1 times scale 4 reaches
    // from x -2 to 2, so a ray from -10 travels 8. "centre off": 10 + 2 - 1 = 11.
    const ShapeCase cases[] = {
        {"straight on",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         true,
         9,
         {0, 0, -1}},
        {"from above",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0.5f, 8, 10}, {0, -1, 0}),
         100,
         true,
         7,
         {0, 1, 0}},
        {"passing over",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 1.01f, 0}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"parallel beside",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({3, 0, 10}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"behind the origin",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 0, 20}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"starting inside",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 0, 10}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"out of reach",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         8.9f,
         false,
         0,
         {}},
        {"just in reach",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         9.01f,
         true,
         9,
         {0, 0, -1}},
        // Turned 45 degrees: a ray a little left of the front corner meets the front-left face.
        {"turned",
         {0, 0, 10},
         {0, 45, 0},
         {1, 1, 1},
         {2, 2, 2},
         {},
         Ray({-0.3f, 0, 0}, {0, 0, 1}),
         100,
         true,
         10 - std::sqrt(2.0f) + 0.3f,
         {-r2, 0, -r2}},
        {"stretched by its object",
         {0, 0, 10},
         {},
         {4, 1, 1},
         {1, 1, 1},
         {},
         Ray({-10, 0, 10}, {1, 0, 0}),
         100,
         true,
         8,
         {-1, 0, 0}},
        {"centre off its object",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {2, 2, 2},
         {0, 0, 2},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         true,
         11,
         {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        // Without this the boxes of earlier rows would still stand in the scene and could be hit
        // in place of this row's box.
        Engine::Get().Reset();
        Box(Object(c.name, c.position, c.euler, c.scale), c.size, c.center);
        RaycastHit hit;
        // An ASSERT, because the checks below read hit, which means nothing if the outcome was
        // wrong. The case name in the message tells which row failed.
        ASSERT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Near(hit.normal, c.normal)) << c.name;
        // The rows use unit directions, so the expected distance can be handed straight to
        // GetPoint to find the entry point.
        EXPECT_TRUE(Near(hit.point, c.ray.GetPoint(c.distance))) << c.name;
    }
}

// The same table for spheres, with the radius taken from size.x. Here too a ray starting inside
// the shape is expected to miss.
TEST_F(PhysicsTest, RaysMeetSpheresWhereTheyEnterThem) {
    // "off centre": at x 0.6 a unit sphere is 0.8 deep, since 0.36 + 0.64 = 1, so the ray enters
    // at 10 - 0.8 = 9.2 with normal (0.6, 0, -0.8). "centre off": under scale 2 the local centre
    // (0, 1, 0) moves up to y 2 and the radius grows to 2, giving 10 - 2 = 8.
    const ShapeCase cases[] = {
        {"straight on",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         true,
         9,
         {0, 0, -1}},
        {"grazing past",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({1.01f, 0, 0}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"off centre",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({0.6f, 0, 0}, {0, 0, 1}),
         100,
         true,
         9.2f,
         {0.6f, 0, -0.8f}},
        {"behind the origin",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({0, 0, 12}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"starting inside",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({0, 0, 10.5f}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"out of reach",
         {0, 0, 10},
         {},
         {1, 1, 1},
         {1, 0, 0},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         8.5f,
         false,
         0,
         {}},
        // A stretched object keeps a round collider, grown by its largest scale.
        {"grown by its largest scale",
         {0, 0, 10},
         {},
         {1, 3, 1},
         {1, 0, 0},
         {},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         true,
         7,
         {0, 0, -1}},
        {"centre off its object",
         {0, 0, 10},
         {},
         {2, 2, 2},
         {1, 0, 0},
         {0, 1, 0},
         Ray({0, 2, 0}, {0, 0, 1}),
         100,
         true,
         8,
         {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        Engine::Get().Reset();
        Sphere(Object(c.name, c.position, c.euler, c.scale), c.size.x, c.center);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Near(hit.normal, c.normal)) << c.name;
    }
}

// Covers three rules together: the layer mask filters before the nearest hit is chosen, RaycastAll
// returns hits sorted by distance, and ties are settled by the order in which the objects were
// made.
TEST_F(PhysicsTest, TheNearestHitWinsOnTheLayersAsked) {
    // Along +z: a sphere at 5 on layer 0, a box at 10 on layer 3, a box at 15 on layer 8.
    auto* nearSphere = Sphere(Object("near", {0, 0, 6}, {}, Vector3::one(), 0), 1);
    auto* middle = Box(Object("middle", {0, 0, 11}, {}, Vector3::one(), 3), {2, 2, 2});
    auto* farBox = Box(Object("far", {0, 0, 16}, {}, Vector3::one(), 8), {2, 2, 2});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        uint32_t mask;
        Collider* expected;
    };
    // Bit n of the mask stands for layer n. ~1u drops only layer 0, so the sphere at 5 is passed
    // through and the box at 10 wins; 1u << 5 names a layer with nothing on it, so nothing is hit.
    const Case cases[] = {
        {Physics::kAllLayers, nearSphere}, {~1u, middle},      {1u << 8, farBox},
        {(1u << 8) | (1u << 3), middle},   {1u << 5, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(ray, hit, Physics::kInfinity, c.mask);
        // On a miss null is compared instead of hit.collider, so the check does not depend on what
        // a failed raycast leaves in hit.
        EXPECT_EQ(any ? hit.collider : nullptr, c.expected) << "mask " << c.mask;
    }
    const std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, nearSphere);
    EXPECT_EQ(all[1].collider, middle);
    EXPECT_EQ(all[2].collider, farBox);
    // Two equally near: the object made first, whatever the order the colliders joined in.
    Engine::Get().Reset();
    // The reset has emptied the scene, so nearSphere, middle and farBox must not be used from here
    // on.
    GameObject* first = Object("first", {0, 0, 10});
    GameObject* second = Object("second", {0, 0, 10});
    // The collider of the second object is added first, so the order of joining is the reverse of
    // the order of creation. An implementation that kept whichever collider joined first would
    // answer second and fail.
    Box(second, {2, 2, 2});
    Box(first, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), first);
}

// Disabling the collider and deactivating its object are tried separately, each being enough on
// its own to hide the box. The hits in between show that both can be undone.
TEST_F(PhysicsTest, OnlyActiveEnabledCollidersAreHitAndFreedOnesLeave) {
    GameObject* go = Object("box", {0, 0, 10});
    BoxCollider* box = Box(go, {2, 2, 2});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    box->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    go->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    GameObject::Destroy(go);
    // The flush carries out the pending Destroy. Afterwards go and box are dangling, and the
    // collider must have left the physics list too, or later rays would test freed memory.
    Scene::Current().FlushDestroyed();
    EXPECT_EQ(Physics::ColliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

// Checks the ray against a projection built separately: points along the ray must land on the same
// pixel they were cast through, whatever their depth.
TEST_F(PhysicsTest, TheRayThroughAScreenPointIsWhatTheCameraShowsThere) {
    GameObject* go = Object("Camera", {3, 20, -15}, {40, 10, 0});
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 42;
    const Vector2 screen{720, 1280};
    // The renderer's camera: looking along its rotation's +z.
    const Quaternion r = go->transform().rotation();
    const Matrix4 view = Matrix4::LookAt(
        go->transform().position(), go->transform().position() + r * Vector3::forward(), r * Vector3::up());
    // The field of view and the 720 by 1280 aspect repeat what the camera and screen above are
    // given; change one side alone and the comparison fails.
    const Matrix4 viewProj = Matrix4::Perspective(42, 720.0f / 1280.0f, cam->nearClip, cam->farClip) * view;
    for (const Vector2 sp : {Vector2{360, 640}, Vector2{0, 0}, Vector2{720, 1280}, Vector2{100, 1100}}) {
        // The origin's depth is checked along the camera's forward axis, not along the ray.
        // Through a corner pixel the ray therefore starts farther than nearClip from the camera
        // while still on the near plane.
        const Ray ray = Physics::ScreenPointToRay(*cam, sp, screen);
        for (float d : {0.0f, 5.0f, 60.0f}) {
            const Vector3 ndc = viewProj.MultiplyPoint(ray.GetPoint(d));
            // Maps -1..1 to pixels: 0 becomes (0 + 1) * 0.5 * 720 = 360. Neither axis is flipped,
            // so screen y grows upward from the bottom edge.
            EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, sp.x, 0.05f) << sp.x << "," << sp.y << " at " << d;
            EXPECT_NEAR((ndc.y + 1) * 0.5f * screen.y, sp.y, 0.05f) << sp.x << "," << sp.y << " at " << d;
        }
        // It starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - go->transform().position(), r * Vector3::forward()),
                    cam->nearClip, 1e-4f);
    }
    // Through the middle pixel the ray runs along the camera's forward axis, and comparing with a
    // unit vector also pins its length to 1.
    EXPECT_TRUE(Near(Physics::ScreenPointToRay(*cam, {360, 640}, screen).direction, r * Vector3::forward()));
}

// ------------------------------------------------------------- world taps

// Records the pointer events a world object hears.
class TapRecorder : public Component, public PointerHandler {
public:
    // Kept in order of arrival, so tests compare sequence as well as content. Tests that tap more
    // than once clear it in between.
    std::vector<std::string> events;
    Vector2 down, up;
    // Only these three event types are claimed; the recorder answers false for the rest, such as
    // drags.
    bool Handles(PointerEventType t) const override {
        return t == PointerEventType::PointerDown || t == PointerEventType::PointerUp ||
               t == PointerEventType::PointerClick;
    }
    void OnPointerDown(PointerEventData& d) override {
        events.push_back("down");
        down = d.position;
    }
    void OnPointerUp(PointerEventData& d) override {
        events.push_back("up");
        up = d.position;
    }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

// Puts a camera at (0, 20, -20), pitched 45 degrees down, so its axis passes through the origin
// where the crate stands. The crate's middle therefore shows at the middle of a 720 by 1280
// screen, which is what centre holds.
class WorldTaps : public PhysicsTest {
protected:
    void SetUp() override {
        // Must come first: it resets the engine, which would wipe out a camera or crate made
        // before it.
        PhysicsTest::SetUp();
        GameObject* cam = Object("Main Camera", {0, 20, -20}, {45, 0, 0});
        cam->AddComponent<Camera>();
        crate = Object("Crate", {0, 0, 0}, {}, Vector3::one(), 4);
        Box(crate, {6, 2, 6});
        recorder = crate->AddComponent<TapRecorder>();
        // The crate's middle on screen: the camera looks straight at it.
        centre = {360, 640};
    }
    // An interface panel covering the upper part of the screen.
    void PanelOver(float fromY) {
        auto* canvas = Scene::Current().CreateGameObject("Canvas")->AddComponent<Canvas>();
        GameObject* go = Scene::Current().CreateGameObject("panel", &canvas->gameObject()->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({720, 1280 - fromY});
        // The position is the panel's middle, measured from the lower left corner. With fromY 700
        // the panel is 580 high and centred at y 990, so it spans 700 to 1280.
        rt->SetAnchoredPosition({360, (1280 + fromY) / 2});
        go->AddComponent<Image>();
    }
    EventSystem& events() { return EventSystem::Current(); }
    // Both pointers belong to objects in the scene and are only good until TearDown resets the
    // engine.
    GameObject* crate = nullptr;
    TapRecorder* recorder = nullptr;
    Vector2 centre;
};

TEST_F(WorldTaps, ATapOnAColliderIsDownUpAndClick) {
    // RaycastWorld only asks what lies under the point; Tap sends the events as well and returns
    // the object that took them, or null when nothing was there.
    EXPECT_EQ(events().RaycastWorld(centre), crate);
    EXPECT_EQ(events().Tap(centre), crate);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(recorder->down, centre);
    // Off the crate: nothing.
    recorder->events.clear();
    EXPECT_EQ(events().Tap({20, 20}), nullptr);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(WorldTaps, AReleaseFifteenPixelsOrMoreFromThePressIsNoClick) {
    struct Case {
        Vector2 release;           // offset from the press
        std::vector<Vector2> via;  // moves in between
        bool click;
    };
    // The limit itself is already too far: 14.9 is a click, 15 is not. Distance is measured in a
    // straight line, so (11, 11) fails although neither axis reaches 15.
    const Case cases[] = {
        {{0, 0}, {}, true},
        {{14.9f, 0}, {}, true},
        {{15, 0}, {}, false},
        {{0, -15}, {}, false},
        {{10, 11}, {}, true},   // 14.87 away
        {{11, 11}, {}, false},  // 15.56 away
        // Only where it ends counts: a drag that comes back is still a tap.
        {{2, 0}, {{40, 0}, {80, 30}, {2, 0}}, true},
        {{40, 0}, {{2, 0}}, false},
    };
    for (const Case& c : cases) {
        recorder->events.clear();
        // The id 7 ties press, moves and release together as one finger.
        events().PointerDown(7, centre);
        // The moves are offsets from the press, not from the previous move.
        for (Vector2 v : c.via) events().PointerMove(7, centre + v);
        events().PointerUp(7, centre + c.release);
        const std::vector<std::string> expected = c.click ? std::vector<std::string>{"down", "up", "click"}
                                                          : std::vector<std::string>{"down", "up"};
        EXPECT_EQ(recorder->events, expected) << c.release.x << "," << c.release.y;
        // The up is heard with or without a click, and carries the place of release rather than
        // that of the press.
        EXPECT_EQ(recorder->up, centre + c.release);
    }
}

TEST_F(WorldTaps, ATouchOverTheInterfaceNeverReachesTheWorld) {
    PanelOver(700);  // covers the screen above y 700, part of the crate
    const Vector2 underPanel{360, 720};
    // Without a crate under this point the empty list below would prove nothing. RaycastWorld
    // looks past the interface, so it still finds the crate.
    ASSERT_EQ(events().RaycastWorld(underPanel), crate);  // the crate is there, under the panel
    // A press on the panel: the world hears nothing.
    events().Tap(underPanel);
    EXPECT_TRUE(recorder->events.empty());
    // A press on the crate released over the panel: the press, then nothing.
    events().PointerDown(3, {360, 690});
    // Press and release are only 12 pixels apart, within the click distance, so it is the panel
    // and not the 15-pixel rule that silences the up and the click.
    events().PointerUp(3, {360, 702});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down"}));
    // A press on the crate while the first finger rests on the panel: its release is not heard.
    recorder->events.clear();
    // From here on touches go through Input and are handled by Engine ticks. A tick after each
    // feed puts every down and up in a frame of its own.
    Input::FeedTouchDown(1, {360, 1000});
    Engine::Get().Tick(0.02f);
    Input::FeedTouchDown(2, {360, 640});
    Engine::Get().Tick(0.02f);
    Input::FeedTouchUp(2, {360, 640});
    Engine::Get().Tick(0.02f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down"}));
    // The panel's finger lifted, a tap on the crate is a tap again.
    Input::FeedTouchUp(1, {360, 1000});
    // The lift has to be taken in before the list is cleared and the next finger comes down, or
    // the panel's touch would still be in the way.
    Engine::Get().Tick(0.02f);
    Engine::Get().Tick(0.02f);
    recorder->events.clear();
    Input::FeedTouchDown(5, {360, 640});
    Engine::Get().Tick(0.02f);
    Input::FeedTouchUp(5, {360, 640});
    Engine::Get().Tick(0.02f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(WorldTaps, OnlyTheLayersOfTheEventMaskTakeTapsAndACancelEndsAPressSilently) {
    // All bits but the crate's: the ray passes through the crate, and since nothing else is there
    // the tap finds no object.
    events().worldEventMask = ~(1u << 4);  // not the crate's layer
    EXPECT_EQ(events().Tap(centre), nullptr);
    EXPECT_TRUE(recorder->events.empty());
    events().worldEventMask = 1u << 4;
    events().PointerDown(2, centre);
    // After a cancel the object hears neither up nor click, so a handler must not count on an up
    // following each down.
    events().PointerCancel(2);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down"}));
    // With no camera the world takes no taps.
    recorder->events.clear();
    GameObject::Destroy(Scene::Current().FindRecursive("Main Camera"));
    // The camera must really be gone before the tap. The crate still stands there, so the null
    // below comes from having no camera to cast a ray through.
    Scene::Current().FlushDestroyed();
    EXPECT_EQ(events().Tap(centre), nullptr);
    EXPECT_TRUE(recorder->events.empty());
}

}  // namespace
