// Meshes and models on the GPU: repeated meshes as instanced calls that keep
// each draw's placement, normal and tint; culling of what lies outside the
// view; the fog split, and a large mesh cut where the fog starts and ends;
// models loaded once per path; and a picture of every model in content
// (models.png) for a look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/MeshPass.h"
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

// A large ground across the fog's start and end: cut there into two calls
// (fog-free nearer than the start, fogged per vertex beyond), the tiles
// outside the view left out, and every pixel, read down the middle of the
// picture from the nearest ground to the farthest, has its own depth's fog.
TEST_F(ModelRenderTest, ALargeMeshAcrossTheFogIsCutThereAndEveryPixelKeepsItsFog) {
    const Color grey{0.6f, 0.55f, 0.5f, 1};
    MeshData ground;  // 20 x 20 tiles of 20, from x -200 to 200 and z -10 to 390
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const float x = -200.0f + static_cast<float>(i) * 20, z = -10.0f + static_cast<float>(j) * 20;
            const Vector3 quad[4] = {{x, 0, z}, {x, 0, z + 20}, {x + 20, 0, z + 20}, {x + 20, 0, z}};
            ground.AddPolygon(quad, 4, grey);
        }
    ASSERT_TRUE(renderer->Meshes().Add("Test/fog_ground", ground));
    SceneDrawList s = Camera({0, 20, -10}, {0, 0, 30});
    const Color fogColor = Color::FromBytes(200, 220, 240);
    s.fog = {true, fogColor, 30, 120};
    s.AddMesh("Test/fog_ground", Matrix4::Identity());
    const Bitmap img = Draw(s);
    const RenderStats& stats = renderer->Stats();
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_EQ(stats.meshBatches, 2);
    EXPECT_GT(stats.triangles, 100);
    EXPECT_LT(stats.triangles, 800);  // the tiles wholly outside the view are left out

    const Rgb lit = Lit(s.light, grey, Vector3::up());
    const Matrix4 toWorld = s.camera.ViewProjection().Inverse();
    int checked[3] = {};  // nearer than the fog, in its band, past its end
    for (int y = 1279; y >= 0; --y) {
        // The ray through the pixel's centre, met with the ground.
        const float ndcY = 1 - (static_cast<float>(y) + 0.5f) / 640.0f;
        const Vector3 a = toWorld.MultiplyPoint({0.5f / 360.0f, ndcY, -1}),
                      b = toWorld.MultiplyPoint({0.5f / 360.0f, ndcY, 1});
        if (a.y - b.y < 1e-6f) break;  // at and above the horizon
        const Vector3 hit = a + (b - a) * (a.y / (a.y - b.y));
        if (hit.z > 388) break;  // the ground's far edge
        const float depth = s.camera.view.MultiplyPoint3x4(hit).z;
        const float f = Mathf::Clamp01((depth - 30) / 90);
        const auto ch = [&](int l, float fogC) {
            return static_cast<int>(
                std::lround(static_cast<float>(l) + (fogC * 255 - static_cast<float>(l)) * f));
        };
        const Rgb want{ch(lit.r, fogColor.r), ch(lit.g, fogColor.g), ch(lit.b, fogColor.b)};
        EXPECT_LE(ColorDistance(PixelAt(img, 360, y), want), 3) << "at y " << y << ", " << depth << " away";
        ++checked[depth < 30 ? 0 : depth <= 120 ? 1 : 2];
    }
    for (int band : checked) EXPECT_GT(band, 10);
}

// Triangles cut where a depth crosses two values: the pieces lie in their
// bands, cover their triangles, keep their face's normal, colour and
// winding, and two triangles cut across their shared edge meet at the same
// points to the last bit, so no pixel falls through between them.
TEST(MeshCutTest, PiecesLieInTheirBandsCoverTheirFacesAndMeetWithoutCracks) {
    const Color green{0.2f, 0.7f, 0.3f, 1}, blue{0.2f, 0.3f, 0.8f, 1}, red{0.9f, 0.1f, 0.1f, 1};
    MeshData m;
    // A quad whose diagonal (its two triangles' shared edge) crosses both cuts, at no round numbers.
    const Vector3 groundQuad[4] = {
        {0.3f, 0, -1.7f}, {2.9f, 0, 103.1f}, {107.3f, 0, 97.9f}, {101.1f, 0, 1.3f}};
    m.AddPolygon(groundQuad, 4, green);
    const Vector3 wall[4] = {{5, 0, 5}, {5, 4, 5}, {5, 4, 40}, {5, 0, 40}};  // across the first cut only
    m.AddPolygon(wall, 4, blue);
    m.AddTriangle({1, 0, 50}, {1, 0, 52}, {3, 0, 50}, red);  // inside the band: kept as it is
    // Depth along z, leaning with x a little, so the cuts are no grid lines.
    const Vector4 depth{0.1f, 0, 1, -2};
    const float cuts[2] = {20, 60};
    const auto depthOf = [&](Vector3 p) { return depth.x * p.x + depth.y * p.y + depth.z * p.z + depth.w; };
    const auto area = [](const MeshVertex* t) {
        return Vector3::Cross(t[1].position - t[0].position, t[2].position - t[0].position);
    };
    std::vector<MeshVertex> bands[3];
    MeshPass::CutIntoBands(m.vertices, depth, cuts, bands);

    const float lo[3] = {-1e9f, cuts[0], cuts[1]}, hi[3] = {cuts[0], cuts[1], 1e9f};
    std::map<uint32_t, float> cutArea, wholeArea;
    for (size_t t = 0; t < m.vertices.size(); t += 3)
        wholeArea[m.vertices[t].color] += area(&m.vertices[t]).magnitude();
    for (int band = 0; band < 3; ++band) {
        ASSERT_EQ(bands[band].size() % 3, 0u);
        for (size_t t = 0; t < bands[band].size(); t += 3) {
            const MeshVertex* tri = &bands[band][t];
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(depthOf(tri[k].position), lo[band] - 1e-3f) << "band " << band;
                EXPECT_LE(depthOf(tri[k].position), hi[band] + 1e-3f) << "band " << band;
                EXPECT_EQ(tri[k].normal, tri[0].normal);
                EXPECT_EQ(tri[k].color, tri[0].color);
            }
            EXPECT_GE(Vector3::Dot(area(tri), tri[0].normal), 0) << "winding turned in band " << band;
            cutArea[tri[0].color] += area(tri).magnitude();
        }
    }
    for (const auto& [color, whole] : wholeArea) EXPECT_NEAR(cutArea[color], whole, whole * 1e-4f);
    const auto red3 = std::find_if(bands[1].begin(), bands[1].end(),
                                   [&](const MeshVertex& v) { return v.color == PackColor(red); });
    ASSERT_NE(red3, bands[1].end());
    EXPECT_TRUE(
        std::equal(red3, red3 + 3, m.vertices.end() - 3,
                   [](const MeshVertex& x, const MeshVertex& y) { return x.position == y.position; }));

    // The ground's two triangles, cut one at a time: the points each puts on
    // their shared diagonal are the same.
    const Vector3 diagonal = (groundQuad[2] - groundQuad[0]).normalized();
    std::vector<Vector3> onDiagonal[2];
    for (int t = 0; t < 2; ++t) {
        const std::vector<MeshVertex> one(m.vertices.begin() + t * 3, m.vertices.begin() + t * 3 + 3);
        MeshPass::CutIntoBands(one, depth, cuts, bands);
        for (const auto& band : bands)
            for (const MeshVertex& v : band)
                if (Vector3::Cross(v.position - groundQuad[0], diagonal).magnitude() < 1e-3f &&
                    std::find(onDiagonal[t].begin(), onDiagonal[t].end(), v.position) == onDiagonal[t].end())
                    onDiagonal[t].push_back(v.position);
        std::sort(onDiagonal[t].begin(), onDiagonal[t].end(), [](Vector3 p, Vector3 q) { return p.z < q.z; });
    }
    ASSERT_EQ(onDiagonal[0].size(), 4u);  // the two ends and a point on each cut
    EXPECT_EQ(onDiagonal[0], onDiagonal[1]);

    // What lies wholly outside a plane is left out; what reaches inside it is kept whole.
    struct Case {
        Vector4 plane;  // keeps xyz . p + w >= 0
        float area;     // the total kept
    };
    const float ground = wholeArea[PackColor(green)],
                all = ground + wholeArea[PackColor(blue)] + wholeArea[PackColor(red)];
    for (const Case& c : {Case{{1, 0, 0, 0}, all}, Case{{-1, 0, 0, -200}, 0}, Case{{1, 0, 0, -10}, ground},
                          Case{{0, 0, -1, 10}, all - wholeArea[PackColor(red)]}}) {
        SCOPED_TRACE(testing::Message() << "plane " << c.plane.x << " " << c.plane.z << " " << c.plane.w);
        MeshPass::CutIntoBands(m.vertices, depth, cuts, bands, std::span<const Vector4>(&c.plane, 1));
        float kept = 0;
        for (const auto& band : bands)
            for (size_t t = 0; t < band.size(); t += 3) kept += area(&band[t]).magnitude();
        EXPECT_NEAR(kept, c.area, all * 1e-4f);
    }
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
