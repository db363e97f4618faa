/*
 * Describes the current OpenGL context, waits for its work and copies a framebuffer into a bitmap.
 * Every call needs a context current on the calling thread.
 */
#include "engine/platform/GpuContext.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

std::string GpuContext::DescribeGl() {
    auto str = [](GLenum name) {
        // glGetString gives null on failure, and a std::string must not be built from null.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER) + " | " + str(GL_VENDOR);
}

bool GpuContext::IsSoftwareRenderer() {
    const GLubyte* r = glGetString(GL_RENDERER);
    if (!r) return false;
    const std::string name(reinterpret_cast<const char*>(r));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

void GpuContext::Finish() {
    // Blocks until the GPU has completed all commands issued so far.
    glFinish();
}

bool GpuContext::ReadFramebuffer(uint32_t framebuffer, IntSize size, Bitmap& out) {
    // Checked before anything is allocated or bound, so an empty drawable leaves `out` as it was.
    if (size.width <= 0 || size.height <= 0) {
        Log::Error("GpuContext: nothing to read back, the drawable is empty");
        return false;
    }
    out = Bitmap(size.width, size.height);
    // The framebuffer binding and the pack alignment stay changed after the call.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
    // On failure `out` has already been replaced by a bitmap of the new size.
    if (!GlCheck("glReadPixels")) return false;
    // GL hands the bottom row first; pictures are stored top row first.
    out.FlipVertical();
    // The frame is opaque whatever blending left in the alpha channel.
    auto& px = out.Pixels();
    // Alpha is the fourth byte of each RGBA pixel, hence indices 3, 7, 11 and so on.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return true;
}

}  // namespace engine
