#pragma once
// The browser page: a <canvas> with a WebGL 2 context, through Emscripten's
// HTML5 API. The canvas's drawable follows its CSS size times the device
// pixel ratio (a phone's screen at full resolution, portrait as the page
// lays it out), the page's pointer, touch, wheel, key, visibility and focus
// events go to the engine through WebInput, and the browser drives the
// frames: RunFrames hands each animation frame to the game.
//
// WebGL presents what was drawn when the frame's callback returns, so
// ReadPixels must come before that return. As in the desktop window, the
// canvas itself is single-sampled: on a GPU the frame is drawn into a
// multisampled target of our own and resolved into the canvas at Present; a
// software rasteriser (SwiftShader, llvmpipe) draws straight into the canvas.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/GpuContext.h"
#include "engine/platform/WebInput.h"
#include "engine/render/RenderTarget.h"

namespace engine {

struct WebCanvasOptions {
    std::string selector = "#canvas";
    // Device pixels per CSS pixel at most; a phone's 3 is drawn at 3.
    double maxPixelRatio = 3;
    // Multisampling of the frame on a GPU; 0 for none.
    int samples = 4;
};

class WebCanvasContext final : public GpuContext {
public:
    // Null (with the reason logged) when the page has no such canvas or the
    // browser no WebGL 2.
    static std::unique_ptr<WebCanvasContext> Create(const WebCanvasOptions& options = {});
    ~WebCanvasContext() override;
    WebCanvasContext(const WebCanvasContext&) = delete;
    WebCanvasContext& operator=(const WebCanvasContext&) = delete;

    const char* BackendName() const override { return "browser-webgl2"; }
    IntSize DrawableSize() const override { return m_drawable; }
    // The canvas's CSS size, rounded.
    IntSize WindowSize() const override;
    // The multisampled target when there is one (kept at the drawable's
    // size), else the canvas's own framebuffer.
    uint32_t Framebuffer() const override;
    int Samples() const override { return m_samples; }
    bool MakeCurrent() override;
    // Resolves the multisampled target into the canvas; the browser shows it
    // when the frame's callback returns.
    void Present() override;
    bool ReadPixels(Bitmap& out) override;

    // Follows the canvas's CSS size and the device pixel ratio; true when the
    // drawable changed. RunFrames calls it before every frame.
    bool UpdateSize();
    // Calls `frame(nowSeconds)` on every animation frame the browser gives
    // the page, until it answers false. Returns at once: the browser calls back.
    void RunFrames(std::function<bool(double nowSeconds)> frame);
    // One frame of that loop (the animation-frame callback calls it).
    bool RunOneFrame(double nowSeconds);

    WebInput& Input() { return m_input; }
    // The unmasked GL_RENDERER (WebGL hides it behind "WebKit WebGL").
    const std::string& Renderer() const { return m_renderer; }

private:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    explicit WebCanvasContext(PrivateTag) {}

private:
    void Listen();
    void ResolveIntoCanvas();

    std::string m_selector;
    double m_maxPixelRatio = 3;
    int m_context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int m_samples = 0;
    mutable RenderTarget m_multisampled;  // follows the drawable's size
    RenderTarget m_resolved;              // single-sampled step between it and the canvas
    IntSize m_drawable;
    Vector2 m_css;
    std::string m_renderer;
    WebInput m_input;
    std::function<bool(double)> m_frame;
};

}  // namespace engine
