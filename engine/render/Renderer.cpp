#include "engine/render/Renderer.h"

#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

// Flat shading: every triangle carries its face normal, so lighting computed
// per vertex is one value per face. Fog is linear in distance from the camera.
const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vColor;
out highp vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec4 base = aColor * uTint;
    vColor = vec4(base.rgb * (ambient + uLightColor * diffuse), base.a);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in highp vec3 vWorld;
uniform highp vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start); 1/0 disables
out vec4 outColor;
void main() {
    // Per fragment: distance is not linear across a triangle, and ground planes are big.
    highp float d = distance(vWorld, uCameraPos);
    float fog = clamp((d - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    outColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Interface quads, blob shadows and world canvases: premultiplied colour
// times the texture, or times its red channel for coverage textures (glyphs,
// the shadow disc), since WebGL 2 has no texture swizzle.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * aPos;
}
)";

const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = vColor * mix(t, vec4(t.r), uCoverage);
}
)";

struct ShadowVertex {
    float x, y, z;
    float u, v;
    uint32_t color;
};

void SetupUiAttributes(GLsizei stride, int posSize, size_t uvOffset, size_t colorOffset) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, posSize, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(colorOffset));
}

// Upper-left 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4& model, float out[9]) {
    bool ok = false;
    const Matrix4 inv = model.Inverse(&ok);
    const Matrix4 nm = ok ? inv.Transposed() : model;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = nm.At(r, c);
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (!m_context) return;
    GLuint buffers[] = {m_uiVbo, m_uiIbo, m_shadowVbo};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {m_uiVao, m_shadowVao};
    glDeleteVertexArrays(2, vaos);
}

bool Renderer::BuildShaders() {
    return m_meshShader.Build("mesh", kMeshVs, kMeshFs) && m_uiShader.Build("ui", kUiVs, kUiFs);
}

bool Renderer::Init(GpuContext& context, const RendererOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    m_context = &context;
    if (!context.MakeCurrent()) return false;
    if (!BuildShaders()) return false;

    const uint8_t white[4] = {255, 255, 255, 255};
    if (!m_white.Create(1, 1, TextureFormat::Rgba8, white)) return false;
    // The blob shadow: a soft disc of coverage, darkest in the middle.
    const int s = 64;
    std::vector<uint8_t> disc(static_cast<size_t>(s) * s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / s * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / s * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float t = Mathf::Clamp01(1 - d);
            disc[static_cast<size_t>(y) * s + x] = static_cast<uint8_t>(std::lround(255 * t * t * (3 - 2 * t)));
        }
    if (!m_shadowTexture.Create(s, s, TextureFormat::R8, disc.data())) return false;

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    SetupUiAttributes(sizeof(UiVertex), 2, offsetof(UiVertex, u), offsetof(UiVertex, color));
    glGenVertexArrays(1, &m_shadowVao);
    glGenBuffers(1, &m_shadowVbo);
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    SetupUiAttributes(sizeof(ShadowVertex), 3, offsetof(ShadowVertex, u), offsetof(ShadowVertex, color));
    glBindVertexArray(0);

    const auto atlasPath = options.atlasPath.empty() ? SpriteAtlas::DefaultPath() : options.atlasPath;
    const bool haveSprites = m_sprites.Load(atlasPath) && m_sprites.Upload();
    if (!haveSprites) Log::Error("Renderer: no sprite atlas at \"" + atlasPath.string() + "\"; sprites are not drawn");
    if (options.loadText && !m_text.Init()) Log::Error("Renderer: no fonts; text is not drawn");
    m_batcher = std::make_unique<UiBatcher>(haveSprites ? &m_sprites : nullptr, options.loadText ? &m_text : nullptr);

    m_ready = GlCheck("Renderer::Init");
    m_initSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m_ready;
}

void Renderer::BeginFrame(const Color& clearColor) {
    m_stats = {};
    m_boundTexture = 0;
    // Another context (a second offscreen target, a tool) may have been made current meanwhile.
    if (!m_ready || !m_context->MakeCurrent()) return;
    m_viewport = m_context->DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, m_context->Framebuffer());
    glViewport(0, 0, m_viewport.width, m_viewport.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::BindTexture(const Texture& t) {
    if (m_boundTexture == t.Id()) return;
    t.Bind(0);
    m_boundTexture = t.Id();
    ++m_stats.textureBinds;
}

void Renderer::DrawScene(const SceneDrawList& scene) {
    if (!m_ready) return;
    const Matrix4 viewProj = scene.camera.ViewProjection();

    // Opaque meshes. Triangles are clockwise seen from the front.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    m_meshShader.Use();
    glUniformMatrix4fv(m_meshShader.Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    const DirectionalLight& light = scene.light;
    const Vector3 dir = light.direction.normalized();
    glUniform3f(m_meshShader.Uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(m_meshShader.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(m_meshShader.Uniform("uAmbientSky"), light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
    glUniform3f(m_meshShader.Uniform("uAmbientGround"), light.ambientGround.r, light.ambientGround.g,
                light.ambientGround.b);
    glUniform3f(m_meshShader.Uniform("uCameraPos"), scene.camera.position.x, scene.camera.position.y,
                scene.camera.position.z);
    const FogSettings& fog = scene.fog;
    glUniform3f(m_meshShader.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b);
    const float range = fog.end - fog.start;
    if (fog.enabled && range > 0)
        glUniform2f(m_meshShader.Uniform("uFogRange"), fog.start, 1.0f / range);
    else
        glUniform2f(m_meshShader.Uniform("uFogRange"), 0, 0);
    const int modelLoc = m_meshShader.Uniform("uModel");
    const int normalLoc = m_meshShader.Uniform("uNormalMatrix");
    const int tintLoc = m_meshShader.Uniform("uTint");
    for (const MeshDraw& draw : scene.Meshes()) {
        const Mesh* mesh = m_meshes.Get(draw.mesh);
        if (!mesh) continue;
        float nm[9];
        NormalMatrix(draw.world, nm);
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, draw.world.data());
        glUniformMatrix3fv(normalLoc, 1, GL_FALSE, nm);
        glUniform4f(tintLoc, draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a);
        mesh->Draw();
        ++m_stats.drawCalls;
        ++m_stats.meshDraws;
        m_stats.triangles += mesh->VertexCount() / 3;
    }
    glDisable(GL_CULL_FACE);

    // Shadows and world canvases blend over the meshes, depth-tested, not depth-writing.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(scene, viewProj);
    for (const WorldCanvasDraw& canvas : scene.Canvases()) {
        if (!canvas.list || canvas.list->Empty()) continue;
        m_batcher->Build(*canvas.list, canvas.pixelsPerUnit);
        DrawUiGeometry(*m_batcher, viewProj * canvas.canvasToWorld);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    GlCheck("Renderer::DrawScene");
}

void Renderer::DrawShadows(const SceneDrawList& scene, const Matrix4& viewProj) {
    const auto& shadows = scene.Shadows();
    if (shadows.empty()) return;
    std::vector<ShadowVertex> verts;
    verts.reserve(shadows.size() * 6);
    for (const BlobShadow& s : shadows) {
        // Lifted a hair above the ground so it never fights with it for depth.
        const float y = s.position.y + 0.02f, r = s.radius;
        const uint32_t c = PackPremultiplied({0, 0, 0, Mathf::Clamp01(s.strength)});
        const ShadowVertex a{s.position.x - r, y, s.position.z - r, 0, 0, c};
        const ShadowVertex b{s.position.x + r, y, s.position.z - r, 1, 0, c};
        const ShadowVertex d{s.position.x + r, y, s.position.z + r, 1, 1, c};
        const ShadowVertex e{s.position.x - r, y, s.position.z + r, 0, 1, c};
        verts.insert(verts.end(), {a, b, d, a, d, e});
    }
    m_uiShader.Use();
    glUniformMatrix4fv(m_uiShader.Uniform("uMatrix"), 1, GL_FALSE, viewProj.data());
    glUniform1i(m_uiShader.Uniform("uTexture"), 0);
    glUniform1f(m_uiShader.Uniform("uCoverage"), 1);
    BindTexture(m_shadowTexture);
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ShadowVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<int>(verts.size() / 3);
}

void Renderer::DrawCanvas(const UiDrawList& list, Vector2 canvasSize) {
    if (!m_ready || list.Empty() || canvasSize.x <= 0 || canvasSize.y <= 0) return;
    // Text is rasterised for the pixels the canvas really covers.
    const float pixelScale = std::min(static_cast<float>(m_viewport.width) / canvasSize.x,
                                      static_cast<float>(m_viewport.height) / canvasSize.y);
    m_batcher->Build(list, pixelScale);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawUiGeometry(*m_batcher, Matrix4::Ortho(0, canvasSize.x, 0, canvasSize.y, -1, 1));
    glBindVertexArray(0);
    GlCheck("Renderer::DrawCanvas");
}

void Renderer::SyncGlyphPages() {
    GlyphAtlas& atlas = m_text.Atlas();
    if (m_glyphGeneration != atlas.Generation()) {
        // The atlas started over: every page is uploaded again from scratch.
        m_glyphPages.clear();
        m_glyphGeneration = atlas.Generation();
    }
    const int size = atlas.PageSize();
    while (static_cast<int>(m_glyphPages.size()) < atlas.PageCount()) {
        const int page = static_cast<int>(m_glyphPages.size());
        Texture t;
        t.Create(size, size, TextureFormat::R8, atlas.PagePixels(page));
        int y0, y1;
        atlas.TakeDirty(page, &y0, &y1);  // the whole page went up just now
        m_glyphPages.push_back(std::move(t));
        m_boundTexture = 0;
    }
    for (int page = 0; page < atlas.PageCount(); ++page) {
        int y0 = 0, y1 = 0;
        if (atlas.TakeDirty(page, &y0, &y1)) {
            m_glyphPages[page].Update(0, y0, size, y1 - y0, atlas.PagePixels(page) + static_cast<size_t>(y0) * size);
            m_boundTexture = 0;
        }
    }
}

const Texture& Renderer::TextureFor(UiTextureRef ref) const {
    switch (ref.kind) {
        case UiTextureKind::Sprites: return m_sprites.GetTexture().Valid() ? m_sprites.GetTexture() : m_white;
        case UiTextureKind::GlyphPage:
            return ref.page >= 0 && ref.page < static_cast<int>(m_glyphPages.size()) ? m_glyphPages[ref.page]
                                                                                     : m_white;
        case UiTextureKind::White: break;
    }
    return m_white;
}

void Renderer::DrawUiGeometry(const UiBatcher& batcher, const Matrix4& matrix) {
    if (batcher.Batches().empty()) return;
    SyncGlyphPages();
    m_uiShader.Use();
    glUniformMatrix4fv(m_uiShader.Uniform("uMatrix"), 1, GL_FALSE, matrix.data());
    glUniform1i(m_uiShader.Uniform("uTexture"), 0);
    const int coverageLoc = m_uiShader.Uniform("uCoverage");
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher.Vertices().size() * sizeof(UiVertex)),
                 batcher.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher.Indices().size() * sizeof(uint32_t)),
                 batcher.Indices().data(), GL_STREAM_DRAW);
    float coverage = -1;
    for (const UiBatch& b : batcher.Batches()) {
        if (b.indexCount == 0) continue;
        const float wantCoverage = b.texture.kind == UiTextureKind::GlyphPage ? 1.0f : 0.0f;
        if (wantCoverage != coverage) {
            glUniform1f(coverageLoc, wantCoverage);
            coverage = wantCoverage;
        }
        BindTexture(TextureFor(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++m_stats.drawCalls;
        ++m_stats.uiBatches;
        m_stats.triangles += static_cast<int>(b.indexCount / 3);
    }
}

void Renderer::EndFrame() {
    if (!m_ready) return;
    m_text.Trim();
    GlCheck("Renderer::EndFrame");
}

}  // namespace engine
