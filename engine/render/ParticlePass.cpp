/*
 * Expands the scene's particles into world-space triangles on the CPU and hands them to GL as one
 * freshly filled vertex buffer. Draw is the way in: it calls Build, which makes the GL objects on
 * first use, then sorts, builds the corners, sets the uniforms and submits. The outcome of that
 * first Build is kept in m_state, which the destructor also reads to know whether there is
 * anything to delete. Both Draw and the destructor need the GL context current.
 */
#include "engine/render/ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/UiBatcher.h"

namespace engine {

namespace {

// vShape picks the outline: one weight per shape, set per quad (flat).
const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
uniform vec4 uViewDepth;   // world position to view depth: dot(xyz, world) + w
uniform vec2 uFogRange;    // start, 1 / (end - start); 0 0 disables
out vec2 vUv;
out vec4 vColor;
out float vFog;
flat out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    float depth = dot(uViewDepth.xyz, aPos) + uViewDepth.w;
    vFog = clamp((depth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vShape = vec3(aShape < 0.5 ? 1.0 : 0.0, aShape > 0.5 && aShape < 1.5 ? 1.0 : 0.0, aShape > 1.5 ? 1.0 : 0.0);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Soft: a round puff fading to its rim. Star: four points along the axes,
// thin between them. Square: the whole quad. Colours are premultiplied, so
// fog mixes towards the fog colour scaled by the particle's coverage.
const char* kParticleFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
flat in vec3 vShape;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    float d = length(vUv);
    float soft = clamp(1.0 - d, 0.0, 1.0);
    soft = soft * soft * (3.0 - 2.0 * soft);
    vec2 a = abs(vUv);
    float star = clamp((1.0 - d - 6.0 * a.x * a.y) * 3.0, 0.0, 1.0);
    float cover = dot(vShape, vec3(soft, star, 1.0));
    vec3 rgb = vColor.rgb * (1.0 - vFog) + uFogColor * vColor.a * vFog;
    outColor = vec4(rgb, vColor.a) * cover;
}
)";

}  // namespace

// Buffer and vertex array exist only in state 1, so a pass that never drew, or whose program
// failed, makes no GL call here.
ParticlePass::~ParticlePass() {
    if (m_state != 1) return;
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

// Tries once: a failure is kept as -1, so later calls return false without compiling or logging
// again.
bool ParticlePass::Build() {
    if (m_state == 0) {
        m_state = m_shader.Build("particles", kParticleVs, kParticleFs) ? 1 : -1;
        if (m_state < 0) {
            Log::Error("Renderer: the particle program does not build; particles are not drawn");
            return false;
        }
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        // The vertex array records whichever buffer is bound at this call, so m_vbo has to be
        // bound first. Draw may refill the buffer later because its name stays the same.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // Normalised bytes: 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, shape)));
        glBindVertexArray(0);
    }
    return m_state > 0;
}

int ParticlePass::Draw(const SceneDrawList& scene) {
    const std::vector<ParticleDraw>& particles = scene.Particles();
    // The empty test comes first, so scenes without particles never compile the program.
    if (particles.empty() || !Build()) return 0;
    const Matrix4& view = scene.camera.view;
    // The camera's right and up in the world: the first two rows of the view matrix.
    const Vector3 right{view.At(0, 0), view.At(0, 1), view.At(0, 2)};
    const Vector3 up{view.At(1, 0), view.At(1, 1), view.At(1, 2)};

    // Indices are sorted instead of the particles, which belong to the const scene; m_depth stays
    // in the scene's order and is looked up by index.
    m_order.resize(particles.size());
    m_depth.resize(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        m_order[i] = static_cast<uint32_t>(i);
        m_depth[i] = view.MultiplyPoint3x4(particles[i].position).z;
    }
    // Stable, so particles at equal depth keep the scene's order. Depths 2, 5, 5 give the order 1,
    // 2, 0.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](uint32_t a, uint32_t b) { return m_depth[a] > m_depth[b]; });

    m_vertices.clear();
    m_vertices.reserve(particles.size() * 6);
    for (uint32_t index : m_order) {
        const ParticleDraw& p = particles[index];
        Color c = p.color;
        uint32_t packed = PackPremultiplied(c);
        // With the caller's blend (one, one minus source alpha), alpha 0 keeps the whole
        // destination: 0x80402010 becomes 0x00402010. The shader scales the fog colour by alpha
        // too, so an additive particle fades out in fog instead of adding the fog's colour.
        if (p.additive) packed &= 0x00ffffffu;  // no coverage: the colour is added
        const float r = p.rotation * Mathf::Deg2Rad, half = p.size * 0.5f;
        // The quad's half-axes, turned within the camera plane: at 90 degrees ax points along up
        // and ay along minus right.
        const Vector3 ax = (right * std::cos(r) + up * std::sin(r)) * half;
        const Vector3 ay = (up * std::cos(r) - right * std::sin(r)) * half;
        const float shape = static_cast<float>(p.shape);
        // The corner's -1..1 coordinates serve as position and uv alike, so the shader measures
        // its outline from the centre: 1 at the middle of an edge, about 1.41 at a corner.
        auto corner = [&](float u, float v) {
            const Vector3 w = p.position + ax * u + ay * v;
            return Vertex{w.x, w.y, w.z, u, v, packed, shape};
        };
        const Vertex a = corner(-1, -1), b = corner(-1, 1), d = corner(1, 1), e = corner(1, -1);
        // Two triangles sharing the diagonal a-d, six vertices per particle as reserved above.
        m_vertices.insert(m_vertices.end(), {a, b, d, a, d, e});
    }

    const FogSettings& fog = scene.fog;
    const float range = fog.end - fog.start;
    m_shader.Use();
    glUniformMatrix4fv(m_shader.Uniform("uViewProj"), 1, GL_FALSE, scene.camera.ViewProjection().data());
    // The view matrix's third row gives the same depth the quads were sorted by.
    glUniform4f(m_shader.Uniform("uViewDepth"), view.At(2, 0), view.At(2, 1), view.At(2, 2), view.At(2, 3));
    glUniform3f(m_shader.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
    // An empty or reversed range would divide by zero or turn the fog around, so it counts as
    // disabled. With start 20 and end 70 the factor is 0.02, and a depth of 45 is half fogged.
    if (fog.enabled && range > 0)
        glUniform2f(m_shader.Uniform("uFogRange"), fog.start, 1.0f / range);
    else
        glUniform2f(m_shader.Uniform("uFogRange"), 0, 0);
    glBindVertexArray(m_vao);
    // Binding the vertex array does not bind its buffer for uploads, so glBufferData needs this.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    glBindVertexArray(0);
    if (GlCheckEachPass()) GlCheck("ParticlePass::Draw");
    return static_cast<int>(m_vertices.size() / 3);
}

}  // namespace engine
