#pragma once
// A GL texture owned by one object: RGBA8 (premultiplied colour) or R8
// (coverage, for glyphs). Moves, never copies.
#include <cstdint>

namespace engine {

enum class TextureFormat { Rgba8, R8 };

struct TextureOptions {
    bool linear = true;    // bilinear filtering (nearest otherwise)
    bool mipmaps = false;  // trilinear minification; the texture must not change afterwards
};

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& o) noexcept;
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Allocates (and fills when `pixels` is given) a texture; false on bad sizes or GL errors.
    bool Create(int width, int height, TextureFormat format, const void* pixels, TextureOptions options = {});
    // Replaces a rectangle; `pixels` holds rows of `w` texels, tightly packed.
    void Update(int x, int y, int w, int h, const void* pixels);
    void Bind(int unit) const;
    void Destroy();

    uint32_t Id() const { return m_id; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }
    bool Valid() const { return m_id != 0; }

private:
    uint32_t m_id = 0;
    int m_width = 0;
    int m_height = 0;
    TextureFormat m_format = TextureFormat::Rgba8;
};

}  // namespace engine
