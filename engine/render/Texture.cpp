/*
 * Owns one OpenGL 2D texture name together with its size and format. Create replaces whatever was
 * held, Update overwrites a rectangle of it, and moving hands the name over so that it is deleted
 * once. An id of 0 means empty. Every path that touches the name needs the GL context to be
 * current, the destructor included.
 */
#include "engine/render/Texture.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {
// Must agree with PixelFormat: one byte per pixel for R8, four for anything else.
GLenum InternalFormat(TextureFormat f) {
    return f == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}
GLenum PixelFormat(TextureFormat f) {
    return f == TextureFormat::R8 ? GL_RED : GL_RGBA;
}
}  // namespace

Texture::~Texture() {
    Destroy();
}

Texture::Texture(Texture&& o) noexcept {
    *this = std::move(o);
}

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        Destroy();
        // Zeroing the source keeps its destructor from deleting the name that has just moved here.
        m_id = std::exchange(o.m_id, 0);
        m_width = std::exchange(o.m_width, 0);
        m_height = std::exchange(o.m_height, 0);
        m_format = o.m_format;
    }
    return *this;
}

bool Texture::Create(int width, int height, TextureFormat format, const void* pixels,
                     TextureOptions options) {
    // The old texture goes before the size is checked, so a rejected size leaves the object empty.
    Destroy();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("Texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, an R8 image 5 pixels wide would
    // be read at 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(format)), width, height, 0,
                 PixelFormat(format), GL_UNSIGNED_BYTE, pixels);
    const GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete, so a filter is set in either case.
    GLint min = mag;
    if (options.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_id = id;
    m_width = width;
    m_height = height;
    m_format = format;
    return GlCheck("Texture::Create");
}

// A rectangle that is empty or reaches outside the texture is dropped whole, not clipped. Only
// level 0 is written; mipmaps are not rebuilt.
void Texture::Update(int x, int y, int w, int h, const void* pixels) {
    if (!m_id || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height) return;
    glBindTexture(GL_TEXTURE_2D, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, PixelFormat(m_format), GL_UNSIGNED_BYTE, pixels);
}

// Leaves this unit active, so a later Create or Update changes the binding of the same unit.
void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, m_id);
}

void Texture::Destroy() {
    if (m_id) {
        GLuint id = m_id;
        glDeleteTextures(1, &id);
    }
    m_id = 0;
    m_width = m_height = 0;
}

}  // namespace engine
