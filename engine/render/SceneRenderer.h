#pragma once
// Draws the running scene: collects the camera, MeshRenderers, trails and canvases
// from the scene's lists of renderables (Renderables.h; nothing scans the
// scene's components) into draw lists each frame and hands them to the
// Renderer. The scene and the widgets stay GPU-free; this is the one place
// that reads them for drawing.
// It skips what a full-screen window hides, and on single-sampled targets it
// puts back a kept copy of what did not change since the frame before
// (docs/rendering.md, "Kept frames").
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/TrailRenderer.h"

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
    // What the last frame took from a copy of an earlier one: nothing, the
    // part up to where it changed (the world, the canvases and commands in
    // drawing order), or everything. lastKept: it took a new copy.
    enum class Reuse { None, PartRestored, FrameRestored };
    Reuse lastReuse() const { return m_reuse; }
    bool lastKept() const { return m_keptNow; }

private:
    struct CanvasList {
        UiDrawList list;
        Vector2 size;
    };
    // A place in the drawing order of a frame: after the world and the
    // screen canvases before `canvas`, and the first `command` commands of
    // `canvas` (canvas past the last one: the whole frame).
    struct Point {
        size_t canvas = 0, command = 0;
    };
    static bool Before(const Point& a, const Point& b);
    Point Whole() const { return {m_screenCount, 0}; }
    // What a frame was drawn from up to `end`: equal lists draw equal pixels.
    struct Snapshot {
        bool valid = false;
        IntSize viewport;
        Color clear;
        size_t first = 0;  // the canvas drawing started from
        size_t screenCount = 0;
        bool world = false;
        Point end;
        SceneDrawList scene;
        std::vector<UiDrawList> worldCanvases;  // what scene's world canvases point at
        std::vector<CanvasList> canvases;       // from `first`; the one at end.canvas cut short
    };
    bool SameStart(const Snapshot& k) const;
    // This frame agrees with `k` up to k.end.
    bool Matches(const Snapshot& k) const;
    // Up to where this frame agrees with `last` (a whole frame); none when
    // even the world differs.
    std::optional<Point> Unchanged(const Snapshot& last) const;
    void Take(Snapshot& k, const Point& end) const;
    void DrawRange(const Point& from, const Point& to);

    Renderer m_renderer;
    Snapshot m_kept;      // what the renderer's kept copy shows
    Snapshot m_previous;  // the whole of the last frame
    size_t m_first = 0;   // the canvas this frame is drawn from (the ones below are hidden)
    bool m_keptNow = false;
    Reuse m_reuse = Reuse::None;
    SceneDrawList m_world;
    std::vector<TrailRenderer::Vertex> m_ribbon;          // the trails of a frame, kept to reuse its memory
    std::vector<std::unique_ptr<CanvasList>> m_canvases;  // screen canvases, bottom to top
    std::vector<std::unique_ptr<UiDrawList>> m_worldCanvases;
    size_t m_screenCount = 0;
    Color m_clear = {0.62f, 0.80f, 0.93f, 1};
    bool m_measureInstalled = false;
    bool m_occluded = false;
};

}  // namespace engine
