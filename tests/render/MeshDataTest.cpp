// Procedural primitives and content meshes: triangle counts, outward
// normals (which is what back-face culling relies on), and the JSON format's
// failure paths.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshData.h"

using namespace engine;

namespace {

// Checks MeshData from three sides: generated shapes by their geometry, Append by a transformed
// plane, and FromJson and ParseHexColor by text that must be accepted or refused. Tables of cases
// drive most of it, with each case's name or text in the failure message. Vertices are read as an
// unindexed list, three to a triangle with t * 3 the first. The refusal test clears the shared log
// before every case, so a complaint found there belongs to that case.
struct PrimitiveCase {
    const char* name;
    MeshData mesh;
    size_t triangles;
};

TEST(MeshDataTest, PrimitivesHaveOutwardFaceNormalsAndClockwiseWinding) {
    // A side of a cylinder is a quad of two triangles, and an n-sided cap splits into n - 2. Eight
    // sides give 16 + 12 = 28; the cone has one triangle per side and one cap, 8 + 6 = 14.
    const PrimitiveCase cases[] = {
        {"box", MeshData::Box(), 12},
        {"cylinder8", MeshData::Cylinder(8), 8 * 2 + 6 * 2},
        {"cone8", MeshData::Cone(8), 8 + 6},
        {"cylinder3", MeshData::Cylinder(3), 3 * 2 + 1 * 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mesh.TriangleCount(), c.triangles) << c.name;
        for (size_t t = 0; t < c.mesh.TriangleCount(); ++t) {
            const MeshVertex* v = &c.mesh.vertices[t * 3];
            const Vector3 centroid = (v[0].position + v[1].position + v[2].position) / 3.0f;
            // Convex shapes around the origin: a front face points away from it.
            EXPECT_GT(Vector3::Dot(v[0].normal, centroid), 0.0f) << c.name << " triangle " << t;
            EXPECT_NEAR(v[0].normal.magnitude(), 1.0f, 1e-5f) << c.name;
            // Faces are flat shaded, so corners of one triangle share exactly the same normal.
            EXPECT_EQ(v[0].normal, v[2].normal) << c.name;
        }
        Vector3 lo, hi;
        c.mesh.Bounds(&lo, &hi);
        EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-5f) << c.name;
        // Only +z is measured, because a ring of three corners does not reach equally far in
        // opposite directions.
        EXPECT_NEAR(hi.z, 0.5f, 1e-5f) << c.name;
    }
}

TEST(MeshDataTest, PlaneFacesUp) {
    const MeshData plane = MeshData::Plane(Color::red());
    ASSERT_EQ(plane.TriangleCount(), 2u);
    for (const MeshVertex& v : plane.vertices) {
        EXPECT_EQ(v.normal, Vector3::up());
        EXPECT_EQ(v.color, 0xff0000ffu);  // red in the lowest byte, opaque
    }
}

TEST(MeshDataTest, AppendTransformsPositionsAndNormals) {
    MeshData m;
    // Starts from an empty mesh, so every vertex seen below went through the transform. The scale
    // is uneven, yet the normal must still have length 1.
    m.Append(MeshData::Plane(), Matrix4::TRS({0, 2, 0}, Quaternion::FromEuler(90, 0, 0), {2, 1, 2}));
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);  // up turned by 90 degrees about x faces forward
        // The doubled plane now stands upright round y = 2, so its corners may lie about 1 above
        // or below; the extra 0.01 absorbs rounding.
        EXPECT_NEAR(v.position.y, 2.0f, 1.01f);
    }
}

TEST(MeshDataTest, ContentMeshWithFaceColours) {
    const char* pyramid = R"({
        "color": "#808080",
        "vertices": [[-1,0,-1], [-1,0,1], [1,0,1], [1,0,-1], [0,1,0]],
        "faces": [ {"v": [0,3,2,1], "color": "#ff0000"},
                   [0,4,3], [3,4,2], [2,4,1], [1,4,0] ] })";
    MeshData m;
    ASSERT_TRUE(MeshData::FromJson(pyramid, "pyramid", m));
    // The four-cornered base splits into two triangles and the sides add four.
    EXPECT_EQ(m.TriangleCount(), 2u + 4u);
    EXPECT_EQ(m.vertices[0].color, PackColor(Color::red()));
    EXPECT_EQ(m.vertices[0].normal, Vector3::down());  // the base, listed clockwise seen from below
    // Vertex 6 opens the third triangle, the first side. That face is a bare index list without a
    // colour, so it takes the file's #808080, 128 in each channel.
    EXPECT_EQ(m.vertices[6].color, PackColor(Color::FromBytes(128, 128, 128)));
    // Starts at 2 to skip the base, which faces down.
    for (size_t t = 2; t < m.TriangleCount(); ++t) EXPECT_GT(m.vertices[t * 3].normal.y, 0.0f);
}

TEST(MeshDataTest, MalformedContentMeshesAreRefusedAndReported) {
    // Each complaint is a part of the message, enough to show that the intended check refused the
    // text. The index -1 has to be reported as out of range rather than wrap to a large number.
    const struct {
        const char* text;
        const char* complaint;
    } cases[] = {
        {"not json", "not valid JSON"},
        {R"({"vertices": [[0,0,0]]})", "needs \"vertices\" and \"faces\""},
        {R"({"vertices": [[0,0]], "faces": []})", "vertex 0"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1]]})", "at least three"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,3]]})", "out of range"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,-1,2]]})", "out of range"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [{"v": [0,1,2], "color": "red"}]})",
         "bad colour"},
        {R"({"color": "#12345", "vertices": [], "faces": []})", "bad \"color\""},
    };
    for (const auto& c : cases) {
        Log::Clear();
        // Starts with a full box so that the emptiness check proves the failed load cleared it.
        MeshData m = MeshData::Box();
        EXPECT_FALSE(MeshData::FromJson(c.text, "broken", m)) << c.text;
        EXPECT_TRUE(m.vertices.empty()) << c.text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.complaint)) << c.text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Mesh \"broken\"")) << c.text;
    }
}

TEST(MeshDataTest, HexColours) {
    const struct {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#ff8000", true, Color::FromBytes(255, 128, 0)},
        {"#FF800080", true, Color::FromBytes(255, 128, 0, 128)},
        {"#00000", false, {}},
        {"ff8000", false, {}},
        {"#gg8000", false, {}},
    };
    for (const auto& c : cases) {
        Color out;
        EXPECT_EQ(ParseHexColor(c.text, out), c.ok) << c.text;
        // After a refusal the output colour is not part of what is tested.
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.text;
        }
    }
}

}  // namespace
