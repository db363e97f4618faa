#pragma once
// Turns a UiDrawList into vertices, indices and batches, on the CPU and with
// no GL, so the geometry can be checked in tests:
//   - images: simple, nine-sliced, filled (horizontal, vertical, radial 360;
//     fills also cut sliced images, for progress bars), tinted
//   - text: the cached layout from TextSystem, with an optional drop shadow
//   - clip rects: geometry is cut to the clip in canvas space, so clipping
//     never splits a batch and also works for rotated elements
// A batch is one texture (sprite atlas, a glyph page, none for solid colours)
// and one blending: opaque solid colours are drawn without. Triangles keep
// submission order, except that one may join an earlier batch of its kind
// when nothing drawn since overlaps it, which leaves every pixel the same.
// Sprites are drawn part by part (see Sprite::parts): the flat parts of their
// cells as solid quads with their gradient at the corners, the clear parts not
// at all, only the rest textured. Without parts (an index loaded without its
// picture) every cell is textured.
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
    bool opaque = false;  // untextured and every vertex fully opaque: no blending needed
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiBatcher {
public:
    // `sprites` may be null (solid colours only); `text` may be null (no text).
    UiBatcher(const SpriteAtlas* sprites, TextSystem* text);

    // Rebuilds the geometry of `list`. `pixelScale` is pixels per canvas unit:
    // text is rasterised at it and placed on whole pixels.
    // Only commands [begin, end) when a range is given (the part of a canvas
    // above a kept backdrop); the range must not start inside a clip.
    void Build(const UiDrawList& list, float pixelScale, size_t begin = 0, size_t end = SIZE_MAX);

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

    // Vertex colours of a solid part: from `top` at v = vTop to `bottom`
    // at v = vBottom (premultiplied RGBA8, already tinted).
    struct Gradient {
        uint32_t top, bottom;
        float vTop, vBottom;
    };

    void AddImage(const UiDrawCommand& cmd);
    void AddText(const UiDrawCommand& cmd);
    // A quad in element space with its texture rectangle, cut by `cuts`
    // (element space), transformed, clipped and appended.
    void EmitQuad(const UiRect& r, float u0, float v0, float u1, float v1, const UiAffine& xf, uint32_t color,
                  UiTextureRef tex, const HalfPlane* cuts, int cutCount, const Gradient* gradient = nullptr);
    // The same by its corners, so the parts of a sprite share their edges
    // exactly (x + width need not land on the next part's x).
    void EmitQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  const UiAffine& xf, uint32_t color, UiTextureRef tex, const HalfPlane* cuts, int cutCount,
                  const Gradient* gradient = nullptr);
    void EmitPoly(Poly& poly, const UiAffine& xf, uint32_t color, UiTextureRef tex,
                  const Gradient* gradient = nullptr);
    static void Clip(Poly& poly, const HalfPlane& h);
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const;
    };
    // A batch while it is being filled: its triangles and where they lie.
    struct Pending {
        std::vector<uint32_t> indices;
        std::vector<Box> boxes;
        std::vector<uint32_t> firstVertex;  // per polygon, with boxes
        std::vector<uint16_t> vertexCount;
        std::vector<bool> split;  // cut into separate quads (CutHiddenSolids)
        Box bounds{};
        // Empty, for a batch starting with a polygon covering `first` (keeps the capacity).
        void Reset(const Box& first) {
            indices.clear();
            boxes.clear();
            firstVertex.clear();
            vertexCount.clear();
            split.clear();
            bounds = first;
        }
    };
    // Solid rectangles hidden for the most part by an opaque solid rectangle
    // drawn after them (a window's dimming mask under its panel, the panel's
    // middle under its inner background) keep only what still shows.
    void CutHiddenSolids();
    // The batch a polygon of this kind covering `box` goes into (made when needed).
    size_t BatchFor(UiTextureRef tex, bool opaque, const Box& box);

    const SpriteAtlas* m_sprites;
    TextSystem* m_text;
    float m_pixelScale = 1;
    std::vector<UiRect> m_clipStack;
    std::vector<UiVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<UiBatch> m_batches;
    std::vector<Pending> m_pending;  // kept across builds for their capacity
};

// Premultiplied RGBA8 of a straight-alpha colour.
uint32_t PackPremultiplied(const Color& c);
// Channel by channel product of two premultiplied RGBA8 colours (a tint on a texel).
uint32_t MultiplyPacked(uint32_t a, uint32_t b);

}  // namespace engine
