#include "engine/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextSystem.h"

namespace engine {

uint32_t PackPremultiplied(const Color& c) {
    const float a = Mathf::Clamp01(c.a);
    auto ch = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return ch(c.r * a) | (ch(c.g * a) << 8) | (ch(c.b * a) << 16) | (ch(a) << 24);
}

uint32_t MultiplyPacked(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        const uint32_t p = ((a >> c) & 0xFF) * ((b >> c) & 0xFF);
        out |= ((p + 127) / 255) << c;
    }
    return out;
}

namespace {

// Channel by channel from `a` (t = 0) to `b` (t = 1), premultiplied RGBA8.
uint32_t LerpPacked(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        const float x = static_cast<float>((a >> k) & 0xFF), y = static_cast<float>((b >> k) & 0xFF);
        out |= static_cast<uint32_t>(x + (y - x) * t + 0.5f) << k;
    }
    return out;
}

}  // namespace

UiBatcher::UiBatcher(const SpriteAtlas* sprites, TextSystem* text) : m_sprites(sprites), m_text(text) {}

void UiBatcher::Build(const UiDrawList& list, float pixelScale, size_t begin, size_t end) {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();  // BatchFor empties the pending half of each batch it starts
    m_clipStack.clear();
    m_pixelScale = pixelScale > 0 ? pixelScale : 1;
    const auto& commands = list.Commands();
    end = std::min(end, commands.size());
    for (size_t i = begin; i < end; ++i) {
        const UiDrawCommand& cmd = commands[i];
        switch (cmd.kind) {
            case UiDrawCommand::Kind::Image:
                AddImage(cmd);
                break;
            case UiDrawCommand::Kind::Text:
                AddText(cmd);
                break;
            case UiDrawCommand::Kind::PushClip:
                m_clipStack.push_back(m_clipStack.empty() ? cmd.rect
                                                          : UiRect::Intersect(m_clipStack.back(), cmd.rect));
                break;
            case UiDrawCommand::Kind::PopClip:
                if (!m_clipStack.empty()) m_clipStack.pop_back();
                break;
        }
    }
    CutHiddenSolids();
    // The batches' triangles, one after the other.
    for (size_t b = 0; b < m_batches.size(); ++b) {
        m_batches[b].firstIndex = static_cast<uint32_t>(m_indices.size());
        m_batches[b].indexCount = static_cast<uint32_t>(m_pending[b].indices.size());
        m_indices.insert(m_indices.end(), m_pending[b].indices.begin(), m_pending[b].indices.end());
    }
}

bool UiBatcher::Box::Overlaps(const Box& o) const {
    // Neighbouring parts of a sprite share an edge; turned a hair (a world
    // canvas's transform), their bounds still overlap by a sliver no pixel sees.
    constexpr float kSliver = 1e-3f;
    return x0 + kSliver < o.x1 && o.x0 + kSliver < x1 && y0 + kSliver < o.y1 && o.y0 + kSliver < y1;
}

size_t UiBatcher::BatchFor(UiTextureRef tex, bool opaque, const Box& box) {
    // A polygon may join an earlier batch of its kind when nothing drawn after
    // that batch overlaps it: drawing it earlier then changes no pixel. Rows
    // of buttons with labels become three batches instead of three per button.
    constexpr int kLookBack = 8;
    for (size_t b = m_batches.size(), looked = 0; b-- > 0 && looked < kLookBack; ++looked) {
        const UiBatch& batch = m_batches[b];
        if (batch.texture == tex && batch.opaque == opaque) return b;
        const Pending& p = m_pending[b];
        if (!p.bounds.Overlaps(box)) continue;
        if (std::any_of(p.boxes.begin(), p.boxes.end(),
                        [&](const Box& other) { return other.Overlaps(box); }))
            break;
    }
    UiBatch b;
    b.texture = tex;
    b.opaque = opaque;
    m_batches.push_back(b);
    if (m_pending.size() < m_batches.size()) m_pending.emplace_back();
    m_pending[m_batches.size() - 1].Reset(box);
    return m_batches.size() - 1;
}

namespace {

float Area(float x0, float y0, float x1, float y1) {
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

}  // namespace

void UiBatcher::CutHiddenSolids() {
    struct Solid {
        size_t batch, poly;
        Box box;
        uint32_t bottom, top;  // colours along y (solids vary only up and down)
        bool opaque;           // can hide what lies under it
    };
    std::vector<Solid> solids;
    for (size_t b = 0; b < m_batches.size(); ++b) {
        if (m_batches[b].texture.kind != UiTextureKind::White) continue;
        const Pending& p = m_pending[b];
        for (size_t k = 0; k < p.boxes.size(); ++k) {
            if (p.vertexCount[k] != 4) continue;
            const Box& box = p.boxes[k];
            uint32_t bottom = 0, top = 0;
            bool rect = true, bottomSet = false, topSet = false;
            for (uint32_t v = p.firstVertex[k]; v < p.firstVertex[k] + 4 && rect; ++v) {
                const UiVertex& u = m_vertices[v];
                rect = (u.x == box.x0 || u.x == box.x1) && (u.y == box.y0 || u.y == box.y1);
                uint32_t& c = u.y == box.y0 ? bottom : top;
                bool& set = u.y == box.y0 ? bottomSet : topSet;
                if (set && c != u.color) rect = false;
                c = u.color, set = true;
            }
            if (rect) solids.push_back({b, k, box, bottom, top, m_batches[b].opaque});
        }
    }
    std::vector<size_t> cutBatches;
    for (size_t i = 0; i + 1 < solids.size(); ++i) {
        const Solid& q = solids[i];
        const float area = Area(q.box.x0, q.box.y0, q.box.x1, q.box.y1);
        std::vector<Box> parts{q.box};
        bool cut = false;
        for (size_t j = i + 1; j < solids.size(); ++j) {
            if (!solids[j].opaque) continue;
            const Box& r = solids[j].box;
            // Only a cover of most of it: small ones would split it into many slivers for little.
            if (Area(std::max(q.box.x0, r.x0), std::max(q.box.y0, r.y0), std::min(q.box.x1, r.x1),
                     std::min(q.box.y1, r.y1)) < 0.25f * area)
                continue;
            std::vector<Box> left;
            for (const Box& a : parts) {
                if (!a.Overlaps(r)) {
                    left.push_back(a);
                    continue;
                }
                // What lies below, above, left and right of r.
                if (a.y0 < r.y0) left.push_back({a.x0, a.y0, a.x1, r.y0});
                if (a.y1 > r.y1) left.push_back({a.x0, r.y1, a.x1, a.y1});
                const float y0 = std::max(a.y0, r.y0), y1 = std::min(a.y1, r.y1);
                if (a.x0 < r.x0) left.push_back({a.x0, y0, r.x0, y1});
                if (a.x1 > r.x1) left.push_back({r.x1, y0, a.x1, y1});
            }
            parts = std::move(left);
            cut = true;
        }
        if (!cut || parts.size() > 16) continue;
        // The polygon becomes what is left of it: new corners, same colours along y.
        Pending& p = m_pending[q.batch];
        const UiVertex& corner = m_vertices[p.firstVertex[q.poly]];
        const float u = corner.u, v = corner.v, h = q.box.y1 - q.box.y0;
        p.firstVertex[q.poly] = static_cast<uint32_t>(m_vertices.size());
        p.vertexCount[q.poly] = static_cast<uint16_t>(parts.size() * 4);
        p.split[q.poly] = true;
        for (const Box& a : parts) {
            const uint32_t c0 = LerpPacked(q.bottom, q.top, h > 0 ? (a.y0 - q.box.y0) / h : 0);
            const uint32_t c1 = LerpPacked(q.bottom, q.top, h > 0 ? (a.y1 - q.box.y0) / h : 0);
            m_vertices.push_back({a.x0, a.y0, u, v, c0});
            m_vertices.push_back({a.x1, a.y0, u, v, c0});
            m_vertices.push_back({a.x1, a.y1, u, v, c1});
            m_vertices.push_back({a.x0, a.y1, u, v, c1});
        }
        cutBatches.push_back(q.batch);
    }
    // The triangles of every batch that lost parts, again in the same order.
    std::sort(cutBatches.begin(), cutBatches.end());
    cutBatches.erase(std::unique(cutBatches.begin(), cutBatches.end()), cutBatches.end());
    for (size_t b : cutBatches) {
        Pending& p = m_pending[b];
        p.indices.clear();
        for (size_t k = 0; k < p.boxes.size(); ++k) {
            const uint32_t first = p.firstVertex[k], n = p.vertexCount[k];
            if (p.split[k]) {
                for (uint32_t base = first; base < first + n; base += 4)
                    p.indices.insert(p.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                for (uint32_t t = 1; t + 1 < n; ++t)
                    p.indices.insert(p.indices.end(), {first, first + t, first + t + 1});
            }
        }
    }
}

void UiBatcher::Clip(Poly& poly, const HalfPlane& h) {
    Poly out;
    for (int i = 0; i < poly.n; ++i) {
        const PolyVertex& a = poly.p[i];
        const PolyVertex& b = poly.p[(i + 1) % poly.n];
        const float da = h.nx * a.x + h.ny * a.y + h.d;
        const float db = h.nx * b.x + h.ny * b.y + h.d;
        if (da >= 0 && out.n < 24) out.p[out.n++] = a;
        if ((da >= 0) != (db >= 0) && out.n < 24) {
            // Worked out from the same end of the edge whichever way the polygon runs along it,
            // and exactly on an axis-aligned line: the two sides of a cut rectangle stay
            // exactly parallel (a software rasteriser draws exact rectangles far faster).
            const bool fromA = a.x < b.x || (a.x == b.x && a.y < b.y);
            const PolyVertex& s = fromA ? a : b;
            const PolyVertex& e = fromA ? b : a;
            const float ds = fromA ? da : db, de = fromA ? db : da;
            const float t = ds / (ds - de);
            PolyVertex cross{s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.u + (e.u - s.u) * t,
                             s.v + (e.v - s.v) * t};
            if (h.ny == 0) cross.x = -h.d / h.nx;
            if (h.nx == 0) cross.y = -h.d / h.ny;
            out.p[out.n++] = cross;
        }
    }
    poly = out;
}

void UiBatcher::EmitPoly(Poly& poly, const UiAffine& xf, uint32_t color, UiTextureRef tex,
                         const Gradient* gradient) {
    if (!xf.IsIdentity()) {
        // A turn of a millionth or less (what a tween's turn back to zero or a
        // full circle leaves in floating point) is no turn: rectangles stay
        // exactly axis-aligned. (A canvas turned in the world composes its
        // elements' transforms exactly already: Canvas.cpp, DrawNode.)
        UiAffine t = xf;
        const float scale = std::max(std::abs(t.a), std::abs(t.d));
        if (std::abs(t.b) <= 1e-6f * scale && std::abs(t.c) <= 1e-6f * scale) t.b = t.c = 0;
        for (int i = 0; i < poly.n; ++i) {
            const Vector2 p = t.Apply({poly.p[i].x, poly.p[i].y});
            poly.p[i].x = p.x;
            poly.p[i].y = p.y;
        }
    }
    if (!m_clipStack.empty()) {
        const UiRect& c = m_clipStack.back();
        float x0 = poly.p[0].x, x1 = x0, y0 = poly.p[0].y, y1 = y0;
        for (int i = 1; i < poly.n; ++i) {
            x0 = std::min(x0, poly.p[i].x), x1 = std::max(x1, poly.p[i].x);
            y0 = std::min(y0, poly.p[i].y), y1 = std::max(y1, poly.p[i].y);
        }
        if (x1 <= c.x || x0 >= c.xMax() || y1 <= c.y || y0 >= c.yMax()) return;  // wholly outside
        if (x0 < c.x) Clip(poly, {1, 0, -c.x});
        if (x1 > c.xMax()) Clip(poly, {-1, 0, c.xMax()});
        if (y0 < c.y) Clip(poly, {0, 1, -c.y});
        if (y1 > c.yMax()) Clip(poly, {0, -1, c.yMax()});
    }
    if (poly.n < 3) return;
    const bool untextured = tex.kind == UiTextureKind::White;
    const bool opaque =
        untextured &&
        (gradient ? (gradient->top >> 24) == 255 && (gradient->bottom >> 24) == 255 : (color >> 24) == 255);
    Box box{poly.p[0].x, poly.p[0].y, poly.p[0].x, poly.p[0].y};
    for (int i = 1; i < poly.n; ++i) {
        box.x0 = std::min(box.x0, poly.p[i].x), box.x1 = std::max(box.x1, poly.p[i].x);
        box.y0 = std::min(box.y0, poly.p[i].y), box.y1 = std::max(box.y1, poly.p[i].y);
    }
    Pending& pending = m_pending[BatchFor(tex, opaque, box)];
    pending.boxes.push_back(box);
    pending.firstVertex.push_back(static_cast<uint32_t>(m_vertices.size()));
    pending.vertexCount.push_back(static_cast<uint16_t>(poly.n));
    pending.split.push_back(false);
    pending.bounds = {std::min(pending.bounds.x0, box.x0), std::min(pending.bounds.y0, box.y0),
                      std::max(pending.bounds.x1, box.x1), std::max(pending.bounds.y1, box.y1)};
    const uint32_t base = static_cast<uint32_t>(m_vertices.size());
    for (int i = 0; i < poly.n; ++i) {
        uint32_t c = color;
        if (gradient) {
            // Clipping and fill cuts moved the corner along v: its colour follows.
            const float span = gradient->vBottom - gradient->vTop;
            const float t = span != 0 ? Mathf::Clamp01((poly.p[i].v - gradient->vTop) / span) : 0;
            c = LerpPacked(gradient->top, gradient->bottom, t);
        }
        m_vertices.push_back({poly.p[i].x, poly.p[i].y, poly.p[i].u, poly.p[i].v, c});
    }
    for (int i = 1; i + 1 < poly.n; ++i) {
        pending.indices.push_back(base);
        pending.indices.push_back(base + static_cast<uint32_t>(i));
        pending.indices.push_back(base + static_cast<uint32_t>(i) + 1);
    }
}

void UiBatcher::EmitQuad(const UiRect& r, float u0, float v0, float u1, float v1, const UiAffine& xf,
                         uint32_t color, UiTextureRef tex, const HalfPlane* cuts, int cutCount,
                         const Gradient* gradient) {
    if (r.width <= 0 || r.height <= 0) return;
    EmitQuad(r.x, r.y, r.xMax(), r.yMax(), u0, v0, u1, v1, xf, color, tex, cuts, cutCount, gradient);
}

void UiBatcher::EmitQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         const UiAffine& xf, uint32_t color, UiTextureRef tex, const HalfPlane* cuts,
                         int cutCount, const Gradient* gradient) {
    if (x1 <= x0 || y1 <= y0) return;
    Poly poly;
    poly.n = 4;
    // Counter-clockwise on screen; culling is off for the interface anyway.
    poly.p[0] = {x0, y0, u0, v0};
    poly.p[1] = {x1, y0, u1, v0};
    poly.p[2] = {x1, y1, u1, v1};
    poly.p[3] = {x0, y1, u0, v1};
    for (int i = 0; i < cutCount && poly.n >= 3; ++i) Clip(poly, cuts[i]);
    if (poly.n >= 3) EmitPoly(poly, xf, color, tex, gradient);
}

void UiBatcher::AddImage(const UiDrawCommand& cmd) {
    const UiImage& img = cmd.image;
    if (cmd.color.a <= 0 || cmd.rect.width <= 0 || cmd.rect.height <= 0) return;
    const Sprite* sprite = nullptr;
    UiTextureRef tex{UiTextureKind::White, 0};
    if (!img.sprite.empty()) {
        sprite = m_sprites ? m_sprites->Find(img.sprite) : nullptr;
        if (!sprite) return;  // reported by the atlas
        tex = {UiTextureKind::Sprites, 0};
    }
    const uint32_t color = PackPremultiplied(cmd.color);

    // Texture coordinates of the whole sprite. Solid colours are drawn
    // untextured: on a software rasteriser a texture fetch per pixel of a
    // full-screen dimming rectangle is a large part of the frame.
    float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;
    if (sprite) su0 = sprite->u0, sv0 = sprite->v0, su1 = sprite->u1, sv1 = sprite->v1;

    UiRect r = cmd.rect;
    if (img.preserveAspect && sprite && img.type != ImageType::Sliced && sprite->height > 0) {
        const float aspect = sprite->width / sprite->height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }

    // Fill cuts, in element space.
    HalfPlane cuts[4] = {};
    int cutCount = 0;
    const bool filled =
        img.type == ImageType::Filled || (img.type == ImageType::Sliced && img.fillAmount < 1);
    float amount = Mathf::Clamp01(img.fillAmount);
    bool radialTwoPieces = false;
    HalfPlane second[2] = {};
    if (filled) {
        if (amount <= 0) return;
        if (amount < 1) {
            if (img.fillMethod == FillMethod::Horizontal) {
                const float edge = img.fillOrigin == 1 ? r.xMax() - r.width * amount : r.x + r.width * amount;
                cuts[cutCount++] = img.fillOrigin == 1 ? HalfPlane{1, 0, -edge} : HalfPlane{-1, 0, edge};
            } else if (img.fillMethod == FillMethod::Vertical) {
                const float edge =
                    img.fillOrigin == 1 ? r.yMax() - r.height * amount : r.y + r.height * amount;
                cuts[cutCount++] = img.fillOrigin == 1 ? HalfPlane{0, 1, -edge} : HalfPlane{0, -1, edge};
            } else {
                // Radial: a wedge around the centre, measured in the rect's own
                // proportions so a quarter fill is exactly one quadrant. Wedges
                // wider than half a turn are drawn as two convex pieces.
                const Vector2 c = r.center();
                const float sx = 2 / r.width, sy = 2 / r.height;
                static const float kStart[4] = {-90, 0, 90, 180};
                const float start = kStart[Mathf::Clamp(img.fillOrigin, 0, 3)];
                const float sweep = amount * 360;
                // Counter-clockwise wedge [a0, a1] in degrees.
                float a0 = start, a1 = start + sweep;
                if (img.fillClockwise) a0 = start - sweep, a1 = start;
                // Point p is inside [a, a + <=180] when cross(dirA, p) >= 0 and cross(p, dirB) >= 0.
                auto planesFor = [&](float from, float to, HalfPlane* out) {
                    const float fa = from * Mathf::Deg2Rad, fb = to * Mathf::Deg2Rad;
                    const float ax = std::cos(fa), ay = std::sin(fa), bx = std::cos(fb), by = std::sin(fb);
                    // cross(a, q) = ax*qy - ay*qx with q = ((x - cx)*sx, (y - cy)*sy)
                    out[0] = {-ay * sx, ax * sy, ay * sx * c.x - ax * sy * c.y};
                    // cross(q, b) = qx*by - qy*bx
                    out[1] = {by * sx, -bx * sy, -by * sx * c.x + bx * sy * c.y};
                };
                if (sweep <= 180) {
                    planesFor(a0, a1, cuts);
                    cutCount = 2;
                } else {
                    planesFor(a0, a0 + 180, cuts);
                    cutCount = 2;
                    planesFor(a0 + 180, a1, second);
                    radialTwoPieces = true;
                }
            }
        }
    }

    // Cell edges: borders keep their size when sliced (scaled down together
    // when the rect is smaller than both borders) and the middle stretches;
    // drawn simple, the cells keep their share of the sprite.
    const bool sliced = img.type == ImageType::Sliced && sprite && sprite->HasBorder();
    float xs[4] = {r.x, r.x, r.xMax(), r.xMax()}, ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
    float us[4] = {su0, su0, su1, su1}, vs[4] = {sv0, sv0, sv1, sv1};
    if (sprite && sprite->HasBorder()) {
        float bl = sprite->borderLeft, br = sprite->borderRight, bb = sprite->borderBottom,
              bt = sprite->borderTop;
        if (sliced) {
            bl *= img.borderScale, br *= img.borderScale, bb *= img.borderScale, bt *= img.borderScale;
            if (bl + br > r.width && bl + br > 0) {
                const float k = r.width / (bl + br);
                bl *= k, br *= k;
            }
            if (bb + bt > r.height && bb + bt > 0) {
                const float k = r.height / (bb + bt);
                bb *= k, bt *= k;
            }
        } else {
            const float kx = r.width / sprite->width, ky = r.height / sprite->height;
            bl *= kx, br *= kx, bb *= ky, bt *= ky;
        }
        xs[1] = r.x + bl, xs[2] = r.xMax() - br;
        ys[1] = r.y + bb, ys[2] = r.yMax() - bt;
        const float du = su1 - su0, dv = sv1 - sv0;
        us[1] = su0 + du * sprite->borderLeft / sprite->width;
        us[2] = su1 - du * sprite->borderRight / sprite->width;
        vs[1] = sv0 + dv * sprite->borderBottom / sprite->height;
        vs[2] = sv1 - dv * sprite->borderTop / sprite->height;
    }
    // From a to b by t, exactly a and b at the ends so neighbouring parts share edges.
    auto mix = [](float a, float b, float t) { return t <= 0 ? a : t >= 1 ? b : a + (b - a) * t; };

    auto emitAll = [&](const HalfPlane* cs, int count) {
        if (sprite && !sprite->parts.empty()) {
            // Textured parts first, then the solid ones: the parts do not
            // overlap, so the order changes no pixel and the textured ones of
            // a sprite stay one batch. Empty parts are not drawn.
            for (const bool solid : {false, true})
                for (const SpritePart& part : sprite->parts) {
                    if (part.kind == SpritePart::Kind::Empty ||
                        (part.kind == SpritePart::Kind::Solid) != solid)
                        continue;
                    const int i = part.cell % 3, j = part.cell / 3;
                    if (i == 1 && j == 1 && sliced && !img.fillCenter) continue;
                    const float x0 = mix(xs[i], xs[i + 1], part.x0), x1 = mix(xs[i], xs[i + 1], part.x1);
                    const float y0 = mix(ys[j], ys[j + 1], part.y0), y1 = mix(ys[j], ys[j + 1], part.y1);
                    const float u0 = mix(us[i], us[i + 1], part.x0), u1 = mix(us[i], us[i + 1], part.x1);
                    const float v0 = mix(vs[j], vs[j + 1], part.y0), v1 = mix(vs[j], vs[j + 1], part.y1);
                    if (!solid) {
                        EmitQuad(x0, y0, x1, y1, u0, v0, u1, v1, cmd.transform, color, tex, cs, count);
                        continue;
                    }
                    const Gradient g{MultiplyPacked(color, part.top), MultiplyPacked(color, part.bottom), v1,
                                     v0};
                    EmitQuad(x0, y0, x1, y1, u0, v0, u1, v1, cmd.transform, color, {UiTextureKind::White, 0},
                             cs, count, &g);
                }
        } else if (sliced) {
            // Without a picture to judge the parts by (an index alone): the
            // nine cells, all textured.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !img.fillCenter) continue;
                    EmitQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1],
                             cmd.transform, color, tex, cs, count);
                }
        } else {
            EmitQuad(r, su0, sv0, su1, sv1, cmd.transform, color, tex, cs, count);
        }
    };
    emitAll(cuts, cutCount);
    if (radialTwoPieces) emitAll(second, 2);
}

void UiBatcher::AddText(const UiDrawCommand& cmd) {
    if (!m_text || cmd.text.empty() || cmd.color.a <= 0) return;
    const TextLayout& layout =
        m_text->Layout(cmd.text, cmd.style, {cmd.rect.width, cmd.rect.height}, m_pixelScale);
    // Glyphs land on whole pixels when nothing scales or turns the element.
    float ox = cmd.rect.x, oy = cmd.rect.y;
    const UiAffine& xf = cmd.transform;
    if (xf.a == 1 && xf.d == 1 && xf.IsAxisAligned()) {
        ox = std::round((ox + xf.tx) * m_pixelScale) / m_pixelScale - xf.tx;
        oy = std::round((oy + xf.ty) * m_pixelScale) / m_pixelScale - xf.ty;
    }
    auto emit = [&](float dx, float dy, const Color& c) {
        const uint32_t color = PackPremultiplied(c);
        for (const GlyphQuad& q : layout.quads) {
            const UiRect r{q.rect.x + ox + dx, q.rect.y + oy + dy, q.rect.width, q.rect.height};
            EmitQuad(r, q.u0, q.v0, q.u1, q.v1, xf, color, {UiTextureKind::GlyphPage, q.page}, nullptr, 0);
        }
    };
    if (cmd.style.shadowColor.a > 0) {
        Color sc = cmd.style.shadowColor;
        sc.a *= cmd.color.a;
        const float dx = std::round(cmd.style.shadowOffset.x * m_pixelScale) / m_pixelScale;
        const float dy = std::round(cmd.style.shadowOffset.y * m_pixelScale) / m_pixelScale;
        emit(dx, dy, sc);
    }
    emit(0, 0, cmd.color);
}

}  // namespace engine
