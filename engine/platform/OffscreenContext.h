#pragma once
// Drawing with no display at all: an EGL display on Mesa's surfaceless
// platform (falling back to the default display with a tiny pbuffer), an
// OpenGL ES 3.0 context, and a framebuffer object of the requested size.
// With multisampling the frame is drawn into a multisampled target and
// resolved into a plain one on Present and before reading it back.
#include <memory>

#include "engine/platform/GpuContext.h"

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
    uint32_t Framebuffer() const override { return m_drawFbo; }
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(Bitmap& out) override;

    // Changes the target size; the contents are lost.
    bool Resize(int width, int height);
    int Samples() const { return m_samples; }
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
    void Resolve();

    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    void* m_surface = nullptr;  // EGLSurface, only on the pbuffer fallback
    IntSize m_size;
    int m_samples = 0;
    uint32_t m_drawFbo = 0;     // what the renderer draws into
    uint32_t m_resolveFbo = 0;  // single-sampled copy (same as m_drawFbo without MSAA)
    uint32_t m_colorRb = 0, m_depthRb = 0, m_resolveRb = 0;
};

}  // namespace engine
