// WebCanvasContext: the canvas, its WebGL 2 context, its size, the page's
// events and the animation-frame loop.
//
//   renderer    - the unmasked renderer (is it a software rasteriser?)
//   Create      - the context on the page's canvas, the listeners
//   events      - Emscripten's HTML5 callbacks into WebInput; pagehide and
//                 pageshow, which that API lacks, through two exported calls
//   size, loop  - UpdateSize, RunFrames
#include "engine/platform/WebCanvasContext.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

// ------------------------------------------------------------------ probes

// The GL renderer behind WebGL's mask.
EM_JS(void, qs_web_unmasked_renderer, (int contextHandle, char* out, int capacity), {
    var gl = GL.contexts[contextHandle] && GL.contexts[contextHandle].GLctx;
    var name = "";
    if (gl) {
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    }
    stringToUTF8(name, out, capacity);
});

std::string UnmaskedRenderer(int contextHandle) {
    char buf[256] = {};
    qs_web_unmasked_renderer(contextHandle, buf, sizeof buf);
    return buf;
}

bool IsSoftware(const std::string& renderer) {
    for (const char* soft : {"SwiftShader", "llvmpipe", "softpipe", "Software"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------ events

WebCanvasContext* g_active = nullptr;  // the page has one canvas; pagehide finds it here

WebInput::Action ActionOf(int type) {
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            return WebInput::Action::Down;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_TOUCHEND:
            return WebInput::Action::Up;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            return WebInput::Action::Cancel;
        default:
            return WebInput::Action::Move;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* ctx = static_cast<WebCanvasContext*>(user);
    const WebInput::Action action = ActionOf(type);
    ctx->Input().Mouse(action, e->button, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    // A press is the game's: no text selection, no drag of the canvas image.
    return action == WebInput::Action::Down ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* ctx = static_cast<WebCanvasContext*>(user);
    const WebInput::Action action = ActionOf(type);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        ctx->Input().Touch(action, t.identifier, static_cast<float>(t.targetX),
                           static_cast<float>(t.targetY));
    }
    // Handled here: the browser neither scrolls, zooms nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto* ctx = static_cast<WebCanvasContext*>(user);
    ctx->Input().Wheel(e->deltaY, static_cast<WebInput::WheelMode>(e->deltaMode), e->mouse.ctrlKey);
    return EM_TRUE;  // no page scroll, no browser zoom on a trackpad pinch
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* ctx = static_cast<WebCanvasContext*>(user);
    ctx->Input().Key(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_FALSE;  // the browser's own keys keep working
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebCanvasContext*>(user)->Input().PageVisible(!e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebCanvasContext*>(user)->Input().WindowFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_JS(void, qs_web_listen_page_lifecycle, (), {
    window.addEventListener(
        "pagehide", function() { Module["_qs_web_page_lifecycle"](0); });
    window.addEventListener(
        "pageshow", function(e) {
            if (e.persisted) Module["_qs_web_page_lifecycle"](1);
        });
});

EM_JS(double, qs_web_canvas_css_size, (const char* selector, double* height), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var r = canvas.getBoundingClientRect();
    HEAPF64[height >> 3] = r.height;
    return r.width;
});

EM_BOOL OnAnimationFrame(double timeMs, void* user) {
    auto* ctx = static_cast<WebCanvasContext*>(user);
    ctx->UpdateSize();
    return ctx->RunOneFrame(timeMs / 1000.0) ? EM_TRUE : EM_FALSE;
}

}  // namespace

// pagehide (shown 0) and pageshow from the back-forward cache (shown 1).
extern "C" EMSCRIPTEN_KEEPALIVE void qs_web_page_lifecycle(int shown) {
    if (!g_active) return;
    if (shown)
        g_active->Input().PageShown();
    else
        g_active->Input().PageHidden();
}

// ------------------------------------------------------------------ Create

std::unique_ptr<WebCanvasContext> WebCanvasContext::Create(const WebCanvasOptions& options) {
    auto ctx = std::make_unique<WebCanvasContext>(PrivateTag{});
    ctx->m_selector = options.selector;
    ctx->m_maxPixelRatio = std::max(1.0, options.maxPixelRatio);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;  // an opaque game: the page behind never shows through
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;  // clip rects are cut on the CPU
    // Single-sampled: multisampling, when wanted, is a target of our own, so
    // it can be left off on a software rasteriser.
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    attrs.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(ctx->m_selector.c_str(), &attrs);
    if (handle <= 0) {
        Log::Error("Browser: no WebGL 2 context on " + ctx->m_selector + " (error " +
                   std::to_string(static_cast<int>(handle)) + "); this browser has no WebGL 2");
        return nullptr;
    }
    ctx->m_context = static_cast<int>(handle);
    if (!ctx->MakeCurrent()) return nullptr;
    ctx->m_renderer = UnmaskedRenderer(ctx->m_context);
    ctx->UpdateSize();
    if (options.samples > 1 && !IsSoftware(ctx->m_renderer)) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(options.samples, static_cast<int>(maxSamples));
        // A refused target is logged; drawing straight into the canvas still works.
        if (samples > 1 && ctx->m_multisampled.Create(ctx->m_drawable, samples, true, "Canvas"))
            ctx->m_samples = samples;
    }
    ctx->Listen();
    g_active = ctx.get();
    Log::Info("Browser: WebGL 2 on " + ctx->m_renderer + ", " + std::to_string(ctx->m_drawable.width) + "x" +
              std::to_string(ctx->m_drawable.height) + " pixels at " +
              std::to_string(emscripten_get_device_pixel_ratio()).substr(0, 4) + " per CSS pixel" +
              (ctx->m_samples ? ", " + std::to_string(ctx->m_samples) + "x MSAA" : ", no MSAA") + "; GL " +
              DescribeGl());
    return ctx;
}

WebCanvasContext::~WebCanvasContext() {
    if (g_active == this) g_active = nullptr;
    emscripten_html5_remove_all_event_listeners();
    if (m_context > 0 && MakeCurrent()) {
        m_multisampled.Destroy();
        m_resolved.Destroy();
    }
    if (m_context > 0) emscripten_webgl_destroy_context(m_context);
}

void WebCanvasContext::Listen() {
    const char* canvas = m_selector.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    qs_web_listen_page_lifecycle();
    // A page opened in the background starts without the player's attention.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        m_input.PageVisible(false);
}

bool WebCanvasContext::MakeCurrent() {
    if (emscripten_webgl_make_context_current(m_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Error("Browser: cannot make the WebGL context current");
        return false;
    }
    return true;
}

uint32_t WebCanvasContext::Framebuffer() const {
    if (!m_samples) return 0;
    if (!(m_multisampled.Size() == m_drawable)) m_multisampled.Create(m_drawable, m_samples, true, "Canvas");
    return m_multisampled.Framebuffer();
}

void WebCanvasContext::ResolveIntoCanvas() {
    if (!m_multisampled.Valid()) return;
    // A resolve needs the same format on both sides, and the canvas's (RGB8,
    // no alpha) is not ours: resolve, then copy with conversion.
    const IntSize size = m_multisampled.Size();
    if (!(m_resolved.Size() == size) && !m_resolved.Create(size, 0, false, "Canvas resolve")) return;
    RenderTarget::CopyColor(m_multisampled.Framebuffer(), m_resolved.Framebuffer(), size);
    RenderTarget::CopyColor(m_resolved.Framebuffer(), 0, size);
}

void WebCanvasContext::Present() {
    ResolveIntoCanvas();
}

bool WebCanvasContext::ReadPixels(Bitmap& out) {
    ResolveIntoCanvas();
    return ReadFramebuffer(0, m_drawable, out);
}

// ------------------------------------------------------------ size, loop

IntSize WebCanvasContext::WindowSize() const {
    return {static_cast<int>(std::lround(m_css.x)), static_cast<int>(std::lround(m_css.y))};
}

bool WebCanvasContext::UpdateSize() {
    double cssHeight = 0;
    const double cssWidth = qs_web_canvas_css_size(m_selector.c_str(), &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, m_maxPixelRatio);
    const IntSize drawable{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                           std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    m_css = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    m_input.SetSizes(m_css, drawable);
    if (drawable == m_drawable) return false;
    m_drawable = drawable;
    emscripten_set_canvas_element_size(m_selector.c_str(), drawable.width, drawable.height);
    return true;
}

void WebCanvasContext::RunFrames(std::function<bool(double nowSeconds)> frame) {
    m_frame = std::move(frame);
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
}

bool WebCanvasContext::RunOneFrame(double nowSeconds) {
    return m_frame && m_frame(nowSeconds);
}

}  // namespace engine
