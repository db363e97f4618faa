#pragma once
// One small interface over the places the renderer can draw into, one file
// per backend behind it:
//   SdlWindowContext  - a desktop window with an OpenGL ES 3.0 context (SDL2)
//   OffscreenContext  - no display: EGL surfaceless on Mesa, drawing into a
//                       framebuffer object of the requested size
// The renderer asks only for the framebuffer to draw into, its size in pixels
// and a present at the end of the frame.
#include <cstdint>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

struct IntSize {
    int width = 0;
    int height = 0;
    bool operator==(const IntSize&) const = default;
};

class GpuContext {
public:
    virtual ~GpuContext() = default;

    virtual const char* BackendName() const = 0;
    // Size of what the renderer draws into, in pixels.
    virtual IntSize DrawableSize() const = 0;
    // Size in window coordinates (differs from the drawable on high-DPI screens).
    virtual IntSize WindowSize() const = 0;
    // GL framebuffer object the frame is drawn into (0 is the window's own).
    virtual uint32_t Framebuffer() const = 0;
    // Where the interface is drawn: the same colour as Framebuffer(), with no
    // depth attached where that makes the software rasteriser draw the
    // interface's rectangles faster (RenderTarget::ColorOnlyFramebuffer).
    virtual uint32_t InterfaceFramebuffer() const { return Framebuffer(); }
    // Multisampling of Framebuffer(); 0 when it is single-sampled.
    virtual int Samples() const { return 0; }
    virtual bool MakeCurrent() = 0;
    // Ends the frame: swaps the window, or resolves the offscreen target.
    virtual void Present() = 0;
    // The finished frame as RGBA8, top row first. For a window call it before
    // Present (the back buffer is undefined after a swap).
    virtual bool ReadPixels(Bitmap& out) = 0;

    // Waits until the GPU has finished every command issued so far (timings).
    static void Finish();
    // "GL_VERSION | GL_RENDERER | GL_VENDOR" of the current context, for logs.
    static std::string DescribeGl();
    // True when the current context draws on the CPU (Mesa's llvmpipe or
    // softpipe, SwiftShader): every pixel costs, so multisampling is left off.
    static bool IsSoftwareRenderer();

protected:
    // glReadPixels of `framebuffer` into `out`, flipped to top row first.
    static bool ReadFramebuffer(uint32_t framebuffer, IntSize size, Bitmap& out);
};

}  // namespace engine
