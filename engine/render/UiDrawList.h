#pragma once
// What the interface widgets hand to the renderer each frame: plain data, no
// GL, so the widget code (which also runs headless) can build it anywhere.
//
//   UiRect       - axis-aligned rectangle, origin bottom-left, y up
//   UiAffine     - 2D transform from an element's space to canvas space
//   UiImage      - sprite name (or none for a solid colour), nine-slice, fill
//   TextStyle    - size, weight, alignment, wrap, best fit, language hint
//   UiDrawList   - the commands of one canvas, drawn in submission order
//
// Canvas space: (0,0) is the bottom-left corner of the canvas, y up, in
// canvas units (720 x 1280 for the reference portrait screen). A world-space
// canvas uses the same units and is placed by a matrix (SceneDrawList).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    // Overlap of two rectangles (empty, with zero size, when they do not meet).
    static constexpr UiRect Intersect(const UiRect& a, const UiRect& b) {
        const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
        const float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
        const float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty): scale, rotation and translation of
// an element inherited from its parents (window pop-in, spinning wheel).
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // True when the transform keeps rectangles axis-aligned (no rotation or shear).
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }
    constexpr bool operator==(const UiAffine&) const = default;
    // The part of `m` that acts on the z = 0 plane (x and y, translation).
    static UiAffine FromMatrix(const Matrix4& m) {
        return {m.At(0, 0), m.At(1, 0), m.At(0, 1), m.At(1, 1), m.At(0, 3), m.At(1, 3)};
    }
    static constexpr UiAffine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr UiAffine Scale(float sx, float sy, Vector2 pivot = {}) {
        return {sx, 0, 0, sy, pivot.x - sx * pivot.x, pivot.y - sy * pivot.y};
    }
    static UiAffine Rotate(float degrees, Vector2 pivot = {}) {
        const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {
            cs, sn, -sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
    }
    // This transform applied after `o`.
    constexpr UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

struct UiImage {
    std::string sprite;  // name in the sprite atlas; empty draws a solid colour
    ImageType type = ImageType::Simple;
    bool fillCenter = true;  // sliced: draw the middle cell
    // Filled: the part of the image shown, 0..1. Fill also applies on top of
    // slicing when `type` is Sliced and fillAmount < 1 (progress bars).
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
    // 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Sliced: border size multiplier (1 draws borders at their authored size).
    float borderScale = 1;
    bool preserveAspect = false;  // simple/filled: fit the sprite's aspect inside the rect

    bool operator==(const UiImage&) const = default;
};

enum class TextAlignH { Left = 0, Center = 1, Right = 2 };
enum class TextAlignV { Top = 0, Middle = 1, Bottom = 2 };

struct TextStyle {
    float fontSize = 32;  // canvas units (em size)
    bool bold = false;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    // Best fit: the largest size from maxSize (fontSize when 0) down to
    // minSize at which the whole text fits the rect.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 0;
    float lineSpacing = 1;
    // BCP 47 tag of the text's language ("zh-Hans", "zh-Hant", "ja", "ko",
    // "th", "vi", ...); picks the regional glyph forms of shared Han
    // characters. Empty: guessed from the text itself.
    std::string language;
    // Drop shadow drawn under the text (offset in canvas units; alpha 0 for none).
    Color shadowColor = Color::clear();
    Vector2 shadowOffset = {2, -2};

    bool operator==(const TextStyle&) const = default;
};

struct UiDrawCommand {
    enum class Kind { Image, Text, PushClip, PopClip };
    Kind kind = Kind::Image;
    UiRect rect;         // element rectangle in its own space (clip: canvas space)
    UiAffine transform;  // element space to canvas space
    Color color = Color::white();
    UiImage image;     // Kind::Image
    std::string text;  // Kind::Text, UTF-8
    TextStyle style;   // Kind::Text

    bool operator==(const UiDrawCommand&) const = default;
};

class UiDrawList {
public:
    void Clear() { m_commands.clear(); }
    bool Empty() const { return m_commands.empty(); }
    const std::vector<UiDrawCommand>& Commands() const { return m_commands; }
    bool operator==(const UiDrawList&) const = default;

    // A solid rectangle.
    void AddRect(const UiRect& rect, const Color& color, const UiAffine& transform = {}) {
        Push(UiDrawCommand::Kind::Image, rect, transform, color);
    }
    // A sprite (or solid colour), tinted by `color`.
    void AddImage(const UiRect& rect, const UiImage& image, const Color& color = Color::white(),
                  const UiAffine& transform = {}) {
        Push(UiDrawCommand::Kind::Image, rect, transform, color).image = image;
    }
    // Text laid out inside `rect`.
    void AddText(const UiRect& rect, std::string text, const TextStyle& style,
                 const Color& color = Color::white(), const UiAffine& transform = {}) {
        UiDrawCommand& c = Push(UiDrawCommand::Kind::Text, rect, transform, color);
        c.text = std::move(text);
        c.style = style;
    }
    // Everything until the matching PopClip is cut to `rect` (canvas space),
    // intersected with any clip already pushed (scroll views, masks).
    void PushClip(const UiRect& rect) { Push(UiDrawCommand::Kind::PushClip, rect, {}, Color::white()); }
    void PopClip() { Push(UiDrawCommand::Kind::PopClip, {}, {}, Color::white()); }
    // Commands [begin, end) of `from`, appended as they are.
    void Append(const UiDrawList& from, size_t begin, size_t end) {
        m_commands.insert(m_commands.end(), from.m_commands.begin() + static_cast<std::ptrdiff_t>(begin),
                          from.m_commands.begin() + static_cast<std::ptrdiff_t>(end));
    }

private:
    UiDrawCommand& Push(UiDrawCommand::Kind kind, const UiRect& rect, const UiAffine& transform,
                        const Color& color) {
        UiDrawCommand& c = m_commands.emplace_back();
        c.kind = kind;
        c.rect = rect;
        c.transform = transform;
        c.color = color;
        return c;
    }

    std::vector<UiDrawCommand> m_commands;
};

}  // namespace engine
