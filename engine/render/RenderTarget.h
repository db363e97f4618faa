#pragma once
// A framebuffer object to draw into instead of a context's own: one RGBA8
// colour buffer, an optional depth buffer, optional multisampling. Colour
// moves between framebuffers with CopyColor (glBlitFramebuffer), which also
// resolves a multisampled source; on Mesa's software rasteriser a copy of the
// same size and format is a plain memory copy, far cheaper than a draw.
// Like Texture, it needs its context current when created and destroyed.
#include <cstdint>

#include "engine/platform/GpuContext.h"

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates the target; false, logged, when the driver refuses it.
    bool Create(IntSize size, int samples, bool depth, const char* what);
    void Destroy();

    bool Valid() const { return m_fbo != 0; }
    uint32_t Framebuffer() const { return m_fbo; }
    IntSize Size() const { return m_size; }
    int Samples() const { return m_samples; }

    // Copies the colour of framebuffer `from` into `to`, both `size` pixels
    // (0 is the window's own). A multisampled `from` is resolved; `to` must
    // not be multisampled. Leaves `to` bound for drawing.
    static void CopyColor(uint32_t from, uint32_t to, IntSize size);

private:
    uint32_t m_fbo = 0;
    uint32_t m_color = 0;
    uint32_t m_depth = 0;
    IntSize m_size;
    int m_samples = 0;
};

}  // namespace engine
