/*
 * Builds and frees the GL objects behind an offscreen target and copies colour between
 * framebuffers. Create first destroys what the object held and ends either with a complete
 * framebuffer or, through Destroy, with every name zero, so a failed target reads as invalid with
 * an empty size. The colour lives in a renderbuffer or in a texture, and the non-zero name tells
 * which.
 */
#include "engine/render/RenderTarget.h"

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1  // GL_EXT_texture_format_BGRA8888
#endif

namespace engine {

RenderTarget::~RenderTarget() {
    Destroy();
}

// On success the new framebuffer stays bound, so a caller that tracks its binding must bind its
// own again.
bool RenderTarget::Create(IntSize size, int samples, bool depth, const char* what, ColorFormat format) {
    Destroy();
    if (size.width <= 0 || size.height <= 0) {
        Log::Error(std::string(what) + ": bad target size " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
        return false;
    }
    auto makeRb = [&](GLenum format) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
        return rb;
    };
    m_size = size;
    // Sample counts of 0 and 1 both mean no multisampling and are stored as 0.
    m_samples = samples > 1 ? samples : 0;
    // A multisampled target always takes the RGBA8 renderbuffer, whatever format was asked for.
    const bool bgra = m_samples == 0 && format == ColorFormat::Preferred && BgraColor();
    if (bgra) {
        glGenTextures(1, &m_colorTexture);
        glBindTexture(GL_TEXTURE_2D, m_colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, size.width, size.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        m_color = makeRb(GL_RGBA8);
    }
    // Acts on whichever framebuffer is bound, so it can give both framebuffers the same colour
    // buffer.
    auto attachColor = [&] {
        if (m_colorTexture)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // Depth only: nothing uses stencil (clip rects are cut on the CPU), and a
    // packed depth-stencil buffer turns every depth clear into a slow partial one.
    if (depth) m_depth = makeRb(GL_DEPTH_COMPONENT24);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    if (m_depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool complete = attachColor();
    // Needed only where dropping the depth buffer pays; otherwise the name stays 0 and
    // ColorOnlyFramebuffer falls back to m_fbo.
    if (complete && m_depth && bgra) {
        glGenFramebuffers(1, &m_colorOnlyFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_colorOnlyFbo);
        complete = attachColor();
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    if (!complete || !GlCheck(what)) {
        Log::Error(std::string(what) + ": the framebuffer is incomplete");
        Destroy();
        return false;
    }
    return true;
}

bool RenderTarget::BgraColor() {
    // The first call fixes the answer for the whole process, so it needs a current context: the
    // extension string is null without one.
    static const bool bgra = [] {
        if (!GpuContext::IsSoftwareRenderer()) return false;
        const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return ext && std::strstr(ext, "GL_EXT_texture_format_BGRA8888") != nullptr;
    }();
    return bgra;
}

// GL ignores the name 0 when deleting, so each pair can be passed whole with one half unused.
// Clearing the names afterwards makes a second call do nothing.
void RenderTarget::Destroy() {
    GLuint fbos[] = {m_fbo, m_colorOnlyFbo};
    if (m_fbo || m_colorOnlyFbo) glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {m_color, m_depth};
    if (m_color || m_depth) glDeleteRenderbuffers(2, rbs);
    if (m_colorTexture) glDeleteTextures(1, &m_colorTexture);
    m_fbo = m_colorOnlyFbo = m_color = m_colorTexture = m_depth = 0;
    m_size = {};
    m_samples = 0;
}

void RenderTarget::CopyColor(uint32_t from, uint32_t to, IntSize size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Equal rectangles mean no scaling, which a multisampled source requires. An enabled scissor
    // test would still clip the copy.
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // GL_FRAMEBUFFER sets both the read and the draw binding, so `from` does not stay behind as
    // the read source.
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine
