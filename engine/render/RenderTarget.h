#pragma once
// A framebuffer object to draw into instead of a context's own: one 8-bit
// colour buffer, an optional depth buffer, optional multisampling. Colour
// moves between framebuffers with CopyColor (glBlitFramebuffer), which also
// resolves a multisampled source; on Mesa's software rasteriser a copy of the
// same size and format is a plain memory copy, far cheaper than a draw.
// Like Texture, it needs its context current when created and destroyed.
//
// On a software rasteriser a single-sampled target's colour is BGRA8 where
// the driver can draw into it, and a target with depth also offers the same
// colour without the depth (ColorOnlyFramebuffer): llvmpipe draws exact
// screen rectangles (the interface's quads) with a fast path of its own, but
// only into a BGRA colour buffer with no depth buffer attached. Measured on a
// full-screen quad: a sixth of the instructions of the ordinary path.
#include <cstdint>

#include "engine/platform/GpuContext.h"

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // RGBA8 for a target a multisampled one is resolved into (a resolve
    // needs the same format on both sides), else whatever suits the driver.
    enum class ColorFormat { Preferred, Rgba8 };
    // (Re)allocates the target; false, logged, when the driver refuses it.
    bool Create(IntSize size, int samples, bool depth, const char* what,
                ColorFormat format = ColorFormat::Preferred);
    void Destroy();

    bool Valid() const { return m_fbo != 0; }
    uint32_t Framebuffer() const { return m_fbo; }
    // The same colour buffer with no depth attached (Framebuffer() when the
    // target has no depth, or on a GPU, where switching gains nothing).
    uint32_t ColorOnlyFramebuffer() const { return m_colorOnlyFbo ? m_colorOnlyFbo : m_fbo; }
    IntSize Size() const { return m_size; }
    int Samples() const { return m_samples; }

    // Copies the colour of framebuffer `from` into `to`, both `size` pixels
    // (0 is the window's own). A multisampled `from` is resolved; `to` must
    // not be multisampled. Leaves `to` bound for drawing.
    static void CopyColor(uint32_t from, uint32_t to, IntSize size);

    // True when single-sampled targets use BGRA8 colour (a software
    // rasteriser that can draw into it). Decided once per process.
    static bool BgraColor();

private:
    uint32_t m_fbo = 0;
    uint32_t m_colorOnlyFbo = 0;
    uint32_t m_color = 0;         // renderbuffer (RGBA8, or multisampled)
    uint32_t m_colorTexture = 0;  // or texture (BGRA8)
    uint32_t m_depth = 0;
    IntSize m_size;
    int m_samples = 0;
};

}  // namespace engine
