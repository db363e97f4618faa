#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

// Blob shadows: the soft disc is worked out from the quad's coordinates
// rather than fetched from a texture (cheaper on a software rasteriser).
const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out float vStrength;
void main() {
    vUv = aUv * 2.0 - 1.0;
    vStrength = aColor.a;
    gl_Position = uMatrix * aPos;
}
)";

const char* kShadowFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vStrength;
out vec4 outColor;
void main() {
    float t = clamp(1.0 - length(vUv), 0.0, 1.0);
    outColor = vec4(0.0, 0.0, 0.0, vStrength * t * t * (3.0 - 2.0 * t));
}
)";

// Interface quads, blob shadows and world canvases, in premultiplied colour.
// Three fragment programs share one vertex program: solid colour (no texture
// fetch, which is what full-screen dimming costs on a software rasteriser),
// colour texture, and coverage in the red channel (glyphs, the shadow disc;
// WebGL 2 has no texture swizzle). Separate programs rather than a branch:
// llvmpipe runs both sides of a branch, fetch included.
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

const char* kUiFsSolid = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

const char* kUiFsTexture = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

const char* kUiFsCoverage = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv).r;
}
)";

// Canvas units to clip space for a canvas lying parallel to the screen (a
// panel turned to face the camera): a matrix without rotation or perspective
// that puts every corner of what the canvas draws (`x0..x1`, `y0..y1`) within
// a quarter of a pixel of where `canvasToClip` puts it, so the canvas's
// rectangles stay exact rectangles on screen. None when the canvas is turned
// away from the screen or reaches behind the near or past the far plane.
std::optional<Matrix4> ScreenAlignedMatrix(const Matrix4& canvasToClip, float x0, float y0, float x1,
                                           float y1, IntSize viewport) {
    const Vector4 o = canvasToClip * Vector4(0, 0, 0, 1);
    const Vector4 ex = canvasToClip * Vector4(1, 0, 0, 0);
    const Vector4 ey = canvasToClip * Vector4(0, 1, 0, 0);
    if (!(o.w > 0)) return std::nullopt;
    Matrix4 flat;
    flat.At(0, 0) = ex.x / o.w;
    flat.At(1, 1) = ey.y / o.w;
    flat.At(2, 2) = 0;
    flat.At(0, 3) = o.x / o.w;
    flat.At(1, 3) = o.y / o.w;
    const float halfW = static_cast<float>(viewport.width) * 0.5f;
    const float halfH = static_cast<float>(viewport.height) * 0.5f;
    for (const float x : {x0, x1})
        for (const float y : {y0, y1}) {
            const Vector4 c = canvasToClip * Vector4(x, y, 0, 1);
            if (!(c.w > 0) || c.z < -c.w || c.z > c.w) return std::nullopt;
            const float dx = (c.x / c.w - (flat.At(0, 0) * x + flat.At(0, 3))) * halfW;
            const float dy = (c.y / c.w - (flat.At(1, 1) * y + flat.At(1, 3))) * halfH;
            if (std::abs(dx) > 0.25f || std::abs(dy) > 0.25f) return std::nullopt;
        }
    return flat;
}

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
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(colorOffset));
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

bool Renderer::BuildUiShaders() {
    return m_uiShaders[0].Build("ui-solid", kUiVs, kUiFsSolid) &&
           m_uiShaders[1].Build("ui-texture", kUiVs, kUiFsTexture) &&
           m_uiShaders[2].Build("ui-coverage", kUiVs, kUiFsCoverage);
}

bool Renderer::BuildWorldShaders() {
    if (m_worldShaders == 0) {
        const bool ok = m_meshPass.Build() && m_shadowShader.Build("shadow", kShadowVs, kShadowFs);
        m_worldShaders = ok ? 1 : -1;
        if (!ok) Log::Error("Renderer: the 3D programs do not build; the world is not drawn");
    }
    return m_worldShaders > 0;
}

// The browser build has no threads (they need cross-origin isolation that
// ordinary hosting does not give): there the preparation runs inside Init,
// within the first frame.
#if defined(__EMSCRIPTEN__)
constexpr std::launch kPreparePolicy = std::launch::deferred;
#else
constexpr std::launch kPreparePolicy = std::launch::async;
#endif

void Renderer::Prepare(const RendererOptions& options) {
    if (m_preparing.valid() || m_ready) return;
    const auto atlasPath = options.atlasPath.empty() ? SpriteAtlas::DefaultPath() : options.atlasPath;
    const bool loadText = options.loadText;
    // Only the atlas and the text system are touched there, and nothing reads
    // them before Init has waited for the result.
    m_preparing = std::async(kPreparePolicy, [this, atlasPath, loadText] {
        Prepared p;
        p.sprites = m_sprites.Load(atlasPath);
        if (!p.sprites)
            Log::Error("Renderer: no sprite atlas at \"" + atlasPath.string() + "\"; sprites are not drawn");
        p.text = loadText && m_text.Init();
        if (loadText && !p.text) Log::Error("Renderer: no fonts; text is not drawn");
        return p;
    });
}

bool Renderer::Init(GpuContext& context, const RendererOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    m_context = &context;
    Prepare(options);  // when the caller did not: decoding and font lookup overlap the GL set-up
    if (!context.MakeCurrent() || !BuildUiShaders()) {
        m_preparing.wait();
        return false;
    }

    const uint8_t white[4] = {255, 255, 255, 255};
    if (!m_white.Create(1, 1, TextureFormat::Rgba8, white)) return false;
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

    const Prepared prepared = m_preparing.get();
    const bool haveSprites = prepared.sprites && m_sprites.Upload();
    m_batcher =
        std::make_unique<UiBatcher>(haveSprites ? &m_sprites : nullptr, prepared.text ? &m_text : nullptr);

    m_ready = GlCheck("Renderer::Init");
    m_initSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m_ready;
}

void Renderer::BeginFrame(const Color& clearColor, bool clear) {
    m_stats = {};
    m_boundTexture = 0;
    // Another context (a second offscreen target, a tool) may have been made current meanwhile.
    if (!m_ready || !m_context->MakeCurrent()) return;
    m_viewport = m_context->DrawableSize();
    // The frame's two framebuffers, asked for once (a window's may follow its size).
    m_sceneFramebuffer = m_context->Framebuffer();
    m_interfaceFramebuffer = m_context->InterfaceFramebuffer();
    m_boundFramebuffer = m_sceneFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    glViewport(0, 0, m_viewport.width, m_viewport.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    // Depth is cleared by DrawScene, only in frames that have a 3D pass:
    // interface-only frames (loading) save a full-screen clear. The colour
    // clear waits for what draws first: a 3D pass clears colour and depth in
    // one call, which on llvmpipe costs one full-screen clear instead of two.
    m_clearPending = clear;
}

void Renderer::FlushClear() {
    if (!m_clearPending) return;
    glClear(GL_COLOR_BUFFER_BIT);
    m_clearPending = false;
}

bool Renderer::CanKeep() const {
    return m_ready && m_context->Samples() == 0;
}

bool Renderer::Keep() {
    if (!CanKeep() || m_viewport.width <= 0 || m_viewport.height <= 0) return false;
    FlushClear();
    if (!(m_kept.Size() == m_viewport) && !m_kept.Create(m_viewport, 0, false, "Kept frame")) return false;
    RenderTarget::CopyColor(m_sceneFramebuffer, m_kept.Framebuffer(), m_viewport);
    m_boundFramebuffer = m_sceneFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return GlCheck("Renderer::Keep");
}

bool Renderer::Restore() {
    if (!CanKeep() || !m_kept.Valid() || !(m_kept.Size() == m_viewport)) return false;
    RenderTarget::CopyColor(m_kept.Framebuffer(), m_sceneFramebuffer, m_viewport);
    m_boundFramebuffer = m_sceneFramebuffer;  // CopyColor leaves its target bound
    m_clearPending = false;                   // the copy covers the whole drawable
    return GlCheck("Renderer::Restore");
}

void Renderer::BindFramebuffer(uint32_t fbo) {
    if (m_boundFramebuffer == fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    m_boundFramebuffer = fbo;
}

void Renderer::BindTexture(const Texture& t) {
    if (m_boundTexture == t.Id()) return;
    t.Bind(0);
    m_boundTexture = t.Id();
    ++m_stats.textureBinds;
}

void Renderer::DrawScene(const SceneDrawList& scene) {
    if (!m_ready || !BuildWorldShaders()) return;
    const Matrix4 viewProj = scene.camera.ViewProjection();
    BindFramebuffer(m_sceneFramebuffer);

    // Each scene starts with its own depth. Opaque meshes: triangles are
    // clockwise seen from the front.
    glDepthMask(GL_TRUE);
    // Stencil too, in case a driver hands the window a packed depth-stencil
    // buffer: clearing only its depth half is a slow partial clear.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (m_clearPending ? GL_COLOR_BUFFER_BIT : 0));
    m_clearPending = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    m_meshPass.Draw(scene, m_meshes, m_stats);
    // Hands the meshes to the driver now: a software rasteriser's threads then
    // draw them while this thread still prepares and submits the interface,
    // instead of everything waiting for the end of the frame.
    glFlush();
    glDisable(GL_CULL_FACE);

    // Shadows, particles and world canvases blend over the meshes, depth-tested, not depth-writing.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(scene, viewProj);
    DrawTrails(scene, viewProj);
    if (const int triangles = m_particles.Draw(scene)) {
        ++m_stats.drawCalls;
        m_stats.triangles += triangles;
    }
    DrawWorldCanvases(scene, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    if (GlCheckEachPass()) GlCheck("Renderer::DrawScene");
}

// A canvas facing the camera (a floor's panel, a sign) is interface placed in
// the world: it is drawn over the scene, as a label would be, in the scene's
// order of canvases, and a lamp post in front of it does not cut through its
// text. Drawn so, its rectangles stay exact and it goes to the interface's
// framebuffer, where a software rasteriser draws them several times faster.
// A canvas turned away from the camera stays in the scene, depth-tested
// against the meshes.
void Renderer::DrawWorldCanvases(const SceneDrawList& scene, const Matrix4& viewProj) {
    for (const WorldCanvasDraw& canvas : scene.Canvases()) {
        if (!canvas.list || canvas.list->Empty()) continue;
        m_batcher->Build(*canvas.list, canvas.pixelsPerUnit);
        const std::vector<UiVertex>& verts = m_batcher->Vertices();
        if (verts.empty()) continue;
        float x0 = verts[0].x, y0 = verts[0].y, x1 = x0, y1 = y0;
        for (const UiVertex& v : verts) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const Matrix4 toClip = viewProj * canvas.canvasToWorld;
        if (const std::optional<Matrix4> flat = ScreenAlignedMatrix(toClip, x0, y0, x1, y1, m_viewport)) {
            BindFramebuffer(m_interfaceFramebuffer);
            glDisable(GL_DEPTH_TEST);
            DrawUiGeometry(*m_batcher, *flat);
        } else {
            BindFramebuffer(m_sceneFramebuffer);
            glEnable(GL_DEPTH_TEST);
            DrawUiGeometry(*m_batcher, toClip);
        }
    }
}

void Renderer::DrawShadows(const SceneDrawList& scene, const Matrix4& viewProj) {
    const auto& shadows = scene.Shadows();
    if (shadows.empty()) return;
    // An octagon around each disc: a quad's corners are a fifth of its area
    // and all of it transparent, still blended at full cost.
    static const float kRim = 1.0f / std::cos(Mathf::PI / 8);  // octagon that just contains the unit circle
    std::vector<ShadowVertex> verts;
    verts.reserve(shadows.size() * 18);
    for (const BlobShadow& s : shadows) {
        // Lifted a hair above the ground so it never fights with it for depth.
        const float y = s.position.y + 0.02f;
        const uint32_t c = PackPremultiplied({0, 0, 0, Mathf::Clamp01(s.strength)});
        ShadowVertex ring[8];
        for (int i = 0; i < 8; ++i) {
            const float a = (static_cast<float>(i) + 0.5f) * Mathf::PI / 4;
            const float dx = std::cos(a) * kRim, dz = std::sin(a) * kRim;
            // uv spans 0..1 over the disc's radius (the shader measures from the centre).
            ring[i] = {s.position.x + dx * s.radius,
                       y,
                       s.position.z + dz * s.radius,
                       0.5f + dx * 0.5f,
                       0.5f + dz * 0.5f,
                       c};
        }
        for (int i = 1; i + 1 < 8; ++i) verts.insert(verts.end(), {ring[0], ring[i], ring[i + 1]});
    }
    m_shadowShader.Use();
    glUniformMatrix4fv(m_shadowShader.Uniform("uMatrix"), 1, GL_FALSE, viewProj.data());
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ShadowVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<int>(verts.size() / 3);
}

void Renderer::DrawTrails(const SceneDrawList& scene, const Matrix4& viewProj) {
    const auto& trails = scene.Trails();
    if (trails.size() < 3) return;
    // The shadows' vertex layout and the interface's solid-colour program:
    // a ribbon is flat colour, blended like everything else here.
    std::vector<ShadowVertex> verts;
    verts.reserve(trails.size());
    for (const TrailVertex& v : trails)
        verts.push_back({v.position.x, v.position.y, v.position.z, 0, 0, PackPremultiplied(v.color)});
    ShaderProgram& solid = m_uiShaders[0];
    solid.Use();
    glUniformMatrix4fv(solid.Uniform("uMatrix"), 1, GL_FALSE, viewProj.data());
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ShadowVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 3 * 3));
    ++m_stats.drawCalls;
    ++m_stats.trailBatches;
    m_stats.triangles += static_cast<int>(verts.size() / 3);
}

void Renderer::DrawCanvas(const UiDrawList& list, Vector2 canvasSize, size_t begin, size_t end) {
    if (!m_ready || list.Empty() || canvasSize.x <= 0 || canvasSize.y <= 0) return;
    FlushClear();
    // Text is rasterised for the pixels the canvas really covers.
    const float pixelScale = std::min(static_cast<float>(m_viewport.width) / canvasSize.x,
                                      static_cast<float>(m_viewport.height) / canvasSize.y);
    m_batcher->Build(list, pixelScale, begin, end);
    BindFramebuffer(m_interfaceFramebuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawUiGeometry(*m_batcher, Matrix4::Ortho(0, canvasSize.x, 0, canvasSize.y, -1, 1));
    glBindVertexArray(0);
    if (GlCheckEachPass()) GlCheck("Renderer::DrawCanvas");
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
            m_glyphPages[page].Update(0, y0, size, y1 - y0,
                                      atlas.PagePixels(page) + static_cast<size_t>(y0) * size);
            m_boundTexture = 0;
        }
    }
}

const Texture& Renderer::TextureFor(UiTextureRef ref) const {
    switch (ref.kind) {
        case UiTextureKind::Sprites:
            return m_sprites.GetTexture().Valid() ? m_sprites.GetTexture() : m_white;
        case UiTextureKind::GlyphPage:
            return ref.page >= 0 && ref.page < static_cast<int>(m_glyphPages.size()) ? m_glyphPages[ref.page]
                                                                                     : m_white;
        case UiTextureKind::White:
            break;
    }
    return m_white;
}

void Renderer::DrawUiGeometry(const UiBatcher& batcher, const Matrix4& matrix) {
    if (batcher.Batches().empty()) return;
    SyncGlyphPages();
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher.Vertices().size() * sizeof(UiVertex)),
                 batcher.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batcher.Indices().size() * sizeof(uint32_t)),
                 batcher.Indices().data(), GL_STREAM_DRAW);
    int mode = -1;
    bool matrixSet[3] = {false, false, false};
    bool blending = true;  // callers enter with premultiplied blending on
    for (const UiBatch& b : batcher.Batches()) {
        if (b.indexCount == 0) continue;
        // Opaque solid colours skip the read-modify-write of blending.
        if (b.opaque == blending) {
            blending = !b.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        const int wantMode =
            b.texture.kind == UiTextureKind::White ? 0 : (b.texture.kind == UiTextureKind::GlyphPage ? 2 : 1);
        if (wantMode != mode) {
            ShaderProgram& shader = m_uiShaders[wantMode];
            shader.Use();
            if (!matrixSet[wantMode]) {
                glUniformMatrix4fv(shader.Uniform("uMatrix"), 1, GL_FALSE, matrix.data());
                glUniform1i(shader.Uniform("uTexture"), 0);
                matrixSet[wantMode] = true;
            }
            mode = wantMode;
        }
        if (wantMode != 0) BindTexture(TextureFor(b.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++m_stats.drawCalls;
        ++m_stats.uiBatches;
        m_stats.triangles += static_cast<int>(b.indexCount / 3);
    }
    if (!blending) glEnable(GL_BLEND);
}

void Renderer::EndFrame() {
    if (!m_ready) return;
    FlushClear();
    m_text.Trim();
    if (m_glCheck.Due())
        GlCheck(GlCheckEachPass()
                    ? "Renderer::EndFrame"
                    : "one of the last 60 frames (the browser build reads GL errors once every 60 frames)");
}

}  // namespace engine
