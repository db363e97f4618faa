// Questions the game asks of the 3D world without a GPU: the box a mesh
// covers in the world, and where the camera shows a world point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/SceneDrawList.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class WorldQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen::Reset();
        RegisterWorldComponents();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Screen::Reset();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(WorldQueryTest, AMeshBoxFollowsItsObjectIntoTheWorld) {
    struct Case {
        const char* mesh;
        Vector3 position, euler, scale;
        Bounds expected;
    };
    const Case cases[] = {
        {"Box", {1, 2, 3}, {0, 0, 0}, {2, 4, 6}, {{1, 2, 3}, {1, 2, 3}}},
        {"Plane", {10, 0, -4}, {0, 0, 0}, {20, 1, 6}, {{10, 0, -4}, {10, 0, 3}}},
        // A quarter turn about y swaps the plane's width and depth.
        {"Plane", {10, 0, -4}, {0, 90, 0}, {20, 1, 6}, {{10, 0, -4}, {3, 0, 10}}},
        // Turned 45 degrees, a unit box's box is wider by the square root of two.
        {"Box", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {{0, 0, 0}, {0.70711f, 0.5f, 0.70711f}}},
    };
    for (const Case& c : cases) {
        GameObject* go = Scene::Current().CreateGameObject(c.mesh);
        go->transform().SetPosition(c.position);
        go->transform().SetLocalEulerAngles(c.euler);
        go->transform().SetLocalScale(c.scale);
        MeshRenderer* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = c.mesh;
        const Bounds b = mr->bounds();
        ExpectNear(b.center, c.expected.center);
        ExpectNear(b.extents, c.expected.extents);
    }
}

TEST_F(WorldQueryTest, AContentMeshTakesItsBoxFromTheTemplate) {
    auto tpl = Template::Parse("Hull", R"({"components": [{"type": "MeshRenderer", "mesh": "Mesh/hull",
        "boundsCenter": [0, 1, 0], "boundsSize": [4, 2, 10]}], "transform": {"position": [5, 0, 0]}})",
                               "Hull.json");
    ASSERT_NE(tpl, nullptr);
    GameObject* go = tpl->Instantiate();
    const Bounds b = go->GetComponent<MeshRenderer>()->bounds();
    ExpectNear(b.center, {5, 1, 0});
    ExpectNear(b.extents, {2, 1, 5});
}

// The camera at the origin looking along +z with a 40 degree field of view.
TEST_F(WorldQueryTest, TheCameraPlacesPointsOnTheScreenAsTheRendererDoes) {
    GameObject* go = Scene::Current().CreateGameObject("Main Camera");
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 40;
    EXPECT_EQ(Camera::Main(), cam);
    const float half = std::tan(20 * Mathf::Deg2Rad) * 10;  // half the view's height 10 ahead
    const float aspect = 720.0f / 1280.0f;
    struct Case {
        Vector3 world, viewport;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, half, 10}, {0.5f, 1, 10}},
        {{-half * aspect, -half, 10}, {0, 0, 10}},
        // Behind the camera: negative depth.
        {{0, 0, -10}, {0.5f, 0.5f, -10}},
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({0, half, 10}), {360, 1280, 10}, 0.1f);

    // The same matrices the renderer builds from this camera.
    go->transform().SetPosition({3, 20, -30});
    go->transform().SetLocalEulerAngles({40, 15, 0});
    const RenderCamera rc = RenderCamera::Perspective(go->transform().position(), go->transform().rotation(),
                                                      40, aspect, cam->nearClip, cam->farClip);
    EXPECT_EQ(cam->ViewProjection(), rc.ViewProjection());
}

}  // namespace
