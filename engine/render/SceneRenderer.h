#pragma once
// Draws the running scene: collects the camera, MeshRenderers and canvases
// into draw lists each frame and hands them to the Renderer. The scene and
// the widgets stay GPU-free; this is the one place that reads them for drawing.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Scene;

class SceneRenderer {
public:
    // Starts the renderer's work that needs no GPU, before the context exists
    // (see Renderer::Prepare).
    void Prepare(const RendererOptions& options = {}) { m_renderer.Prepare(options); }
    // Builds the renderer in `context` and lets text widgets measure with the real shaper.
    bool Init(GpuContext& context, const RendererOptions& options = {});
    ~SceneRenderer();

    // Collects and draws one frame of `scene` (the caller presents).
    void Render(Scene& scene);
    // Only collects (tests and benchmarks look at the lists).
    void Collect(Scene& scene);

    Renderer& renderer() { return m_renderer; }
    const SceneDrawList& world() const { return m_world; }
    size_t screenCanvasCount() const { return m_screenCount; }
    // The last frame skipped the 3D world because a window covered the whole screen.
    bool worldOccluded() const { return m_occluded; }
    // What the last frame did with copies of earlier ones: what lies under a
    // window's dimming mask (drawn the same as in the frame before, so kept
    // now; or put back from the copy), or the whole frame put back.
    enum class Reuse { None, BackdropKept, BackdropRestored, FrameRestored };
    Reuse lastReuse() const { return m_reuse; }

private:
    struct CanvasList {
        UiDrawList list;
        Vector2 size;
    };
    // What a kept copy was drawn from: equal lists draw equal pixels.
    struct Snapshot {
        bool valid = false;
        IntSize viewport;
        Color clear;
        bool world = false;
        SceneDrawList scene;
        std::vector<UiDrawList> worldCanvases;  // what scene's world canvases point at
        std::vector<CanvasList> canvases;       // bottom to top; the last may be cut short
    };
    // The world (unless a window hides it), canvases [first, last) and the
    // first lastEnd commands of canvas `last` (none when last is past the end).
    struct FramePart {
        size_t first, last, lastEnd;
    };
    bool Matches(const Snapshot& kept, const FramePart& part) const;
    void Take(Snapshot& kept, const FramePart& part) const;
    void DrawCanvases(size_t from, size_t to);

    Renderer m_renderer;
    Snapshot m_backdrop;          // under the topmost mask in the last frame
    bool m_backdropKept = false;  // Renderer::Kept::Backdrop holds m_backdrop's pixels
    Snapshot m_previous;          // the whole of the last frame drawn
    bool m_frameKept = false;     // Renderer::Kept::Frame holds m_previous's pixels
    Reuse m_reuse = Reuse::None;
    SceneDrawList m_world;
    std::vector<std::unique_ptr<CanvasList>> m_canvases;  // screen canvases, bottom to top
    std::vector<std::unique_ptr<UiDrawList>> m_worldCanvases;
    size_t m_screenCount = 0;
    Color m_clear = {0.62f, 0.80f, 0.93f, 1};
    bool m_measureInstalled = false;
    bool m_occluded = false;
};

}  // namespace engine
