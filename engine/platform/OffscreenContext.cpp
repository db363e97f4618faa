/*
 * Sets up EGL and OpenGL ES 3.0 without a window and keeps the framebuffers a frame is drawn into
 * and read from. Create goes through display, API, config, context and targets in that order,
 * since each step needs the ones before, and a failure drops the half-built object, whose
 * destructor copes with whatever exists. Drawing goes to m_draw; Present and ReadPixels pass
 * through ResolvedFramebuffer, which copies it into m_resolve when multisampled. Both leave m_draw
 * bound for the next drawing in that case.
 */
#include "engine/platform/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

// eglGetError also clears the error and reports only on the latest EGL call, so this must run
// before any other EGL call on a failure path.
std::string EglErrorText(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    return std::string(what) + buf;
}

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    // The spaces around both strings make it match whole names only: a search for EGL_KHR_image
    // does not hit EGL_KHR_image_base.
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Mesa's surfaceless platform needs no X, Wayland or DRM node; it is what a
// container or CI machine has. Anything else falls back to the default display.
EGLDisplay OpenDisplay(bool* surfaceless) {
    *surfaceless = false;
    // An EGL without client extensions returns null here, which HasExtension treats as an empty
    // list, so the default display is tried.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
                *surfaceless = true;
                return d;
            }
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(const OffscreenOptions& options) {
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
        Log::Error("Offscreen: bad size " + std::to_string(options.width) + "x" +
                   std::to_string(options.height));
        return nullptr;
    }
    auto ctx = std::make_unique<OffscreenContext>(PrivateTag{});
    bool surfaceless = false;
    EGLDisplay display = OpenDisplay(&surfaceless);
    if (display == EGL_NO_DISPLAY) {
        Log::Error(EglErrorText("Offscreen: no EGL display"));
        return nullptr;
    }
    // From here on the destructor has a display to work with, so the early returns below also free
    // the context and surface stored so far.
    ctx->m_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::Error(EglErrorText("Offscreen: EGL has no OpenGL ES"));
        return nullptr;
    }
    const char* displayExt = eglQueryString(display, EGL_EXTENSIONS);
    const bool needSurface = !HasExtension(displayExt, "EGL_KHR_surfaceless_context");

    // The surface type is given even when it is 0, because EGL's default asks for window support,
    // which a surfaceless display may not offer.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                  needSurface ? EGL_PBUFFER_BIT : 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count == 0) {
        Log::Error(EglErrorText("Offscreen: no EGL config for OpenGL ES 3"));
        return nullptr;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        Log::Error(EglErrorText("Offscreen: cannot create an OpenGL ES 3.0 context"));
        return nullptr;
    }
    ctx->m_context = context;
    if (needSurface) {
        // One pixel is enough: the surface only lets the context become current, and frames go to
        // m_draw.
        const EGLint pbufferAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttrs);
        if (surface == EGL_NO_SURFACE) {
            Log::Error(EglErrorText("Offscreen: cannot create a pbuffer"));
            return nullptr;
        }
        ctx->m_surface = surface;
    }
    if (!ctx->MakeCurrent()) return nullptr;

    ctx->m_size = {options.width, options.height};
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the limit is 4 gives 4; asking for 1 or less gives 0, and
    // CreateTargets then makes no resolve target.
    ctx->m_samples = options.samples > 1 ? std::min(options.samples, static_cast<int>(maxSamples)) : 0;
    if (!ctx->CreateTargets()) return nullptr;

    Log::Info(std::string("Offscreen: EGL ") + eglQueryString(display, EGL_VERSION) + " " +
              eglQueryString(display, EGL_VENDOR) +
              (surfaceless ? ", surfaceless platform" : ", default display") +
              (needSurface ? ", pbuffer" : ", no surface") + "; GL " + DescribeGl() + "; " +
              std::to_string(options.width) + "x" + std::to_string(options.height) +
              (ctx->m_samples ? ", " + std::to_string(ctx->m_samples) + "x MSAA" : ", no MSAA"));
    return ctx;
}

OffscreenContext::~OffscreenContext() {
    if (!m_display) return;
    // The targets are GL objects, so they go while the context is current. It is released next,
    // because EGL puts off destroying a context that is still current.
    if (m_context && MakeCurrent()) DestroyTargets();
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    if (m_context) eglDestroyContext(m_display, m_context);
    // The display is shared by every context of the process; it stays initialised.
}

bool OffscreenContext::MakeCurrent() {
    EGLSurface s = m_surface ? m_surface : EGL_NO_SURFACE;
    if (!eglMakeCurrent(m_display, s, s, m_context)) {
        Log::Error(EglErrorText("Offscreen: eglMakeCurrent failed"));
        return false;
    }
    return true;
}

bool OffscreenContext::CreateTargets() {
    if (!m_draw.Create(m_size, m_samples, true, "Offscreen")) return false;
    if (m_samples > 1 &&
        !m_resolve.Create(m_size, 0, false, "Offscreen resolve", RenderTarget::ColorFormat::Rgba8))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_draw.Framebuffer());
    return GlCheck("Offscreen targets");
}

void OffscreenContext::DestroyTargets() {
    m_resolve.Destroy();
    m_draw.Destroy();
}

bool OffscreenContext::Resize(int width, int height) {
    // Checked before anything is touched, so a bad size leaves the old targets and their contents
    // in place.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Offscreen: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (!MakeCurrent()) return false;
    DestroyTargets();
    m_size = {width, height};
    return CreateTargets();
}

uint32_t OffscreenContext::ResolvedFramebuffer() {
    // Without multisampling m_resolve is not created, so the drawn framebuffer is itself the
    // finished one and nothing is copied.
    if (!m_resolve.Valid()) return m_draw.Framebuffer();
    RenderTarget::CopyColor(m_draw.Framebuffer(), m_resolve.Framebuffer(), m_size);
    glBindFramebuffer(GL_FRAMEBUFFER, m_draw.Framebuffer());
    return m_resolve.Framebuffer();
}

void OffscreenContext::Present() {
    ResolvedFramebuffer();
    // There is no swap to push the queued commands to the driver, so the flush does it.
    glFlush();
}

bool OffscreenContext::ReadPixels(Bitmap& out) {
    // Resolves again by itself, so the pixels are up to date even without a Present before; the
    // context must already be current.
    const bool ok = ReadFramebuffer(ResolvedFramebuffer(), m_size, out);
    glBindFramebuffer(GL_FRAMEBUFFER, m_draw.Framebuffer());
    return ok;
}

bool OffscreenContext::SaveScreenshot(const std::filesystem::path& path) {
    Bitmap image;
    if (!ReadPixels(image)) return false;
    if (!image.SavePng(path)) return false;
    Log::Info("Screenshot written to " + path.string());
    return true;
}

}  // namespace engine
