#include "engine/platform/SdlWindowContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const WindowOptions& options) {
    if (options.logicalWidth <= 0 || options.logicalHeight <= 0) {
        Log::Error("Window: bad logical size");
        return nullptr;
    }
    // GLES through EGL on X11 too, the same path as Wayland and the offscreen backend.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Touches arrive as touches; SDL must not also turn them into mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: SDL video is not available: ") + SDL_GetError());
        return nullptr;
    }
    auto ctx = std::make_unique<SdlWindowContext>(PrivateTag{});

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // clip rects are cut on the CPU
    // A single-sampled window: multisampling, when wanted, is a target of
    // our own (see Framebuffer), so it can be left off on a software rasteriser.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    // Portrait at the logical size, scaled down until it fits the usable
    // area of the screen (a 1080p monitor is shorter than 1280 points).
    int w = options.logicalWidth, h = options.logicalHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double scale = std::min({1.0, 0.92 * usable.w / w, 0.92 * usable.h / h});
        w = std::max(1, static_cast<int>(std::lround(w * scale)));
        h = std::max(1, static_cast<int>(std::lround(h * scale)));
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    ctx->m_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!ctx->m_window) {
        Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    ctx->m_glContext = SDL_GL_CreateContext(ctx->m_window);
    if (!ctx->m_glContext) {
        Log::Error(std::string("Window: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (!ctx->MakeCurrent()) return nullptr;
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    if (options.samples > 1 && (options.multisampleInSoftware || !IsSoftwareRenderer())) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(options.samples, static_cast<int>(maxSamples));
        // A refused target is logged; drawing straight into the window still works.
        if (samples > 1 && ctx->m_target.Create(ctx->DrawableSize(), samples, true, "Window"))
            ctx->m_samples = samples;
    }

    // On a software rasteriser the interface is drawn fastest into BGRA colour
    // with no depth attached, which the window's own framebuffer cannot offer:
    // the frame goes to a target of our own, copied into the window at Present
    // (a memory copy there, under a millisecond at 720x1280).
    ctx->m_ownTarget = ctx->m_samples || RenderTarget::BgraColor();

    const IntSize drawable = ctx->DrawableSize();
    Log::Info(std::string("Window: SDL ") + SDL_GetCurrentVideoDriver() + ", " + std::to_string(w) + "x" +
              std::to_string(h) + " points, " + std::to_string(drawable.width) + "x" +
              std::to_string(drawable.height) + " pixels, swap interval " +
              std::to_string(SDL_GL_GetSwapInterval()) +
              (ctx->m_samples ? ", " + std::to_string(ctx->m_samples) + "x MSAA" : ", no MSAA") +
              (ctx->m_ownTarget && !ctx->m_samples ? ", drawn into a BGRA target" : "") + "; GL " +
              DescribeGl());
    return ctx;
}

SdlWindowContext::~SdlWindowContext() {
    if (m_target.Valid() && m_glContext && MakeCurrent()) {
        m_target.Destroy();
        m_resolved.Destroy();
    }
    if (m_glContext) SDL_GL_DeleteContext(m_glContext);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last SDL user shuts it down fully, which also frees what SDL keeps
    // of D-Bus and the like.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

IntSize SdlWindowContext::DrawableSize() const {
    IntSize s;
    SDL_GL_GetDrawableSize(m_window, &s.width, &s.height);
    return s;
}

int SdlWindowContext::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

IntSize SdlWindowContext::WindowSize() const {
    IntSize s;
    SDL_GetWindowSize(m_window, &s.width, &s.height);
    return s;
}

bool SdlWindowContext::MakeCurrent() {
    if (SDL_GL_MakeCurrent(m_window, m_glContext) != 0) {
        Log::Error(std::string("Window: cannot make the GL context current: ") + SDL_GetError());
        return false;
    }
    return true;
}

const RenderTarget* SdlWindowContext::Target() const {
    if (!m_ownTarget) return nullptr;
    const IntSize size = DrawableSize();
    if (!(m_target.Size() == size) && size.width > 0 && size.height > 0)
        m_target.Create(size, m_samples, true, "Window");
    return m_target.Valid() ? &m_target : nullptr;  // a refused one is logged; the window itself still works
}

uint32_t SdlWindowContext::Framebuffer() const {
    const RenderTarget* target = Target();
    return target ? target->Framebuffer() : 0;
}

uint32_t SdlWindowContext::InterfaceFramebuffer() const {
    const RenderTarget* target = Target();
    return target ? target->ColorOnlyFramebuffer() : 0;
}

void SdlWindowContext::CopyIntoWindow() {
    if (!m_ownTarget || !m_target.Valid()) return;
    const IntSize size = m_target.Size();
    if (!m_samples) {
        RenderTarget::CopyColor(m_target.Framebuffer(), 0, size);
        return;
    }
    // GLES resolves only between identical formats, and the window's own
    // (often RGB8 or BGRA8) is not ours: resolve, then copy with conversion.
    if (!(m_resolved.Size() == size) &&
        !m_resolved.Create(size, 0, false, "Window resolve", RenderTarget::ColorFormat::Rgba8))
        return;
    RenderTarget::CopyColor(m_target.Framebuffer(), m_resolved.Framebuffer(), size);
    RenderTarget::CopyColor(m_resolved.Framebuffer(), 0, size);
}

void SdlWindowContext::Present() {
    CopyIntoWindow();
    SDL_GL_SwapWindow(m_window);
}

bool SdlWindowContext::ReadPixels(Bitmap& out) {
    CopyIntoWindow();
    return ReadFramebuffer(0, DrawableSize(), out);
}

bool SdlWindowContext::PumpEvents(const std::function<void(const SDL_Event&)>& listener) {
    m_input.SetSizes(WindowSize(), DrawableSize());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) m_quit = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_input.SetSizes(WindowSize(), DrawableSize());
        m_input.Handle(e);
        if (listener) listener(e);
    }
    return !m_quit;
}

}  // namespace engine
