#pragma once
// Turns a UiDrawList into vertices, indices and batches, on the CPU and with
// no GL, so the geometry can be checked in tests:
//   - images: simple, nine-sliced, filled (horizontal, vertical, radial 360;
//     fills also cut sliced images, for progress bars), tinted
//   - text: the cached layout from TextSystem, with an optional drop shadow
//   - clip rects: geometry is cut to the clip in canvas space, so clipping
//     never splits a batch and also works for rotated elements
// Commands become triangles in submission order; a new batch starts only
// where the texture changes (sprite atlas, a glyph page, none for solid colours).
#include <cstdint>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

class SpriteAtlas;
class TextSystem;
struct Sprite;

struct UiVertex {
    float x, y;
    float u, v;
    uint32_t color;  // premultiplied RGBA8, red in the lowest byte
};

enum class UiTextureKind { White = 0, Sprites = 1, GlyphPage = 2 };

struct UiTextureRef {
    UiTextureKind kind = UiTextureKind::White;
    int page = 0;
    bool operator==(const UiTextureRef&) const = default;
};

struct UiBatch {
    UiTextureRef texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiBatcher {
public:
    // `sprites` may be null (solid colours only); `text` may be null (no text).
    UiBatcher(const SpriteAtlas* sprites, TextSystem* text);

    // Rebuilds the geometry of `list`. `pixelScale` is pixels per canvas unit:
    // text is rasterised at it and placed on whole pixels.
    void Build(const UiDrawList& list, float pixelScale);

    const std::vector<UiVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<UiBatch>& Batches() const { return m_batches; }

private:
    struct PolyVertex {
        float x, y, u, v;
    };
    struct Poly {
        PolyVertex p[24];
        int n = 0;
    };
    struct HalfPlane {
        float nx = 0, ny = 0, d = 0;  // keeps nx*x + ny*y + d >= 0
    };

    void AddImage(const UiDrawCommand& cmd);
    void AddText(const UiDrawCommand& cmd);
    // A quad in element space with its texture rectangle, cut by `cuts`
    // (element space), transformed, clipped and appended.
    void EmitQuad(const UiRect& r, float u0, float v0, float u1, float v1, const UiAffine& xf, uint32_t color,
                  UiTextureRef tex, const HalfPlane* cuts, int cutCount);
    void EmitPoly(Poly& poly, const UiAffine& xf, uint32_t color, UiTextureRef tex);
    static void Clip(Poly& poly, const HalfPlane& h);
    void UseTexture(UiTextureRef tex);

    const SpriteAtlas* m_sprites;
    TextSystem* m_text;
    float m_pixelScale = 1;
    std::vector<UiRect> m_clipStack;
    std::vector<UiVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<UiBatch> m_batches;
};

// Premultiplied RGBA8 of a straight-alpha colour.
uint32_t PackPremultiplied(const Color& c);

}  // namespace engine
