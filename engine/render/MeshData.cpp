/*
 * Builds flat-shaded triangle lists, either from code (box, cylinder, cone, plane) or from a JSON
 * description. The shapes and the JSON reader all end in AddTriangle, which works out the face
 * normal and stores three separate vertices, so neighbouring faces share none. Corner order
 * therefore decides which way a face points, and each builder lists its corners clockwise seen
 * from outside. Append merges one mesh into another under a transform.
 */
#include "engine/render/MeshData.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Red goes in the lowest byte and alpha in the highest. Adding 0.5 rounds to nearest: 0.5 becomes
// 127.5 + 0.5, so 128.
uint32_t PackColor(const Color& c) {
    auto ch = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a) << 24);
}

// Takes "#RRGGBB" or "#RRGGBBAA" in either case; without the last pair alpha stays 255. "#FF8000"
// gives 255, 128, 0, 255. On failure `out` is left as it was.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = text[1 + i * 2 + k];
            int d = -1;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            if (d < 0) return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = Color::FromBytes(v[0], v[1], v[2], v[3]);
    return true;
}

void MeshData::AddTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& color) {
    // Clockwise seen from the front in a left-handed space: the normal is (b-a) x (c-a).
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const uint32_t packed = PackColor(color);
    vertices.push_back({a, n, packed});
    vertices.push_back({b, n, packed});
    vertices.push_back({c, n, packed});
}

// Splits the polygon into a fan around its first point, count - 2 triangles, so it must be convex
// and flat to come out right. Fewer than three points add nothing; the test is written i + 1 <
// count because count - 1 would wrap around at zero.
void MeshData::AddPolygon(const Vector3* points, size_t count, const Color& color) {
    for (size_t i = 1; i + 1 < count; ++i) AddTriangle(points[0], points[i], points[i + 1], color);
}

// `other` must be a different mesh, since push_back may move the vertices being looped over.
void MeshData::Append(const MeshData& other, const Matrix4& transform) {
    bool ok = false;
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with x doubled,
    // a normal along (1, 1, 0) must turn to (0.5, 1, 0). A matrix without an inverse, such as a
    // scale of zero on one axis, falls back to the transform itself.
    const Matrix4 normalMatrix = transform.Inverse(&ok).Transposed();
    for (const MeshVertex& v : other.vertices) {
        MeshVertex t = v;
        t.position = transform.MultiplyPoint3x4(v.position);
        t.normal = (ok ? normalMatrix : transform).MultiplyVector(v.normal).normalized();
        vertices.push_back(t);
    }
}

void MeshData::Bounds(Vector3* min, Vector3* max) const {
    Vector3 lo, hi;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i].position;
        // Starts from the first vertex, so a mesh lying away from the origin does not get the
        // origin in its box.
        if (i == 0) lo = hi = p;
        for (size_t k = 0; k < 3; ++k) {
            lo[k] = std::fmin(lo[k], p[k]);
            hi[k] = std::fmax(hi[k], p[k]);
        }
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

MeshData MeshData::Box(const Color& color) {
    MeshData m;
    const float h = 0.5f;
    // Each face listed clockwise seen from outside.
    const Vector3 faces[6][4] = {
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},      // top (+y)
        {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},  // bottom (-y)
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},  // front (-z, towards a default camera)
        {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}},      // back (+z)
        {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}},  // left (-x)
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},      // right (+x)
    };
    for (const auto& f : faces) m.AddPolygon(f, 4, color);
    return m;
}

// Makes 4 * segments - 4 triangles: two per side and segments - 2 for each cap. The count is
// clamped to 3 to 256, so 3 gives 8 triangles.
MeshData MeshData::Cylinder(int segments, const Color& color) {
    MeshData m;
    segments = Mathf::Clamp(segments, 3, 256);
    const float h = 0.5f, r = 0.5f;
    std::vector<Vector3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        // Angles run clockwise seen from above (+y) in a left-handed space: x = sin, z = cos.
        top.push_back({r * std::sin(a), h, r * std::cos(a)});
        bottom.push_back({r * std::sin(a), -h, r * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        // Wraps around, so the last side joins the last rim point to the first.
        const int j = (i + 1) % segments;
        const Vector3 side[4] = {bottom[j], top[j], top[i], bottom[i]};
        m.AddPolygon(side, 4, color);
    }
    m.AddPolygon(top.data(), top.size(), color);
    // The rim runs clockwise seen from above; reversed, it is clockwise from below, and the cap's
    // normal points down.
    std::vector<Vector3> cap(bottom.rbegin(), bottom.rend());
    m.AddPolygon(cap.data(), cap.size(), color);
    return m;
}

MeshData MeshData::Cone(int segments, const Color& color) {
    MeshData m;
    segments = Mathf::Clamp(segments, 3, 256);
    const float h = 0.5f, r = 0.5f;
    std::vector<Vector3> base;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        base.push_back({r * std::sin(a), -h, r * std::cos(a)});
    }
    const Vector3 apex{0, h, 0};
    // The next base point comes before the apex and the current one; swapping the two would turn
    // the normals inward.
    for (int i = 0; i < segments; ++i) m.AddTriangle(base[(i + 1) % segments], apex, base[i], color);
    std::vector<Vector3> cap(base.rbegin(), base.rend());
    m.AddPolygon(cap.data(), cap.size(), color);
    return m;
}

// A single-sided unit square at y = 0: its corner order gives the normal (0, 1, 0).
MeshData MeshData::Plane(const Color& color) {
    MeshData m;
    const float h = 0.5f;
    const Vector3 quad[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    m.AddPolygon(quad, 4, color);
    return m;
}

// Reads a "vertices" array of [x, y, z] and a "faces" array whose entries are index lists or
// objects with the list in "v" and an optional "color". Faces are gathered in a local mesh and
// moved to `out` only at the end, so any failure leaves `out` empty. An empty "faces" array still
// succeeds, with no triangles.
bool MeshData::FromJson(std::string_view text, std::string_view name, MeshData& out) {
    out.vertices.clear();
    const std::string where = "Mesh \"" + std::string(name) + "\": ";
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(where + "not valid JSON");
        return false;
    }
    Color defaultColor = Color::white();
    if (doc.contains("color") &&
        (!doc["color"].is_string() || !ParseHexColor(doc["color"].get<std::string>(), defaultColor))) {
        Log::Error(where + "bad \"color\"");
        return false;
    }
    const auto vs = doc.find("vertices");
    const auto fs = doc.find("faces");
    if (vs == doc.end() || !vs->is_array() || fs == doc.end() || !fs->is_array()) {
        Log::Error(where + "needs \"vertices\" and \"faces\" arrays");
        return false;
    }
    std::vector<Vector3> points;
    for (const auto& v : *vs) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Log::Error(where + "vertex " + std::to_string(points.size()) + " is not [x, y, z]");
            return false;
        }
        points.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    MeshData m;
    size_t faceIndex = 0;
    for (const auto& f : *fs) {
        const nlohmann::json* indices = &f;
        // Each face starts from the document's colour, so one face's own colour does not carry
        // over to the next.
        Color color = defaultColor;
        if (f.is_object()) {
            auto it = f.find("v");
            if (it == f.end()) {
                Log::Error(where + "face " + std::to_string(faceIndex) + " has no \"v\"");
                return false;
            }
            indices = &*it;
            if (f.contains("color") &&
                (!f["color"].is_string() || !ParseHexColor(f["color"].get<std::string>(), color))) {
                Log::Error(where + "face " + std::to_string(faceIndex) + " has a bad colour");
                return false;
            }
        }
        if (!indices->is_array() || indices->size() < 3) {
            Log::Error(where + "face " + std::to_string(faceIndex) + " needs at least three vertex indices");
            return false;
        }
        std::vector<Vector3> poly;
        for (const auto& i : *indices) {
            // Indices count from 0 and must be JSON integers: with 8 points, 7 is the last one
            // accepted, and 2.0 is refused.
            if (!i.is_number_integer() || i.get<long long>() < 0 ||
                i.get<long long>() >= static_cast<long long>(points.size())) {
                Log::Error(where + "face " + std::to_string(faceIndex) + " has an index out of range");
                return false;
            }
            poly.push_back(points[static_cast<size_t>(i.get<long long>())]);
        }
        m.AddPolygon(poly.data(), poly.size(), color);
        ++faceIndex;
    }
    out = std::move(m);
    return true;
}

}  // namespace engine
