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
    // How the last frame drew what lies under a window's dimming mask (none
    // without a mask): drawn and kept, or put back from the kept copy.
    enum class Backdrop { None, Drawn, Restored };
    Backdrop lastBackdrop() const { return m_lastBackdrop; }

private:
    struct CanvasList {
        UiDrawList list;
        Vector2 size;
    };
    // What the kept backdrop was drawn from; equal lists draw equal pixels.
    struct KeptBackdrop {
        bool valid = false;
        IntSize viewport;
        Color clear;
        bool world = false;
        SceneDrawList scene;
        std::vector<UiDrawList> worldCanvases;  // what scene's world canvases point at
        std::vector<CanvasList> canvases;       // bottom to top; the last ends with the mask
    };
    bool BackdropUnchanged(size_t first, size_t maskCanvas, size_t maskEnd) const;
    void RememberBackdrop(size_t first, size_t maskCanvas, size_t maskEnd);

    Renderer m_renderer;
    KeptBackdrop m_kept;
    Backdrop m_lastBackdrop = Backdrop::None;
    SceneDrawList m_world;
    std::vector<std::unique_ptr<CanvasList>> m_canvases;  // screen canvases, bottom to top
    std::vector<std::unique_ptr<UiDrawList>> m_worldCanvases;
    size_t m_screenCount = 0;
    Color m_clear = {0.62f, 0.80f, 0.93f, 1};
    bool m_measureInstalled = false;
    bool m_occluded = false;
};

}  // namespace engine
