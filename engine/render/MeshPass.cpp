// The instanced opaque mesh pass.
//
//   programs  - flat shading, with and without fog, per-instance placement
//   batching  - culling, nearest-first order, draws grouped by mesh and program
//   drawing   - one instance buffer a frame, one call a batch
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// ----------------------------------------------------------------- programs

// Flat shading: every triangle carries its face normal, so lighting computed
// per vertex is one value per face. Fog is linear in view depth, which (unlike
// distance) interpolates exactly across a triangle, so the vertex program
// computes the unclamped fog amount and the fragment program only clamps it.
// Faces are one colour each (face normals, face colours), so the colour is a
// flat varying: a software rasteriser then interpolates one value per pixel.
// Placement and tint come per instance (locations 3 to 10).
//
// What both vertex programs share: the inputs, and the lit colour of the
// face with the vertex's world position and view depth.
#define QS_MESH_VS_COMMON                                                              \
    "#version 300 es\n"                                                                \
    "layout(location = 0) in vec3 aPos;\n"                                             \
    "layout(location = 1) in vec3 aNormal;\n"                                          \
    "layout(location = 2) in vec4 aColor;\n"                                           \
    "layout(location = 3) in mat4 aModel;\n"                                           \
    "layout(location = 7) in mat3 aNormalMatrix;\n"                                    \
    "layout(location = 10) in vec4 aTint;\n"                                           \
    "uniform mat4 uViewProj;\n"                                                        \
    "uniform vec3 uLightDir;\n"                                                        \
    "uniform vec3 uLightColor;\n"                                                      \
    "uniform vec3 uAmbientSky;\n"                                                      \
    "uniform vec3 uAmbientGround;\n"                                                   \
    "uniform vec4 uViewDepth;  // world position to view depth: dot(xyz, world) + w\n" \
    "uniform vec2 uFogRange;   // start, 1 / (end - start); 0 0 disables\n"            \
    "vec4 LitFace(out vec4 world, out float depth) {\n"                                \
    "    world = aModel * vec4(aPos, 1.0);\n"                                          \
    "    vec3 n = normalize(aNormalMatrix * aNormal);\n"                               \
    "    float diffuse = max(dot(n, -uLightDir), 0.0);\n"                              \
    "    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);\n"          \
    "    vec4 base = aColor * aTint;\n"                                                \
    "    depth = dot(uViewDepth.xyz, world.xyz) + uViewDepth.w;\n"                     \
    "    return vec4(base.rgb * (ambient + uLightColor * diffuse), base.a);\n"         \
    "}\n"

const char* kMeshVs = QS_MESH_VS_COMMON R"(
flat out vec4 vColor;  // one colour per face: nothing to interpolate
out float vFog;
void main() {
    vec4 world;
    float depth;
    vColor = LitFace(world, depth);
    vFog = (depth - uFogRange.x) * uFogRange.y;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    outColor = vec4(mix(vColor.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), vColor.a);
}
)";

// The same fog without the varying, for a perspective camera: there the clip
// w of a pixel is its view depth, and gl_FragCoord.w is one over it. A
// software rasteriser then interpolates nothing per pixel (the colour is
// flat), which made the fogged quay several milliseconds cheaper on llvmpipe.
const char* kMeshFsFogW = R"(#version 300 es
precision highp float;
flat in vec4 vColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
out vec4 outColor;
void main() {
    float fog = clamp((1.0 / gl_FragCoord.w - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    outColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Fog worked out per vertex, for a draw that lies wholly inside the fog's
// band (from start to end, so no pixel of it is clamped): the fog amount is
// linear in view depth, and so is the fogged colour of a one-coloured face,
// which perspective-correct interpolation then gives every pixel exactly. The
// fragment program only writes the colour it is handed, which on a software
// rasteriser is a quarter cheaper than the fog of kMeshFsFogW.
const char* kMeshVsFogged = QS_MESH_VS_COMMON R"(
uniform vec3 uFogColor;
out vec4 vColor;
void main() {
    vec4 world;
    float depth;
    vec4 lit = LitFace(world, depth);
    float fog = clamp((depth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vColor = vec4(mix(lit.rgb, uFogColor, fog), lit.a);
    gl_Position = uViewProj * world;
}
)";

#undef QS_MESH_VS_COMMON

const char* kMeshFsFogged = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The same for meshes wholly nearer than the fog: the colour as it is.
const char* kMeshFsClear = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
in float vFog;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

constexpr GLuint kModelLocation = 3, kNormalLocation = 7, kTintLocation = 10;

// Upper-left 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4& model, float out[9]) {
    bool ok = false;
    const Matrix4 inv = model.Inverse(&ok);
    const Matrix4 nm = ok ? inv.Transposed() : model;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = nm.At(r, c);
}

// The six planes of the view volume (inward, normalised) from a view-projection matrix.
struct Frustum {
    Vector4 planes[6];

    explicit Frustum(const Matrix4& vp) {
        const auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = std::sqrt(raw[i].x * raw[i].x + raw[i].y * raw[i].y + raw[i].z * raw[i].z);
            planes[i] = len > 0 ? raw[i] * (1.0f / len) : raw[i];
        }
    }
    bool Outside(Vector3 c, float radius) const {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return true;
        return false;
    }
};

// The largest factor by which the matrix stretches any direction's length, near enough: its longest axis.
float LargestScale(const Matrix4& w) {
    return std::sqrt(std::max({w.At(0, 0) * w.At(0, 0) + w.At(1, 0) * w.At(1, 0) + w.At(2, 0) * w.At(2, 0),
                               w.At(0, 1) * w.At(0, 1) + w.At(1, 1) * w.At(1, 1) + w.At(2, 1) * w.At(2, 1),
                               w.At(0, 2) * w.At(0, 2) + w.At(1, 2) * w.At(1, 2) + w.At(2, 2) * w.At(2, 2)}));
}

// Where the edge a-b meets depth `cut`, worked out from the same end whichever
// way round the edge is given: two triangles sharing an edge, and the pieces
// either side of a cut, get the same point to the last bit, so they meet
// without cracks.
Vector3 Crossing(Vector3 a, float da, Vector3 b, float db, float cut) {
    if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) std::swap(a, b), std::swap(da, db);
    return a + (b - a) * ((cut - da) / (db - da));
}

}  // namespace

void MeshPass::CutIntoBands(const std::vector<MeshVertex>& vertices, Vector4 depth, const float cuts[2],
                            std::vector<MeshVertex> bands[3], std::span<const Vector4> keepInside) {
    for (int k = 0; k < 3; ++k) bands[k].clear();
    const auto depthOf = [&](Vector3 p) { return depth.x * p.x + depth.y * p.y + depth.z * p.z + depth.w; };
    // A convex piece (positions and their depths), cut at each depth in turn.
    struct Point {
        Vector3 p;
        float d;
    };
    std::vector<Point> piece, below, above;
    for (size_t t = 0; t + 2 < vertices.size(); t += 3) {
        const MeshVertex& face = vertices[t];
        const auto outside = [&](const Vector4& p) {
            const auto side = [&](Vector3 q) { return p.x * q.x + p.y * q.y + p.z * q.z + p.w; };
            return side(face.position) < 0 && side(vertices[t + 1].position) < 0 &&
                   side(vertices[t + 2].position) < 0;
        };
        if (std::any_of(keepInside.begin(), keepInside.end(), outside)) continue;
        const float d0 = depthOf(face.position), d1 = depthOf(vertices[t + 1].position),
                    d2 = depthOf(vertices[t + 2].position);
        const float lo = std::min({d0, d1, d2}), hi = std::max({d0, d1, d2});
        // Most triangles lie in one band: kept whole.
        const int first = lo >= cuts[1] ? 2 : lo >= cuts[0] ? 1 : 0;
        const int last = hi <= cuts[0] ? 0 : hi <= cuts[1] ? 1 : 2;
        if (first == last) {
            bands[first].insert(bands[first].end(), vertices.begin() + static_cast<ptrdiff_t>(t),
                                vertices.begin() + static_cast<ptrdiff_t>(t + 3));
            continue;
        }
        piece = {{face.position, d0}, {vertices[t + 1].position, d1}, {vertices[t + 2].position, d2}};
        for (int band = first; band <= last && !piece.empty(); ++band) {
            below.clear();
            above.clear();
            if (band == last) {
                below.swap(piece);
            } else {
                const float cut = cuts[band];
                for (size_t k = 0; k < piece.size(); ++k) {
                    const Point& a = piece[k];
                    const Point& b = piece[(k + 1) % piece.size()];
                    if (a.d <= cut) below.push_back(a);
                    if (a.d >= cut) above.push_back(a);
                    if ((a.d < cut && b.d > cut) || (a.d > cut && b.d < cut)) {
                        const Point c{Crossing(a.p, a.d, b.p, b.d, cut), cut};
                        below.push_back(c);
                        above.push_back(c);
                    }
                }
                piece.swap(above);
            }
            // A fan over the convex piece, in the face's winding, normal and colour.
            for (size_t k = 1; below.size() >= 3 && k + 1 < below.size(); ++k)
                for (const Point* q : {&below[0], &below[k], &below[k + 1]})
                    bands[band].push_back({q->p, face.normal, face.color});
        }
    }
}

MeshPass::~MeshPass() {
    for (uint32_t buffer : {m_instanceBuffer, m_cutBuffer})
        if (buffer) {
            GLuint b = buffer;
            glDeleteBuffers(1, &b);
        }
    if (m_cutVao) {
        GLuint a = m_cutVao;
        glDeleteVertexArrays(1, &a);
    }
}

bool MeshPass::Build() {
    if (!m_programs[0].Build("mesh", kMeshVs, kMeshFs) ||
        !m_programs[1].Build("mesh-clear", kMeshVs, kMeshFsClear) ||
        !m_programs[2].Build("mesh-fog-w", kMeshVs, kMeshFsFogW) ||
        !m_programs[3].Build("mesh-fog-vertex", kMeshVsFogged, kMeshFsFogged))
        return false;
    GLuint b[2] = {};
    glGenBuffers(2, b);
    m_instanceBuffer = b[0];
    m_cutBuffer = b[1];
    // The cut pieces' vertex array: the layout of Mesh's, over the buffer streamed each frame.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    m_cutVao = vao;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_cutBuffer);
    Mesh::PointAttributesAtBoundBuffer();
    glBindVertexArray(0);
    return GlCheck("MeshPass::Build");
}

// ----------------------------------------------------------------- batching

void MeshPass::Draw(const SceneDrawList& scene, MeshLibrary& meshes, RenderStats& stats) {
    const auto& draws = scene.Meshes();
    if (draws.empty() || !m_instanceBuffer) return;
    const Matrix4 viewProj = scene.camera.ViewProjection();
    const Matrix4& view = scene.camera.view;
    const FogSettings& fog = scene.fog;
    const float range = fog.end - fog.start;
    const bool fogOn = fog.enabled && range > 0;
    const Frustum frustum(viewProj);
    // Clip w equal to view depth (a perspective camera looking along +z): the
    // fogged program reads the depth from gl_FragCoord.w.
    const Matrix4& proj = scene.camera.projection;
    const int fogProgram =
        proj.At(3, 0) == 0 && proj.At(3, 1) == 0 && proj.At(3, 2) == 1 && proj.At(3, 3) == 0 ? 2 : 0;

    const size_t n = draws.size();
    m_order.resize(n);
    m_depth.resize(n);
    m_meshOf.resize(n);
    m_radius.resize(n);
    m_nearest.resize(n);
    m_farthest.resize(n);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        m_meshOf[i] = meshes.Get(draws[i].mesh);
        if (!m_meshOf[i]) continue;
        const Vector3 centre = draws[i].world.GetTranslation();
        m_radius[i] = m_meshOf[i]->Radius() * LargestScale(draws[i].world);
        if (frustum.Outside(centre, m_radius[i])) {
            ++stats.meshesCulled;
            continue;
        }
        m_depth[i] = view.MultiplyPoint3x4(centre).z;
        // The box's depth range: its centre's depth give or take each placed
        // half axis along the view direction. Much tighter than the sphere
        // for a tall crane or a long deck, so fewer draws straddle the fog.
        const Matrix4& w = draws[i].world;
        const Vector3 c = m_meshOf[i]->BoxCentre(), h = m_meshOf[i]->BoxHalfSize();
        const float boxDepth = view.MultiplyPoint3x4(w.MultiplyPoint3x4(c)).z;
        float reach = 0;
        for (size_t a = 0; a < 3; ++a) {
            const Vector3 axis{w.At(0, a), w.At(1, a), w.At(2, a)};
            reach +=
                h[a] * std::abs(view.At(2, 0) * axis.x + view.At(2, 1) * axis.y + view.At(2, 2) * axis.z);
        }
        // Both bound every vertex; the sphere is the tighter one for a round mesh.
        m_nearest[i] = std::max(boxDepth - reach, m_depth[i] - m_radius[i]);
        m_farthest[i] = std::min(boxDepth + reach, m_depth[i] + m_radius[i]);
        m_order[kept++] = static_cast<uint32_t>(i);
    }
    m_order.resize(kept);
    // Nearest first by the far side of each bounding sphere: for a small mesh
    // that is about its centre, while a large flat one (the quay's ground,
    // the decks) under everything else goes after what stands on it, so the
    // depth test rejects its hidden pixels instead of everything on top
    // painting over it a second time.
    std::stable_sort(m_order.begin(), m_order.end(), [&](uint32_t a, uint32_t b) {
        return m_depth[a] + m_radius[a] < m_depth[b] + m_radius[b];
    });

    // The fog program for what lies from `nearest` to `farthest` away.
    const auto programFor = [&](float nearest, float farthest) {
        if (!fogOn || farthest <= fog.start) return 1;
        return nearest >= fog.start && farthest <= fog.end ? kFogByVertex : fogProgram;
    };
    // A large draw across the fog's start or end is cut there on the CPU:
    // its nearer pieces drawn fog-free and the rest fogged per vertex, both
    // exact, instead of all of it fogged per pixel.
    const auto cutAtFog = [&](uint32_t i) {
        const Matrix4& w = draws[i].world;
        // View depth as a function of the mesh's own positions.
        const auto column = [&](int c) {
            return view.At(2, 0) * w.At(0, c) + view.At(2, 1) * w.At(1, c) + view.At(2, 2) * w.At(2, c);
        };
        const Vector4 depth{column(0), column(1), column(2), column(3) + view.At(2, 3)};
        // The view volume's planes in the mesh's own space, to leave out what lies outside it.
        Vector4 planes[6];
        for (size_t p = 0; p < 6; ++p) {
            const Vector4& f = frustum.planes[p];
            const auto dot = [&](int c) {
                return f.x * w.At(0, c) + f.y * w.At(1, c) + f.z * w.At(2, c) + f.w * w.At(3, c);
            };
            planes[p] = {dot(0), dot(1), dot(2), dot(3)};
        }
        const float cuts[2] = {fog.start, fog.end};
        CutIntoBands(m_meshOf[i]->Vertices(), depth, cuts, m_bands, planes);
        bool drawn = false;
        const auto add = [&](int program, size_t from, size_t to) {
            int count = 0;
            for (size_t k = from; k < to; ++k) count += static_cast<int>(m_bands[k].size());
            if (count == 0) return;
            drawn = true;
            const int first = static_cast<int>(m_cutVertices.size());
            for (size_t k = from; k < to; ++k)
                m_cutVertices.insert(m_cutVertices.end(), m_bands[k].begin(), m_bands[k].end());
            m_slots.push_back({static_cast<uint32_t>(m_batches.size()), i});
            m_batches.push_back({m_meshOf[i], program, first, count, 0, 1, true});
        };
        add(1, 0, 1);             // nearer than the fog: no fog
        add(kFogByVertex, 1, 3);  // in the band, and past its end (every vertex fully fogged)
        ++(drawn ? stats.meshDraws : stats.meshesCulled);  // its sphere reached into the view, none of it did
    };
    // Batches in order of their nearest instance; count each one's instances.
    m_batches.clear();
    m_batchIndex.clear();
    m_slots.clear();
    m_cutVertices.clear();
    for (uint32_t i : m_order) {
        const Mesh* mesh = m_meshOf[i];
        const int program = programFor(m_nearest[i], m_farthest[i]);
        if (program == fogProgram && m_farthest[i] - m_nearest[i] > kCutDepthSpan && m_cutVao) {
            cutAtFog(i);
            continue;
        }
        const uintptr_t key = reinterpret_cast<uintptr_t>(mesh) | static_cast<uintptr_t>(program);
        auto [it, added] = m_batchIndex.try_emplace(key, static_cast<uint32_t>(m_batches.size()));
        if (added) m_batches.push_back({mesh, program, 0, mesh->VertexCount(), 0, 0, false});
        m_slots.push_back({it->second, i});
        ++m_batches[it->second].count;
    }
    if (m_batches.empty()) return;
    uint32_t total = 0;
    m_cursor.resize(m_batches.size());
    for (size_t b = 0; b < m_batches.size(); ++b) {
        m_batches[b].first = total;
        m_cursor[b] = total;
        total += m_batches[b].count;
    }
    // Each draw into its batch's run, nearest first.
    m_instances.resize(total);
    for (const Slot& slot : m_slots) {
        Instance& inst = m_instances[m_cursor[slot.batch]++];
        const MeshDraw& d = draws[slot.draw];
        std::copy(d.world.m, d.world.m + 16, inst.model);
        NormalMatrix(d.world, inst.normal);
        inst.tint[0] = d.tint.r;
        inst.tint[1] = d.tint.g;
        inst.tint[2] = d.tint.b;
        inst.tint[3] = d.tint.a;
    }

    // ------------------------------------------------------------- drawing

    const DirectionalLight& light = scene.light;
    const Vector3 dir = light.direction.normalized();
    bool used[kPrograms] = {};
    for (const Batch& b : m_batches) used[b.program] = true;
    for (int k = 0; k < kPrograms; ++k) {
        if (!used[k]) continue;
        ShaderProgram& sh = m_programs[k];
        sh.Use();
        glUniformMatrix4fv(sh.Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
        glUniform3f(sh.Uniform("uLightDir"), dir.x, dir.y, dir.z);
        glUniform3f(sh.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
        glUniform3f(sh.Uniform("uAmbientSky"), light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
        glUniform3f(sh.Uniform("uAmbientGround"), light.ambientGround.r, light.ambientGround.g,
                    light.ambientGround.b);
        // View depth is the third row of the view matrix (the camera looks along +z).
        glUniform4f(sh.Uniform("uViewDepth"), view.At(2, 0), view.At(2, 1), view.At(2, 2), view.At(2, 3));
        if (k != 1) {
            glUniform3f(sh.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
            glUniform2f(sh.Uniform("uFogRange"), fog.start, 1.0f / range);
        } else {
            glUniform2f(sh.Uniform("uFogRange"), 0, 0);
        }
    }

    if (!m_cutVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m_cutBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_cutVertices.size() * sizeof(MeshVertex)),
                     m_cutVertices.data(), GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Instance)),
                 m_instances.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Instance);
    int current = -1;
    for (const Batch& b : m_batches) {
        if (b.program != current) {
            m_programs[b.program].Use();
            current = b.program;
        }
        if (b.cut)
            glBindVertexArray(m_cutVao);
        else
            b.mesh->Bind();
        // The per-instance attributes live in the mesh's vertex array; point
        // them at this batch's run of the instance buffer.
        const size_t base = static_cast<size_t>(b.first) * sizeof(Instance);
        const auto attribute = [&](GLuint location, GLint size, size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offset));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint c = 0; c < 4; ++c) attribute(kModelLocation + c, 4, offsetof(Instance, model) + c * 16);
        for (GLuint c = 0; c < 3; ++c) attribute(kNormalLocation + c, 3, offsetof(Instance, normal) + c * 12);
        attribute(kTintLocation, 4, offsetof(Instance, tint));
        glDrawArraysInstanced(GL_TRIANGLES, b.firstVertex, b.vertexCount, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.meshBatches;
        if (!b.cut) stats.meshDraws += static_cast<int>(b.count);  // a cut draw is counted by cutAtFog
        stats.triangles += b.vertexCount / 3 * static_cast<int>(b.count);
    }
    glBindVertexArray(0);
}

}  // namespace engine
