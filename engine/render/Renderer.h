#pragma once
// The renderer: reads what the scene and the interface hand it and draws a
// frame with OpenGL ES 3.0 (the WebGL 2 subset) into a GpuContext.
//
//   Prepare / Init      atlas decoding and font lookup (another thread; in the
//                       browser inside Init), then GL set-up
//   BeginFrame          clear colour (or not, before a Restore; issued with the
//                       first draw), viewport to the drawable
//   DrawScene           3D pass (clears depth first): flat-shaded meshes with vertex colours
//                       (MeshPass: instanced by mesh), one directional light with
//                       hemisphere ambient, linear fog, blob shadows, trail ribbons (one
//                       call for all), particles (ParticlePass), then world-space canvases
//   DrawCanvas          2D pass: one screen canvas (or a range of its commands),
//                       batched quads in submission order
//   Keep / Restore      a copy of the frame so far, put back in a later frame
//   EndFrame            end of frame bookkeeping (layout cache trim); the
//                       caller then presents through its context
//
// State changes are kept low: programs and textures change only where a
// batch needs another, one streaming buffer holds all interface geometry.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/platform/GpuContext.h"
#include "engine/render/GlErrorCadence.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatcher.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct RendererOptions {
    // The sprite atlas index; empty uses SpriteAtlas::DefaultPath(). A missing
    // atlas is reported and the interface drawn with solid colours only.
    std::filesystem::path atlasPath;
    bool loadText = true;  // find the fonts (tests of the 3D pass skip it)
};

struct RenderStats {
    int drawCalls = 0;
    int meshDraws = 0;     // mesh instances drawn
    int meshBatches = 0;   // instanced calls they took
    int meshesCulled = 0;  // outside the view, not drawn
    int trailBatches = 0;  // calls that drew trail ribbons (all of them in one)
    int uiBatches = 0;
    int triangles = 0;
    int textureBinds = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts what needs no GPU (decoding the sprite atlas, finding the fonts)
    // on another thread, so that it overlaps opening the window. Optional:
    // Init starts it itself when it was not, and then uses these options.
    void Prepare(const RendererOptions& options = {});
    // Builds shaders, buffers and textures in `context`, which must outlive the
    // renderer (destroy the renderer first). False (logged) when the GPU
    // cannot do what is needed. The programs of the 3D pass are built at the
    // first DrawScene: the first frame (the loading window) has none.
    bool Init(GpuContext& context, const RendererOptions& options = {});

    // Starts a frame; `clear` false leaves the colour as it is (a kept
    // backdrop is about to be put back over all of it).
    void BeginFrame(const Color& clearColor, bool clear = true);
    void DrawScene(const SceneDrawList& scene);
    // A screen canvas of `canvasSize` units stretched over the whole drawable;
    // only commands [begin, end) when a range is given.
    void DrawCanvas(const UiDrawList& list, Vector2 canvasSize, size_t begin = 0, size_t end = SIZE_MAX);
    void EndFrame();

    // A copy of what has been drawn so far this frame, put back whole at the
    // start of a later frame (SceneRenderer decides when it still shows the
    // same). Only for single-sampled targets (a copy into a multisampled one
    // is not allowed); it pays on software rasterisers, where a copy is far
    // cheaper than drawing.
    bool CanKeep() const;
    bool Keep();
    // False when nothing is kept at the drawable's current size.
    bool Restore();

    const RenderStats& Stats() const { return m_stats; }
    IntSize Viewport() const { return m_viewport; }
    TextSystem& Text() { return m_text; }
    SpriteAtlas& Sprites() { return m_sprites; }
    MeshLibrary& Meshes() { return m_meshes; }
    // Seconds Init took, for start-up measurements.
    double InitSeconds() const { return m_initSeconds; }

private:
    bool BuildUiShaders();
    bool BuildWorldShaders();
    void DrawUiGeometry(const UiBatcher& batcher, const Matrix4& matrix);
    void SyncGlyphPages();
    void BindTexture(const Texture& t);
    // The colour clear BeginFrame asked for, unless a 3D pass took it along with its depth clear.
    void FlushClear();
    const Texture& TextureFor(UiTextureRef ref) const;
    void DrawShadows(const SceneDrawList& scene, const Matrix4& viewProj);
    void DrawWorldCanvases(const SceneDrawList& scene, const Matrix4& viewProj);
    // Binds `fbo` for drawing unless it is bound already (a switch ends llvmpipe's scene).
    void BindFramebuffer(uint32_t fbo);
    void DrawTrails(const SceneDrawList& scene, const Matrix4& viewProj);

    GpuContext* m_context = nullptr;
    IntSize m_viewport;
    MeshPass m_meshPass;
    ShaderProgram m_shadowShader;
    ShaderProgram m_uiShaders[3];  // solid, texture, coverage
    MeshLibrary m_meshes;
    ParticlePass m_particles;
    SpriteAtlas m_sprites;
    TextSystem m_text;
    std::unique_ptr<UiBatcher> m_batcher;
    Texture m_white;
    RenderTarget m_kept;
    std::vector<Texture> m_glyphPages;
    uint32_t m_glyphGeneration = 0;
    uint32_t m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    uint32_t m_shadowVao = 0, m_shadowVbo = 0;
    uint32_t m_boundTexture = 0;
    uint32_t m_sceneFramebuffer = 0;      // the context's, for this frame
    uint32_t m_interfaceFramebuffer = 0;  // the same colour, no depth where that pays
    uint32_t m_boundFramebuffer = 0;
    RenderStats m_stats;
    GlFrameCheck m_glCheck;  // when EndFrame reads GL errors
    double m_initSeconds = 0;
    bool m_ready = false;
    bool m_clearPending = false;  // BeginFrame's colour clear, not issued yet
    int m_worldShaders = 0;       // 0 not built yet, 1 built, -1 failed (reported)
    struct Prepared {
        bool sprites = false;
        bool text = false;  // fonts asked for and found
    };
    std::future<Prepared> m_preparing;
};

}  // namespace engine
