#include "engine/render/RenderTarget.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

RenderTarget::~RenderTarget() {
    Destroy();
}

bool RenderTarget::Create(IntSize size, int samples, bool depth, const char* what) {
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
    m_samples = samples > 1 ? samples : 0;
    m_color = makeRb(GL_RGBA8);
    // Depth only: nothing uses stencil (clip rects are cut on the CPU), and a
    // packed depth-stencil buffer turns every depth clear into a slow partial one.
    if (depth) m_depth = makeRb(GL_DEPTH_COMPONENT24);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    if (m_depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || !GlCheck(what)) {
        Log::Error(std::string(what) + ": the framebuffer is incomplete");
        Destroy();
        return false;
    }
    return true;
}

void RenderTarget::Destroy() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    GLuint rbs[] = {m_color, m_depth};
    if (m_color || m_depth) glDeleteRenderbuffers(2, rbs);
    m_fbo = m_color = m_depth = 0;
    m_size = {};
    m_samples = 0;
}

void RenderTarget::CopyColor(uint32_t from, uint32_t to, IntSize size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine
