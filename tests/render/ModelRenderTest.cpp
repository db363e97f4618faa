// Meshes and models on the GPU: repeated meshes as instanced calls that keep
// each draw's placement, normal and tint; culling of what lies outside the
// view; the fog split; models loaded once per path; and a picture of every
// model in content (models.png) for a look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/resources/Resources.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using namespace rendertest;

namespace {

class ModelRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SharedRenderer();
        if (!renderer) GTEST_SKIP() << "no EGL / GLES 3 on this machine";
        Log::Clear();
    }
    Bitmap Draw(const SceneDrawList& scene, const Color& clear = Color::black()) {
        return DrawFrame(scene, clear);
    }
    static SceneDrawList Camera(Vector3 eye, Vector3 target, float fov = 50) {
        SceneDrawList s;
        s.camera = RenderCamera::LookingAt(eye, target, fov, 720.0f / 1280.0f, 0.1f, 500);
        s.fog.enabled = false;
        return s;
    }
    // Where a world point lands in the picture (pixels, top row 0).
    static Rgb At(const Bitmap& img, const SceneDrawList& s, Vector3 world) {
        const Vector3 ndc = s.camera.ViewProjection().MultiplyPoint(world);
        const int x = static_cast<int>(std::lround((ndc.x + 1) * 0.5f * 720));
        const int y = static_cast<int>(std::lround((1 - (ndc.y + 1) * 0.5f) * 1280));
        return PixelAt(img, std::clamp(x, 0, 719), std::clamp(y, 0, 1279));
    }
    Renderer* renderer = nullptr;
};

// What the mesh program gives a face of colour `c` with normal `n` (no fog).
Rgb Lit(const DirectionalLight& light, Color c, Vector3 n) {
    const float diffuse = std::max(0.0f, Vector3::Dot(n, -light.direction.normalized()));
    const float t = n.y * 0.5f + 0.5f;
    auto ch = [&](float base, float ground, float sky, float lc) {
        return static_cast<int>(
            std::lround(Mathf::Clamp01(base * (ground + (sky - ground) * t + lc * diffuse)) * 255));
    };
    return {ch(c.r, light.ambientGround.r, light.ambientSky.r, light.color.r),
            ch(c.g, light.ambientGround.g, light.ambientSky.g, light.color.g),
            ch(c.b, light.ambientGround.b, light.ambientSky.b, light.color.b)};
}

TEST_F(ModelRenderTest, RepeatedMeshesAreOneCallEachKeepingEveryDrawsPlacementTiltAndTint) {
    SceneDrawList s = Camera({0, 60, -20}, {0, 0, 0});
    const Color tints[3] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.3f, 0.8f, 0.3f, 1}};
    struct Placed {
        Vector3 top;  // middle of its top face
        Color tint;
        Vector3 normal;
    };
    std::vector<Placed> placed;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            const Vector3 p{-15.0f + col * 6, 0, -8.0f + row * 5};
            const Color tint = tints[(row + col) % 3];
            // Every other box tilted 25 degrees about z and stretched, so its top looks another way.
            const bool tilted = (row * 6 + col) % 2 == 1;
            const Quaternion r = Quaternion::FromEuler(0, 0, tilted ? 25.0f : 0.0f);
            s.AddMesh("Box", Matrix4::TRS(p, r, {3, 1, 2.5f}), tint);
            placed.push_back({p + r * Vector3{0, 0.5f, 0}, tint, r * Vector3::up()});
        }
    for (int i = 0; i < 7; ++i)
        s.AddMesh("Cylinder", Matrix4::TRS({-18.0f + i * 6, 0, 18}, {}, {2, 2, 2}), tints[0]);
    const Bitmap img = Draw(s);
    const RenderStats& stats = renderer->Stats();
    EXPECT_EQ(stats.meshBatches, 2);  // the boxes and the cylinders
    EXPECT_EQ(stats.meshDraws, 37);
    EXPECT_EQ(stats.meshesCulled, 0);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_LE(ColorDistance(At(img, s, placed[i].top), Lit(s.light, placed[i].tint, placed[i].normal)), 6)
            << "box " << i;
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ModelRenderTest, MeshesOutsideTheViewAreCulledWithoutChangingAPixel) {
    SceneDrawList s = Camera({0, 10, -10}, {0, 0, 0});
    s.AddMesh("Box", Matrix4::Scale({4, 4, 4}), Color(0.8f, 0.6f, 0.2f, 1));
    const Bitmap alone = Draw(s);
    // Behind the camera, far to each side, above and beyond the far plane.
    const Vector3 away[] = {{0, 10, -40}, {-200, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 900}};
    for (const Vector3& p : away) s.AddMesh("Box", Matrix4::TRS(p, {}, {3, 3, 3}), Color::white());
    // One reaching into the view from outside it by its size: drawn.
    s.AddMesh("Box", Matrix4::TRS({-9, 0, 0}, {}, {12, 1, 1}), Color::white());
    const Bitmap crowded = Draw(s);
    EXPECT_EQ(renderer->Stats().meshesCulled, 5);
    EXPECT_EQ(renderer->Stats().meshDraws, 2);
    EXPECT_GT(CountDiffering(crowded, 0, 0, 720, 1280, {0, 0, 0}),
              CountDiffering(alone, 0, 0, 720, 1280, {0, 0, 0}));
    s.Clear();
    s.AddMesh("Box", Matrix4::Scale({4, 4, 4}), Color(0.8f, 0.6f, 0.2f, 1));
    for (const Vector3& p : away) s.AddMesh("Box", Matrix4::TRS(p, {}, {3, 3, 3}), Color::white());
    EXPECT_EQ(Draw(s).Pixels(), alone.Pixels());
}

TEST_F(ModelRenderTest, FogSplitsAMeshIntoItsNearAndItsFarInstances) {
    SceneDrawList s = Camera({0, 3, -10}, {0, 0, 20});
    s.fog = {true, Color::FromBytes(200, 220, 240), 30, 120};
    for (int i = 0; i < 10; ++i)
        s.AddMesh("Box", Matrix4::TRS({0, 0, i * 8.0f}, {}, {2, 2, 2}), Color::white());
    Draw(s);
    EXPECT_EQ(renderer->Stats().meshDraws, 10);
    EXPECT_EQ(renderer->Stats().meshBatches, 2);
}

// A pole 40 tall about 60 away: its bounding sphere reaches nearer than the
// fog's start, its box does not, so it is fogged per vertex like the cube
// beside it and the two are one batch.
TEST_F(ModelRenderTest, ATallMeshWhollyInTheFogIsFoggedPerVertexByItsBox) {
    SceneDrawList s = Camera({0, 3, -10}, {0, 0, 20});
    s.fog = {true, Color::FromBytes(200, 220, 240), 30, 120};
    s.AddMesh("Box", Matrix4::TRS({-3, 0, 50}, {}, {1, 40, 1}), Color::white());
    s.AddMesh("Box", Matrix4::TRS({3, 0, 60}, {}, {2, 2, 2}), Color::white());
    Draw(s);
    EXPECT_EQ(renderer->Stats().meshDraws, 2);
    EXPECT_EQ(renderer->Stats().meshBatches, 1);
}

TEST_F(ModelRenderTest, AModelIsLoadedOncePerPathAndAMissingOneReportedOnce) {
    const Mesh* a = renderer->Meshes().Get("Models/container.gltf");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(renderer->Meshes().Get("Models/container.gltf"), a);
    EXPECT_GT(a->VertexCount(), 36);
    SceneDrawList s = Camera({0, 10, -10}, {0, 0, 0});
    s.AddMesh("Models/no_such_model.gltf", Matrix4::Identity());
    s.AddMesh("Models/no_such_model.gltf", Matrix4::Identity());
    Draw(s);
    Draw(s);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Models/no_such_model.gltf"));
    EXPECT_EQ(renderer->Stats().meshDraws, 0);
}

// Every model in content, each scaled into a cell of a grid and seen from the
// front-left above, as a picture to look at (models.png).
TEST_F(ModelRenderTest, EveryContentModelDrawsInThePicture) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Resources::Root() / "Models"))
        if (GltfLoader::IsModelPath(e.path().string()))
            names.push_back("Models/" + e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    SceneDrawList s;
    // Four columns, five from 33 models on (a model keeps its share of the
    // picture); the camera backs off with the rows, so the grid fills the
    // picture however many models there are.
    const int columns = names.size() > 32 ? 5 : 4;
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    const float back = 16.0f * static_cast<float>(std::max(rows, 3));
    s.camera = RenderCamera::LookingAt({-20, back * 1.5f, -back * 1.75f}, {0, 2, 0}, 44, 720.0f / 1280.0f, 1,
                                       back * 6);
    s.fog.enabled = false;
    std::vector<Vector3> centres;
    for (size_t i = 0; i < names.size(); ++i) {
        MeshData m;
        ASSERT_TRUE(GltfLoader::LoadResource(names[i], m));
        Vector3 lo, hi;
        m.Bounds(&lo, &hi);
        const Vector3 size = hi - lo;
        const float scale = 16.0f / std::max({size.x, size.y, size.z});
        const Vector3 cell{(static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2) * 22.0f, 0,
                           (static_cast<float>(rows) / 2 - 0.5f - static_cast<float>(i / columns)) * 22.0f};
        const Vector3 middle = (lo + hi) * 0.5f;
        const Vector3 at = cell - Vector3{middle.x, lo.y, middle.z} * scale;
        s.AddMesh(names[i], Matrix4::TRS(at, {}, {scale, scale, scale}));
        centres.push_back(cell + Vector3{0, size.y * scale * 0.5f, 0});
    }
    const Bitmap img = Draw(s, Color::FromBytes(176, 218, 240));
    ASSERT_TRUE(img.SavePng(OutputDir() / "models.png"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(renderer->Stats().meshDraws, static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const Vector3 ndc = s.camera.ViewProjection().MultiplyPoint(centres[i]);
        const int x = static_cast<int>((ndc.x + 1) * 0.5f * 720),
                  y = static_cast<int>((1 - ndc.y) * 0.5f * 1280);
        EXPECT_GT(CountDiffering(img, std::max(x - 60, 0), std::max(y - 60, 0), std::min(x + 60, 720),
                                 std::min(y + 60, 1280), {176, 218, 240}),
                  400)
            << names[i];
    }
}

}  // namespace
