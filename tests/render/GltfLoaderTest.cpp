// glTF models into MeshData: the axis and winding conversion, index types,
// node transforms, normals, colours (vertex, material, palette texture),
// binary files, strips and fans, sparse accessors, the failure paths of
// broken files, and the models committed in content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GltfLoader.h"
#include "engine/resources/Resources.h"

using namespace engine;
using nlohmann::json;

namespace {

// Builds small glTF documents in memory, runs them through GltfLoader and compares the resulting
// vertices with values worked out by hand. GltfDoc collects bytes in bin and JSON in doc; View,
// Accessor and Positions return the indices that the primitive JSON refers to, and Text or Glb
// adds the buffer entry last, so edits made before that call still count. The fixture clears the
// shared log before each test, because several tests count or search its entries. The last two
// tests read the models and JSON files under the resource root instead. The constants here are
// glTF component type codes.
constexpr int kFloat = 5126, kU8 = 5121, kU16 = 5123, kU32 = 5125;

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Where the last group is
// short, the absent bytes count as zero and '=' takes the place of their digits: the single byte
// 0xFF gives "/w==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Both look-ahead reads check the size first, since the last group may hold only one or
        // two bytes.
        const uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A glTF document made in the test: one buffer, views and accessors added
// by helpers, the rest written as JSON.
struct GltfDoc {
    json doc = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    // Appends the values to bin as raw bytes and returns the index of a new buffer view over them.
    // A stride of 0 means tightly packed, and byteStride is then left out of the JSON.
    template <class T>
    int View(const std::vector<T>& values, int stride = 0) {
        while (bin.size() % 4) bin.push_back(0);
        // byteOffset is read after the padding and before the insert, so it names the first byte
        // of these values. The padding keeps every view on a four-byte boundary, as float and
        // 32-bit elements need, and belongs to no view.
        json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", values.size() * sizeof(T)}};
        if (stride) view["byteStride"] = stride;
        const auto* p = reinterpret_cast<const uint8_t*>(values.data());
        bin.insert(bin.end(), p, p + values.size() * sizeof(T));
        doc["bufferViews"].push_back(view);
        return static_cast<int>(doc["bufferViews"].size()) - 1;
    }
    // Describes elements of a view and returns the accessor's index. Type and count are written as
    // given, without a check against the view, which lets the failure cases describe accessors
    // that do not fit.
    int Accessor(int view, int componentType, const char* type, size_t count, bool normalized = false) {
        json a = {{"bufferView", view}, {"componentType", componentType}, {"type", type}, {"count", count}};
        if (normalized) a["normalized"] = true;
        doc["accessors"].push_back(a);
        return static_cast<int>(doc["accessors"].size()) - 1;
    }
    // Three floats make one VEC3, so the nine floats of kTriangle give a count of 3.
    int Positions(const std::vector<float>& xyz) {
        return Accessor(View(xyz), kFloat, "VEC3", xyz.size() / 3);
    }
    // One node holding one mesh with `primitive`, the only node of the scene.
    void Single(const json& primitive) {
        // Replaces any earlier meshes, nodes and scenes but leaves accessors and views alone, so
        // they can be added before or after. json::array is spelled out because a bare brace list
        // of key and value pairs would become an object.
        doc["meshes"] = json::array({{{"primitives", json::array({primitive})}}});
        doc["nodes"] = json::array({{{"mesh", 0}}});
        doc["scenes"] = json::array({{{"nodes", {0}}}});
        doc["scene"] = 0;
    }
    // Works on a copy, so it can be called repeatedly and followed by further edits. The buffer
    // travels inside the document as a data URI, and its byteLength is the size bin has at this
    // moment.
    std::string Text() const {
        json d = doc;
        d["buffers"] = json::array(
            {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}});
        return d.dump();
    }
    // The same document as a binary file: a 12-byte header, then a JSON chunk and a binary chunk,
    // each with 8 bytes of length and type in front.
    std::string Glb() const {
        json d = doc;
        // A buffer without a uri is the one held in the binary chunk. Its byteLength is the size
        // before padding, so it may be up to three bytes below the chunk length.
        d["buffers"] = json::array({{{"byteLength", bin.size()}}});
        std::string text = d.dump();
        while (text.size() % 4) text += ' ';
        // Chunks must end on a four-byte boundary: the JSON is filled up with spaces, which a
        // parser skips, and the binary data with zeros.
        std::vector<uint8_t> body = bin;
        while (body.size() % 4) body.push_back(0);
        std::string out;
        // Copies the integer in the machine's own byte order; the format is little-endian, so this
        // suits little-endian machines.
        const auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(0x46546C67);  // "glTF"
        u32(2);
        // The total counts the header, both chunk headers and both padded bodies, so it has to be
        // taken after the padding.
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + body.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);  // "JSON"
        out += text;
        u32(static_cast<uint32_t>(body.size()));
        u32(0x004E4942);  // "BIN"
        out.append(reinterpret_cast<const char*>(body.data()), body.size());
        return out;
    }
};

// A triangle in the glTF XY plane, counter-clockwise seen from +Z: facing
// the asset's front.
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Everything sits at index 0: view, accessor, mesh, primitive and node. The tests that edit this
// document rely on those indices.
GltfDoc OneTriangle() {
    GltfDoc d;
    d.Single({{"attributes", {{"POSITION", d.Positions(kTriangle)}}}});
    return d;
}

// Compares the distance between the points, not each component, and accepts a distance of exactly
// eps.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return (a - b).magnitude() <= eps;
}

// Every triangle's stored normal points the way its clockwise winding says.
void ExpectClockwiseFronts(const MeshData& m, const char* what) {
    // Vertices are stored three to a triangle without indices, so triangle t starts at t * 3. An
    // empty mesh passes, which is why callers check the triangle count themselves.
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        const MeshVertex* v = &m.vertices[t * 3];
        const Vector3 geometric =
            Vector3::Cross(v[1].position - v[0].position, v[2].position - v[0].position);
        // 0.99 allows about 8 degrees between the two directions. Only the first corner's normal
        // is compared, so this suits meshes whose normals follow their faces.
        EXPECT_GT(Vector3::Dot(geometric.normalized(), v[0].normal), 0.99f) << what << " triangle " << t;
    }
}

// Red goes in the lowest byte and alpha in the highest: Rgba(255, 0, 0) is 0xff0000ff. Arguments
// must lie in 0 to 255, as a larger one would spill into the next channel.
uint32_t Rgba(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(a) << 24);
}

class GltfLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After
    // a failed load the mesh still comes back, so callers assert the triangle count before they
    // index vertices. The newest log entry explains a failure, if there is one.
    static MeshData MustLoad(const std::string& bytes, const std::filesystem::path& dir = {}) {
        MeshData m;
        EXPECT_TRUE(GltfLoader::Load(bytes, "test", dir, m))
            << (Log::Entries().empty() ? "" : Log::Entries().back().text);
        return m;
    }
};

TEST_F(GltfLoaderTest, AFrontFacingTriangleFacesForwardTurnedClockwise) {
    const MeshData m = MustLoad(OneTriangle().Text());
    ASSERT_EQ(m.TriangleCount(), 1u);
    // glTF's x is mirrored: (1, 0, 0) comes out at x = -1; the asset's front (+Z) is the engine's forward.
    EXPECT_TRUE(Near(m.vertices[0].position, {0, 0, 0}));
    // Mirroring x reverses the winding as seen from the front, so the second and third corners
    // trade places: glTF's third corner comes out second.
    EXPECT_TRUE(Near(m.vertices[1].position, {0, 1, 0}));
    EXPECT_TRUE(Near(m.vertices[2].position, {-1, 0, 0}));
    for (const MeshVertex& v : m.vertices) EXPECT_TRUE(Near(v.normal, {0, 0, 1}));
    ExpectClockwiseFronts(m, "triangle");
    EXPECT_EQ(m.vertices[0].color, 0xffffffffu);  // no material: white
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(GltfLoaderTest, EveryIndexTypeAndInterleavedAttributesGiveTheSameTriangles) {
    // A quad of two triangles, four corners.
    const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // Both triangles run counter-clockwise and share corners 0 and 2, so the six vertices expected
    // below repeat two positions.
    const std::vector<uint32_t> order = {0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        std::function<json(GltfDoc&)> primitive;
    };
    // Each entry adds its own data to the document and returns a primitive. Single must run on
    // that result, since the primitive refers to accessors already created.
    const Case cases[] = {
        {"no indices",
         [&](GltfDoc& d) {
             // Spells out the six corners that the other cases reach through indices, so this
             // first case can serve as the reference.
             std::vector<float> flat;
             for (uint32_t i : order)
                 flat.insert(flat.end(), corners.begin() + i * 3, corners.begin() + i * 3 + 3);
             return json{{"attributes", {{"POSITION", d.Positions(flat)}}}};
         }},
        {"8-bit",
         [&](GltfDoc& d) {
             // Narrowed copies of the same order: six bytes here, twelve in the 16-bit case, so an
             // index read at the wrong width gives other corners or runs past the view.
             const std::vector<uint8_t> idx(order.begin(), order.end());
             return json{{"attributes", {{"POSITION", d.Positions(corners)}}},
                         {"indices", d.Accessor(d.View(idx), kU8, "SCALAR", idx.size())}};
         }},
        {"16-bit",
         [&](GltfDoc& d) {
             const std::vector<uint16_t> idx(order.begin(), order.end());
             return json{{"attributes", {{"POSITION", d.Positions(corners)}}},
                         {"indices", d.Accessor(d.View(idx), kU16, "SCALAR", idx.size())}};
         }},
        {"32-bit",
         [&](GltfDoc& d) {
             return json{{"attributes", {{"POSITION", d.Positions(corners)}}},
                         {"indices", d.Accessor(d.View(order), kU32, "SCALAR", order.size())}};
         }},
        {"interleaved, stride 20",
         [&](GltfDoc& d) {
             std::vector<float> interleaved;
             for (size_t i = 0; i < 4; ++i) {
                 interleaved.insert(interleaved.end(), corners.begin() + i * 3, corners.begin() + i * 3 + 3);
                 // Three position floats and these two make 20 bytes per element. If the stride
                 // were ignored, the second position would be read as (99, 99, 1).
                 interleaved.insert(interleaved.end(), {99, 99});  // something else shares the view
             }
             return json{
                 {"attributes", {{"POSITION", d.Accessor(d.View(interleaved, 20), kFloat, "VEC3", 4)}}},
                 {"indices", d.Accessor(d.View(order), kU32, "SCALAR", order.size())}};
         }},
    };
    // Filled by the first case and kept for the rest. The assertion of two triangles makes every
    // list six long, so indexing the reference stays in range.
    std::vector<Vector3> reference;
    for (const Case& c : cases) {
        GltfDoc d;
        d.Single(c.primitive(d));
        const MeshData m = MustLoad(d.Text());
        ASSERT_EQ(m.TriangleCount(), 2u) << c.name;
        std::vector<Vector3> got;
        for (const MeshVertex& v : m.vertices) got.push_back(v.position);
        if (reference.empty()) reference = got;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], reference[i])) << c.name << " vertex " << i;
        ExpectClockwiseFronts(m, c.name);
    }
}

TEST_F(GltfLoaderTest, NodeTransformsNestAndAMirroringNodeKeepsFacesOutward) {
    GltfDoc d = OneTriangle();
    // Root: moved 10 along x, turned 90 degrees about +Y, doubled; its child (a matrix) lifts the mesh by 5.
    const float s = std::sqrt(0.5f);
    // Nodes 1 and 2 share mesh 0, so one mesh has to come out twice under different transforms.
    // The matrix is stored column by column, which puts the lift of 5 in its fourteenth number.
    d.doc["nodes"] = json::array({
        {{"translation", {10, 0, 0}}, {"rotation", {0, s, 0, s}}, {"scale", {2, 2, 2}}, {"children", {1}}},
        {{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1}}, {"mesh", 0}},
        {{"scale", {-1, 1, 1}}, {"mesh", 0}},  // a mirrored copy, also in the scene
    });
    // Only the roots are listed. Node 1 is reached through its parent, and node 2 follows it in
    // the output, so its corners start at vertex 3.
    d.doc["scenes"][0]["nodes"] = {0, 2};
    const MeshData m = MustLoad(d.Text());
    ASSERT_EQ(m.TriangleCount(), 2u);
    // glTF (1, 0, 0): lifted (1, 5, 0), doubled (2, 10, 0), turned about +Y (0, 10, -2), moved (10, 10, -2),
    // then x mirrored. The triangle's corners come out as (a, c, b).
    EXPECT_TRUE(Near(m.vertices[0].position, {-10, 10, 0}));
    // glTF (0, 1, 0) becomes (0, 6, 0) when lifted and (0, 12, 0) when doubled; the turn leaves it
    // on the axis, the move gives (10, 12, 0) and the mirroring (-10, 12, 0).
    EXPECT_TRUE(Near(m.vertices[1].position, {-10, 12, 0}));
    EXPECT_TRUE(Near(m.vertices[2].position, {-10, 10, -2}));
    // Facing +Z turned about +Y faces +X, mirrored -x.
    EXPECT_TRUE(Near(m.vertices[0].normal, {-1, 0, 0}));
    // The mirrored copy: mirrored twice, it keeps glTF's corners and order, still facing outward.
    EXPECT_TRUE(Near(m.vertices[3].position, {0, 0, 0}));
    // The node takes (1, 0, 0) to (-1, 0, 0) and the axis conversion takes it back. Two mirrorings
    // cancel, so swapping corners here would turn the face inward.
    EXPECT_TRUE(Near(m.vertices[4].position, {1, 0, 0}));
    EXPECT_TRUE(Near(m.vertices[5].position, {0, 1, 0}));
    ExpectClockwiseFronts(m, "nodes");
}

TEST_F(GltfLoaderTest, MissingNormalsAreWorkedOutAndGivenOnesAreUsed) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        std::vector<float> normals;  // empty: none in the file
        Vector3 expected;
    };
    // The mixed normals add up to (1, 1, 1); with x mirrored and the length made 1 that is the
    // expected value, and all three corners carry it.
    const Case cases[] = {
        {"none", {}, {0, 0, 1}},
        {"tilted up", {0, s, s, 0, s, s, 0, s, s}, {0, s, s}},
        // One face, three different normals: their mean.
        {"mixed", {0, 0, 1, 0, 1, 0, 1, 0, 0}, Vector3{-1, 1, 1}.normalized()},
    };
    for (const Case& c : cases) {
        GltfDoc d;
        json attributes = {{"POSITION", d.Positions(kTriangle)}};
        // The attribute is left out altogether when the case has no normals, since an accessor
        // with no elements would test something else.
        if (!c.normals.empty()) attributes["NORMAL"] = d.Accessor(d.View(c.normals), kFloat, "VEC3", 3);
        d.Single({{"attributes", attributes}});
        const MeshData m = MustLoad(d.Text());
        ASSERT_EQ(m.TriangleCount(), 1u) << c.name;
        // The tilted normal stands 45 degrees off the face, so ExpectClockwiseFronts would not
        // hold here; what counts is that the file's normal wins over the geometric one.
        for (const MeshVertex& v : m.vertices) EXPECT_TRUE(Near(v.normal, c.expected)) << c.name;
    }
}

TEST_F(GltfLoaderTest, ColoursMultiplyInLinearLightAndComeOutAsSrgb) {
    // Linear 0.5 is sRGB 188 of 255; a face is the mean of its corners.
    struct Case {
        const char* name;
        std::function<void(GltfDoc&, json& primitive)> setup;
        uint32_t expected;
    };
    // The expected bytes are sRGB, but alpha is scaled without the curve: linear 0.5 gives 188 in
    // a colour channel and 128 in alpha. Sources without alpha come out opaque.
    const Case cases[] = {
        {"float RGB",
         [](GltfDoc& d, json& p) {
             p["attributes"]["COLOR_0"] = d.Accessor(d.View(std::vector<float>(9, 0.5f)), kFloat, "VEC3", 3);
         },
         Rgba(188, 188, 188)},
        {"8-bit RGBA",
         [](GltfDoc& d, json& p) {
             // Normalized bytes stand for value / 255, so 128 is about 0.502, which still rounds
             // to sRGB 188.
             const std::vector<uint8_t> c = {128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255};
             p["attributes"]["COLOR_0"] = d.Accessor(d.View(c), kU8, "VEC4", 3, true);
         },
         Rgba(188, 188, 188)},
        {"16-bit RGBA, half transparent",
         [](GltfDoc& d, json& p) {
             std::vector<uint16_t> c;
             // 32768 / 65535 is just above one half, so alpha times 255 is just above 127.5 and
             // rounds to 128.
             for (int i = 0; i < 3; ++i) c.insert(c.end(), {32768, 32768, 32768, 32768});
             p["attributes"]["COLOR_0"] = d.Accessor(d.View(c), kU16, "VEC4", 3, true);
         },
         Rgba(188, 188, 188, 128)},
        {"corners red, green, blue",
         [](GltfDoc& d, json& p) {
             // Each channel averages to 1/3 in linear light, which is sRGB 156. Averaging the sRGB
             // bytes instead would give 255 / 3 = 85.
             const std::vector<float> c = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             p["attributes"]["COLOR_0"] = d.Accessor(d.View(c), kFloat, "VEC3", 3);
         },
         Rgba(156, 156, 156)},
        {"base colour factor alone",
         [](GltfDoc& d, json& p) {
             // The factor is already linear, so its 0.5 comes out as 188, just like a vertex
             // colour of 0.5.
             d.doc["materials"] =
                 json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0, 1}}}}}});
             p["material"] = 0;
         },
         Rgba(255, 188, 0)},
        {"vertex colour times base colour",
         [](GltfDoc& d, json& p) {
             p["attributes"]["COLOR_0"] = d.Accessor(d.View(std::vector<float>(9, 0.5f)), kFloat, "VEC3", 3);
             // Red and green stay 0.5 * 1 and come out as 188, while blue is 0.5 * 0. This tells
             // multiplying apart from letting one source replace the other.
             d.doc["materials"] =
                 json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 0, 1}}}}}});
             p["material"] = 0;
         },
         Rgba(188, 188, 0)},
    };
    for (const Case& c : cases) {
        GltfDoc d;
        json primitive = {{"attributes", {{"POSITION", d.Positions(kTriangle)}}}};
        // Must run before Single, which copies the primitive into the document; later changes to
        // the local one would not arrive there.
        c.setup(d, primitive);
        d.Single(primitive);
        const MeshData m = MustLoad(d.Text());
        ASSERT_EQ(m.TriangleCount(), 1u) << c.name;
        for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.color, c.expected) << c.name;
    }
}

TEST_F(GltfLoaderTest, APaletteTextureGivesEachFaceTheTexelUnderItsMiddle) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qs_gltf_palette";
    // Does nothing if the directory is already there, and SavePng needs it to exist.
    std::filesystem::create_directories(dir);
    // Two texels: red on the left, blue on the right; the file sits beside the model.
    Bitmap palette(2, 1);
    const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    // Two RGBA texels of four bytes each fill the 2 by 1 bitmap exactly.
    std::memcpy(palette.Pixels().data(), px, 8);
    ASSERT_TRUE(palette.SavePng(dir / "palette.png"));
    GltfDoc d;
    const std::vector<float> two = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 3, 0, 0, 2, 1, 0};
    // The first face's u averages (0.1 + 0.2 + 0.1) / 3 = 0.13, which is texel 0 of two; the
    // second averages (0.7 + 0.9 + 0.8) / 3 = 0.8, texel 1.
    const std::vector<float> uv = {0.1f, 0.5f, 0.2f, 0.5f, 0.1f, 0.6f, 0.7f, 0.5f, 0.9f, 0.5f, 0.8f, 0.4f};
    d.Single({{"attributes",
               {{"POSITION", d.Positions(two)}, {"TEXCOORD_0", d.Accessor(d.View(uv), kFloat, "VEC2", 6)}}},
              {"material", 0}});
    // The texel is found through a chain: material, texture, image, file. The uri is relative, so
    // the load below has to pass the directory.
    d.doc["images"] = json::array({{{"uri", "palette.png"}}});
    d.doc["textures"] = json::array({{{"source", 0}}});
    // Without a baseColorFactor the factor is 1 in every channel, so the texel colours arrive
    // unchanged.
    d.doc["materials"] = json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
    const MeshData m = MustLoad(d.Text(), dir);
    ASSERT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.vertices[0].color, Rgba(255, 0, 0));
    EXPECT_EQ(m.vertices[3].color, Rgba(0, 0, 255));
    std::filesystem::remove_all(dir);
}

TEST_F(GltfLoaderTest, BinaryFilesLoadLikeTextOnes) {
    GltfDoc d = OneTriangle();
    const std::vector<float> c = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    // OneTriangle has already placed its primitive, so the colours are added inside the document
    // rather than to a local primitive.
    d.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = d.Accessor(d.View(c), kFloat, "VEC3", 3);
    const MeshData text = MustLoad(d.Text());
    const MeshData binary = MustLoad(d.Glb());
    ASSERT_EQ(binary.vertices.size(), text.vertices.size());
    for (size_t i = 0; i < text.vertices.size(); ++i) {
        // Exact equality is right here: both forms carry the same float bytes and should go
        // through the same arithmetic.
        EXPECT_EQ(binary.vertices[i].position, text.vertices[i].position);
        EXPECT_EQ(binary.vertices[i].color, Rgba(255, 0, 0));
    }
}

TEST_F(GltfLoaderTest, StripsAndFansTurnLikeTriangles) {
    // Five points in the glTF XY plane facing +Z: a zigzag strip and a fan round (0, 0).
    const std::vector<float> strip = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0};
    const std::vector<float> fan = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 2, 0, 0, 2, 0};
    // In glTF mode 5 is a triangle strip and 6 a fan. Five points give three triangles in both.
    for (const auto& [mode, points] : {std::pair{5, strip}, std::pair{6, fan}}) {
        GltfDoc d;
        d.Single({{"attributes", {{"POSITION", d.Positions(points)}}}, {"mode", mode}});
        const MeshData m = MustLoad(d.Text());
        ASSERT_EQ(m.TriangleCount(), 3u) << "mode " << mode;
        // Every second strip triangle runs the other way: points 1, 2, 3 are clockwise from +Z.
        // Unless the loader flips those, this normal points to -Z.
        for (const MeshVertex& v : m.vertices) EXPECT_TRUE(Near(v.normal, {0, 0, 1})) << "mode " << mode;
        ExpectClockwiseFronts(m, mode == 5 ? "strip" : "fan");
    }
}

TEST_F(GltfLoaderTest, SparseValuesReplaceTheirElements) {
    GltfDoc d = OneTriangle();
    // Corner 1 moves from (1, 0, 0) to (3, 0, 0).
    const std::vector<uint16_t> which = {1, 0};  // padded to four bytes
    const std::vector<float> value = {3, 0, 0};
    // A count of 1 means only the first of the two indices is used; the second is filler. The base
    // positions stay in their own view, and the replacement is laid over them.
    d.doc["accessors"][0]["sparse"] = {{"count", 1},
                                       {"indices", {{"bufferView", d.View(which)}, {"componentType", kU16}}},
                                       {"values", {{"bufferView", d.View(value)}}}};
    const MeshData m = MustLoad(d.Text());
    ASSERT_EQ(m.TriangleCount(), 1u);
    // Corner 1 is stored third after the corner swap, and its x is mirrored to -3.
    EXPECT_TRUE(Near(m.vertices[2].position, {-3, 0, 0}));
}

TEST_F(GltfLoaderTest, BrokenFilesAreReportedWithTheirNameAndNeverLoadedHalfway) {
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
    };
    // Turns an edit into a function that makes a broken file. The edit is captured by value
    // because the returned function outlives this call, and every run starts from a fresh, valid
    // triangle, so one defect is tested at a time.
    const auto edited = [](std::function<void(GltfDoc&)> edit) {
        return [edit] {
            GltfDoc d = OneTriangle();
            edit(d);
            return d.Text();
        };
    };
    // Several sizes follow from the triangle's 36 bytes: a view of 400 overruns the buffer, and
    // 100 elements of 12 bytes overrun the view. A stride of 4 still ends inside the view, at 8 +
    // 12 = 20 bytes, so a range check alone would not catch it.
    const Case cases[] = {
        {"not JSON", [] { return std::string("{ \"asset\": "); }},
        {"JSON but no glTF", [] { return std::string("[1, 2, 3]"); }},
        {"empty", [] { return std::string(); }},
        {"accessor that does not exist",
         edited([](GltfDoc& d) { d.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7; })},
        {"view past the end of its buffer",
         edited([](GltfDoc& d) { d.doc["bufferViews"][0]["byteLength"] = 400; })},
        {"accessor past the end of its view",
         edited([](GltfDoc& d) { d.doc["accessors"][0]["count"] = 100; })},
        {"stride shorter than an element",
         edited([](GltfDoc& d) { d.doc["bufferViews"][0]["byteStride"] = 4; })},
        {"huge count and no view", edited([](GltfDoc& d) {
             // An accessor without a view stands for zeros, so no byte range limits its count. A
             // billion VEC3 floats would take 12 GB, so the refusal has to come before any
             // allocation.
             d.doc["accessors"][0].erase("bufferView");
             d.doc["accessors"][0]["count"] = 1000000000;
         })},
        {"index out of range", edited([](GltfDoc& d) {
             // Index 9 is beyond the three vertices. The trailing 0 only fills the view to eight
             // bytes and is outside the count of 3.
             d.doc["meshes"][0]["primitives"][0]["indices"] =
                 d.Accessor(d.View(std::vector<uint16_t>{0, 1, 9, 0}), kU16, "SCALAR", 3);
         })},
        {"float indices", edited([](GltfDoc& d) {
             // The values 0, 1, 2 would be valid indices, so only the component type can be the
             // reason to refuse.
             d.doc["meshes"][0]["primitives"][0]["indices"] =
                 d.Accessor(d.View(std::vector<float>{0, 1, 2}), kFloat, "SCALAR", 3);
         })},
        {"colours for fewer vertices", edited([](GltfDoc& d) {
             d.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] =
                 d.Accessor(d.View(std::vector<float>(6, 1.0f)), kFloat, "VEC3", 2);
         })},
        {"node tree with a loop", edited([](GltfDoc& d) {
             // Node 0 holds 1 and 1 holds 0 again, so a walk that does not track its path would
             // never end.
             d.doc["nodes"] = json::array({{{"mesh", 0}, {"children", {1}}}, {{"children", {0}}}});
         })},
        {"child shared by two nodes", edited([](GltfDoc& d) {
             // There is no loop here, but node 2 has two parents, and glTF nodes must form strict
             // trees.
             d.doc["nodes"] = json::array({{{"children", {2}}}, {{"children", {2}}}, {{"mesh", 0}}});
             d.doc["scenes"][0]["nodes"] = {0, 1};
         })},
        {"mesh that does not exist", edited([](GltfDoc& d) { d.doc["nodes"][0]["mesh"] = 5; })},
        {"extension it needs", edited([](GltfDoc& d) {
             // Listing an extension as merely used would leave the file loadable; it is the
             // required list that makes it refusable.
             d.doc["extensionsUsed"] = {"KHR_draco_mesh_compression"};
             d.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         })},
        {"nothing but points", edited([](GltfDoc& d) { d.doc["meshes"][0]["primitives"][0]["mode"] = 0; })},
        {"truncated binary", [] { return OneTriangle().Glb().substr(0, 40); }},
        {"binary claiming more than it has",
         [] {
             std::string glb = OneTriangle().Glb();
             // Byte 8 is the lowest byte of the total length. The file has 372 bytes (0x174) and
             // now claims 383 (0x17f). The claim grows only while that low byte is below 0x7f, so
             // mind this when OneTriangle changes size.
             glb[8] = '\x7f';  // total length
             return glb;
         }},
        {"buffer shorter than it says",
         [] {
             GltfDoc d = OneTriangle();
             // Text takes byteLength from bin, so the buffer says 20 bytes while the view still
             // asks for 36.
             d.bin.resize(20);
             return d.Text();
         }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the error found below cannot come from an earlier one.
        Log::Clear();
        MeshData m;
        m.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Color::white());  // must be emptied
        // The case name doubles as the model name, which the error has to quote.
        EXPECT_FALSE(GltfLoader::Load(c.bytes(), c.name, {}, m)) << c.name;
        EXPECT_TRUE(m.vertices.empty()) << c.name;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("Model \"") + c.name + "\"")) << c.name;
    }
}

TEST_F(GltfLoaderTest, TheContentModelsLoadAndTheTemplatesNameOnlyModelsThatExist) {
    const std::filesystem::path models = Resources::Root() / "Models";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        // Other files may lie in the directory; only those the loader recognises by path are
        // tried.
        if (!GltfLoader::IsModelPath(entry.path().string())) continue;
        const std::string name = "Models/" + entry.path().filename().string();
        MeshData m;
        EXPECT_TRUE(GltfLoader::LoadResource(name, m)) << name;
        EXPECT_GT(m.TriangleCount(), 0u) << name;
        ExpectClockwiseFronts(m, name.c_str());
        ++count;
    }
    // Without this the test would pass on a directory that holds no models.
    EXPECT_GT(count, 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);

    // Every MeshRenderer of every template that names a model names a file that is there.
    int named = 0;
    // A std::function because a plain lambda cannot call itself by name. It descends into every
    // value, so a renderer is found at any depth, and the file name is passed along for the
    // message.
    std::function<void(const json&, const std::string&)> walk = [&](const json& j, const std::string& file) {
        if (j.is_object()) {
            // contains must come before the lookup, since operator[] on a const object requires
            // the key to exist. A missing type reads as an empty string and does not match.
            if (j.value("type", "") == "MeshRenderer" && j.contains("mesh") && j["mesh"].is_string() &&
                GltfLoader::IsModelPath(j["mesh"].get<std::string>())) {
                ++named;
                EXPECT_FALSE(Resources::Find(j["mesh"].get<std::string>()).empty())
                    << file << " names " << j["mesh"];
            }
            for (const auto& [key, value] : j.items()) walk(value, file);
        } else if (j.is_array()) {
            for (const auto& value : j) walk(value, file);
        }
    };
    // Covers every .json file under the resource root, at any depth.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::Root())) {
        if (entry.path().extension() != ".json") continue;
        const auto text = ReadFile(entry.path());
        ASSERT_TRUE(text);
        // Exceptions are off and comments are allowed. Text that does not parse gives a discarded
        // value, neither object nor array, so the walk passes over it.
        walk(json::parse(*text, nullptr, false, true), entry.path().string());
    }
    EXPECT_GT(named, 0);
}

TEST_F(GltfLoaderTest, ContentModelsFaceForward) {
    // The truck's cab (its blue) is at its front, the engine's +z.
    MeshData truck;
    ASSERT_TRUE(GltfLoader::LoadResource("Models/truck.gltf", truck));
    float cabZ = 0, restZ = 0;
    int cab = 0, rest = 0;
    for (const MeshVertex& v : truck.vertices) {
        // Blue means red below 100 and blue above 180 in the packed colour, whose lowest byte is
        // red.
        const bool blue = (v.color & 0xff) < 100 && ((v.color >> 16) & 0xff) > 180;
        (blue ? cabZ : restZ) += v.position.z;
        ++(blue ? cab : rest);
    }
    // Guards the division below. If no other vertices existed, 0 / 0 would be NaN and the last
    // comparison would fail as well.
    ASSERT_GT(cab, 0);
    EXPECT_GT(cabZ / cab, 3.0f);
    EXPECT_LT(restZ / rest, cabZ / cab);
}

}  // namespace
