#pragma once
// Drawing with no display at all: an EGL display on Mesa's surfaceless
// platform (falling back to the default display with a tiny pbuffer), an
// OpenGL ES 3.0 context, and a framebuffer object of the requested size.
// With multisampling the frame is drawn into a multisampled target and
// resolved into a plain one on Present and before reading it back.
#include <memory>

#include "engine/platform/GpuContext.h"
#include "engine/render/RenderTarget.h"

namespace engine {

struct OffscreenOptions {
    int width = 720;
    int height = 1280;
    // Multisampling: none by default. On Mesa's software rasteriser 4x MSAA
    // costs more than the whole interface frame (clears and the resolve
    // alone take several milliseconds at 720x1280).
    int samples = 0;
};

class OffscreenContext final : public GpuContext {
public:
    // Null (with the reason logged) when no EGL display or GLES 3 context can be had.
    static std::unique_ptr<OffscreenContext> Create(const OffscreenOptions& options = {});
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    const char* BackendName() const override { return "offscreen-egl"; }
    IntSize DrawableSize() const override { return m_size; }
    IntSize WindowSize() const override { return m_size; }
    uint32_t Framebuffer() const override { return m_draw.Framebuffer(); }
    uint32_t InterfaceFramebuffer() const override { return m_draw.ColorOnlyFramebuffer(); }
    int Samples() const override { return m_samples; }
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(Bitmap& out) override;

    // Changes the target size; the contents are lost.
    bool Resize(int width, int height);
    // Present, read back and write a PNG.
    bool SaveScreenshot(const std::filesystem::path& path);

private:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    explicit OffscreenContext(PrivateTag) {}

private:
    bool CreateTargets();
    void DestroyTargets();
    // The single-sampled framebuffer holding the frame (resolved first when multisampled).
    uint32_t ResolvedFramebuffer();

    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    void* m_surface = nullptr;  // EGLSurface, only on the pbuffer fallback
    IntSize m_size;
    int m_samples = 0;
    RenderTarget m_draw;     // what the renderer draws into
    RenderTarget m_resolve;  // single-sampled copy, only with multisampling
};

}  // namespace engine
