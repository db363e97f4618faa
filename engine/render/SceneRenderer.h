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

private:
    struct CanvasList {
        UiDrawList list;
        Vector2 size;
    };
    Renderer m_renderer;
    SceneDrawList m_world;
    std::vector<std::unique_ptr<CanvasList>> m_canvases;  // screen canvases, bottom to top
    std::vector<std::unique_ptr<UiDrawList>> m_worldCanvases;
    size_t m_screenCount = 0;
    Color m_clear = {0.62f, 0.80f, 0.93f, 1};
    bool m_measureInstalled = false;
    bool m_occluded = false;
};

}  // namespace engine
