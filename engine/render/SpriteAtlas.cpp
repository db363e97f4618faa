#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

std::filesystem::path SpriteAtlas::DefaultPath() {
    if (const char* env = std::getenv("QUAYSIDE_ATLAS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "atlas" / "UI.json";
        if (std::filesystem::is_regular_file(beside, ec)) return beside;
    }
#ifdef QS_UI_ATLAS
    return QS_UI_ATLAS;
#else
    return "atlas/UI.json";
#endif
}

bool SpriteAtlas::LoadIndex(std::string_view json, std::string_view where) {
    const std::string at = "SpriteAtlas \"" + std::string(where) + "\": ";
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(at + "not valid JSON");
        return false;
    }
    const auto num = [](const nlohmann::json& o, const char* key, float& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_number()) return false;
        out = it->get<float>();
        return true;
    };
    float w = 0, h = 0;
    if (!num(doc, "width", w) || !num(doc, "height", h) || w < 1 || h < 1) {
        Log::Error(at + "needs a positive \"width\" and \"height\"");
        return false;
    }
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) {
        Log::Error(at + "needs a \"sprites\" object");
        return false;
    }
    std::unordered_map<std::string, Sprite> parsed;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const auto& s = it.value();
        Sprite sp;
        sp.name = it.key();
        float x = 0, y = 0, pw = 0, ph = 0;
        if (!s.is_object() || !num(s, "x", x) || !num(s, "y", y) || !num(s, "w", pw) || !num(s, "h", ph) ||
            !num(s, "width", sp.width) || !num(s, "height", sp.height)) {
            Log::Error(at + "sprite \"" + sp.name + "\" lacks x, y, w, h, width or height");
            return false;
        }
        if (x < 0 || y < 0 || pw <= 0 || ph <= 0 || x + pw > w || y + ph > h || sp.width <= 0 ||
            sp.height <= 0) {
            Log::Error(at + "sprite \"" + sp.name + "\" lies outside the atlas");
            return false;
        }
        if (auto b = s.find("border"); b != s.end()) {
            if (!b->is_array() || b->size() != 4 || !(*b)[0].is_number() || !(*b)[1].is_number() ||
                !(*b)[2].is_number() || !(*b)[3].is_number()) {
                Log::Error(at + "sprite \"" + sp.name + "\" has a bad border");
                return false;
            }
            sp.borderLeft = (*b)[0].get<float>();
            sp.borderBottom = (*b)[1].get<float>();
            sp.borderRight = (*b)[2].get<float>();
            sp.borderTop = (*b)[3].get<float>();
            if (sp.borderLeft < 0 || sp.borderBottom < 0 || sp.borderRight < 0 || sp.borderTop < 0 ||
                sp.borderLeft + sp.borderRight > sp.width || sp.borderBottom + sp.borderTop > sp.height) {
                Log::Error(at + "sprite \"" + sp.name + "\" has borders larger than itself");
                return false;
            }
        }
        sp.u0 = x / w;
        sp.u1 = (x + pw) / w;
        sp.v1 = y / h;         // top edge: the picture's rows run downwards
        sp.v0 = (y + ph) / h;  // bottom edge
        parsed.emplace(sp.name, std::move(sp));
    }
    m_sprites = std::move(parsed);
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    m_reported.clear();
    return true;
}

bool SpriteAtlas::Load(const std::filesystem::path& jsonPath) {
    auto text = ReadFile(jsonPath);
    if (!text) {
        Log::Error("SpriteAtlas: cannot read \"" + jsonPath.string() + "\"");
        return false;
    }
    if (!LoadIndex(*text, jsonPath.string())) return false;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const std::string imageName = doc.value("image", std::string("UI.png"));
    Bitmap image;
    if (!image.LoadPng(jsonPath.parent_path() / imageName)) return false;
    if (image.Width() != m_width || image.Height() != m_height) {
        Log::Error("SpriteAtlas: \"" + imageName + "\" does not match the size in \"" + jsonPath.string() +
                   "\"");
        return false;
    }
    image.Premultiply();
    return UsePicture(std::move(image));
}

namespace {

// How far a region's rows may stray from one colour, and from the straight
// line between its first and last rows (of 255, per channel), and the alpha
// below which a texel counts as clear.
constexpr int kRowTolerance = 2, kLineTolerance = 3, kClearAlpha = 1;
// The texels around a region that bilinear filtering reads into it.
constexpr int kRing = 1;
// Narrower solid or empty parts (in picture pixels: 6 canvas units at the
// atlas's two pixels per unit) are left textured: along every edge between two
// parts the rasteriser shades the blocks it crosses once for each, which for a
// thin band costs more than the texture fetches it saves.
constexpr float kMinPart = 12;

// The rows of [x0, x1) x [y0, y1) (picture pixels, y down) when each is one
// colour and they follow a straight line from the first row to the last.
struct RowLine {
    const uint8_t* top = nullptr;
    const uint8_t* bottom = nullptr;
    int y0 = 0, y1 = 0;
    // The colour at picture height `edgeY`, on the line through the pixel centres.
    uint32_t At(float edgeY) const {
        const float t = y1 - 1 > y0 ? (edgeY - (y0 + 0.5f)) / static_cast<float>(y1 - 1 - y0) : 0;
        uint32_t packed = 0;
        for (int c = 0; c < 4; ++c) {
            const float v = top[c] + (bottom[c] - top[c]) * t;
            packed |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << (8 * c);
        }
        return packed;
    }
};

bool FitRows(const Bitmap& img, int x0, int y0, int x1, int y1, RowLine& line) {
    if (x1 - x0 < 1 || y1 - y0 < 1) return false;
    const uint8_t* top = img.At(x0, y0);
    const uint8_t* bottom = img.At(x0, y1 - 1);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* first = img.At(x0, y);
        // Where a straight line from the first row to the last puts this row.
        const float t = y1 - 1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - 1 - y0) : 0;
        for (int c = 0; c < 4; ++c)
            if (std::abs(first[c] - (top[c] + (bottom[c] - top[c]) * t)) > kLineTolerance) return false;
        for (int x = x0 + 1; x < x1; ++x) {
            const uint8_t* p = img.At(x, y);
            for (int c = 0; c < 4; ++c)
                if (std::abs(p[c] - first[c]) > kRowTolerance) return false;
        }
    }
    line = {top, bottom, y0, y1};
    return true;
}

// Fills in `sp.flatCenter` from the picture: every row of the middle cell
// (and of the one-pixel ring bilinear filtering reaches into) is one colour,
// and the rows follow a straight line from the top row to the bottom one.
void FindFlatCenter(Sprite& sp, const Bitmap& img) {
    sp.flatCenter = false;
    if (!sp.HasBorder() || sp.width <= 0 || sp.height <= 0) return;
    const float px = sp.u0 * img.Width(), pw = (sp.u1 - sp.u0) * img.Width();
    const float py = sp.v1 * img.Height(), ph = (sp.v0 - sp.v1) * img.Height();
    const float sx = pw / sp.width, sy = ph / sp.height;  // pixels per canvas unit
    // The cell in picture pixels, y from the top row.
    const float cx0 = px + sp.borderLeft * sx, cx1 = px + pw - sp.borderRight * sx;
    const float cy0 = py + sp.borderTop * sy, cy1 = py + ph - sp.borderBottom * sy;
    const int x0 = std::max(static_cast<int>(std::floor(cx0)) - 1, static_cast<int>(px));
    const int x1 = std::min(static_cast<int>(std::ceil(cx1)) + 1, static_cast<int>(px + pw));
    const int y0 = std::max(static_cast<int>(std::floor(cy0)) - 1, static_cast<int>(py));
    const int y1 = std::min(static_cast<int>(std::ceil(cy1)) + 1, static_cast<int>(py + ph));
    if (x1 - x0 < 1 || y1 - y0 < 1 || cx1 <= cx0 || cy1 <= cy0) return;
    RowLine line;
    if (!FitRows(img, x0, y0, x1, y1, line)) return;
    // Colours at the cell's edges.
    sp.centerTop = line.At(cy0);
    sp.centerBottom = line.At(cy1);
    sp.flatCenter = true;
}

// A rectangle of the picture (pixels, y down) and what it holds.
struct Piece {
    float x0, y0, x1, y1;
    SpritePart::Kind kind = SpritePart::Kind::Textured;
    uint32_t top = 0, bottom = 0;  // Solid: colours at y0 and y1
};

// What the rectangle of `p` holds, judged with the ring filtering reads around
// it (the atlas keeps clear space between sprites, so the ring may leave the sprite).
Piece Classify(const Bitmap& img, Piece p) {
    p.kind = SpritePart::Kind::Textured;
    const int x0 = std::max(static_cast<int>(std::floor(p.x0)) - kRing, 0);
    const int x1 = std::min(static_cast<int>(std::ceil(p.x1)) + kRing, img.Width());
    const int y0 = std::max(static_cast<int>(std::floor(p.y0)) - kRing, 0);
    const int y1 = std::min(static_cast<int>(std::ceil(p.y1)) + kRing, img.Height());
    if (x1 <= x0 || y1 <= y0 || p.x1 < p.x0 || p.y1 < p.y0) return p;
    bool clear = true;
    for (int y = y0; y < y1 && clear; ++y)
        for (int x = x0; x < x1 && clear; ++x) clear = img.At(x, y)[3] <= kClearAlpha;
    if (clear) {
        p.kind = SpritePart::Kind::Empty;
        return p;
    }
    RowLine line;
    if (FitRows(img, x0, y0, x1, y1, line)) {
        p.kind = SpritePart::Kind::Solid;
        p.top = line.At(p.y0);
        p.bottom = line.At(p.y1);
    }
    return p;
}

// A textured piece shrunk to the texels that are not clear, grown by the ring
// filtering reads around them: the clear margin of an icon (a round button's
// corners, a star's) is not drawn at all.
Piece Trimmed(const Bitmap& img, Piece p) {
    if (p.kind != SpritePart::Kind::Textured) return p;
    const int x0 = std::max(static_cast<int>(std::floor(p.x0)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(p.x1)), img.Width());
    const int y0 = std::max(static_cast<int>(std::floor(p.y0)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(p.y1)), img.Height());
    int bx0 = x1, bx1 = x0, by0 = y1, by1 = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.At(x, y)[3] > kClearAlpha) {
                bx0 = std::min(bx0, x), bx1 = std::max(bx1, x + 1);
                by0 = std::min(by0, y), by1 = std::max(by1, y + 1);
            }
    if (bx1 <= bx0 || by1 <= by0) return p;  // Classify found something in the ring only
    p.x0 = std::max(p.x0, static_cast<float>(bx0 - kRing));
    p.x1 = std::min(p.x1, static_cast<float>(bx1 + kRing));
    p.y0 = std::max(p.y0, static_cast<float>(by0 - kRing));
    p.y1 = std::min(p.y1, static_cast<float>(by1 + kRing));
    return p;
}

// An edge cell, which stretches along one axis, as bands across its thickness
// (columns when `acrossX`, rows otherwise), each grown as far as it stays empty
// or flat; what is neither stays textured.
void Bands(const Bitmap& img, const Piece& cell, bool acrossX, std::vector<Piece>& out) {
    const float c0 = acrossX ? cell.x0 : cell.y0, c1 = acrossX ? cell.x1 : cell.y1;
    std::vector<float> pos{c0};  // the whole texels inside the cell, and its ends
    for (float k = std::ceil(c0); k < c1; ++k)
        if (k > c0) pos.push_back(k);
    pos.push_back(c1);
    auto band = [&](size_t a, size_t b) {
        Piece p = cell;
        (acrossX ? p.x0 : p.y0) = pos[a];
        (acrossX ? p.x1 : p.y1) = pos[b];
        return p;
    };
    // The longest band from `a` whose kind passes `ok`, and where it ends.
    auto grow = [&](size_t a, auto ok, Piece& found) {
        size_t b = a;
        while (b + 1 < pos.size()) {
            const Piece p = Classify(img, band(a, b + 1));
            if (!ok(p.kind)) break;
            found = p, ++b;
        }
        return b;
    };
    const size_t first = out.size();
    for (size_t a = 0; a + 1 < pos.size();) {
        Piece found{};
        size_t b = grow(
            a, [](SpritePart::Kind k) { return k == SpritePart::Kind::Empty; }, found);
        if (b == a || pos[b] - pos[a] < kMinPart)
            b = grow(
                a, [](SpritePart::Kind k) { return k != SpritePart::Kind::Textured; }, found);
        if (b > a && pos[b] - pos[a] >= kMinPart) {
            out.push_back(found);
            a = b;
            continue;
        }
        // One texel more of texture, joined to the textured band before it.
        Piece p = band(a, a + 1);
        if (out.size() > first && out.back().kind == SpritePart::Kind::Textured)
            (acrossX ? out.back().x1 : out.back().y1) = pos[a + 1];
        else
            out.push_back(p);
        ++a;
    }
}

// Fills in `sp.parts`: every cell as textured, solid and empty rectangles.
void FindParts(Sprite& sp, const Bitmap& img) {
    sp.parts.clear();
    const float px = sp.u0 * img.Width(), pw = (sp.u1 - sp.u0) * img.Width();
    const float py = sp.v1 * img.Height(), ph = (sp.v0 - sp.v1) * img.Height();
    const float sx = pw / sp.width, sy = ph / sp.height;  // pixels per canvas unit
    // Cell edges in picture pixels: columns from the left, rows from the bottom (y down).
    const float xs[4] = {px, px + sp.borderLeft * sx, px + pw - sp.borderRight * sx, px + pw};
    const float ys[4] = {py + ph, py + ph - sp.borderBottom * sy, py + sp.borderTop * sy, py};
    std::vector<Piece> pieces;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A cell may have no texels across (borders meeting in the middle)
            // and still be stretched when drawn: it shows the line between them.
            const Piece cell{xs[i], ys[j + 1], xs[i + 1], ys[j]};
            const bool noBorder = (i == 0 && sp.borderLeft <= 0) || (i == 2 && sp.borderRight <= 0) ||
                                  (j == 0 && sp.borderBottom <= 0) || (j == 2 && sp.borderTop <= 0);
            if (noBorder) continue;  // never drawn: it has no size either
            pieces.clear();
            if (i == 1 && j == 1 && sp.flatCenter)
                pieces.push_back({cell.x0, cell.y0, cell.x1, cell.y1, SpritePart::Kind::Solid, sp.centerTop,
                                  sp.centerBottom});
            else if ((i == 1) != (j == 1))
                Bands(img, cell, j == 1, pieces);
            else
                // A corner (or a middle that is not flat) is judged whole: cut
                // into quarters, the triangles and batches it took cost more
                // than the few pixels it saved. Its clear margin is left out.
                pieces.push_back(Trimmed(img, Classify(img, cell)));
            const float w = cell.x1 - cell.x0, h = cell.y1 - cell.y0;
            for (const Piece& p : pieces) {
                SpritePart part;
                part.kind = p.kind;
                part.cell = static_cast<uint8_t>(i + 3 * j);
                if (w > 0) part.x0 = (p.x0 - cell.x0) / w, part.x1 = (p.x1 - cell.x0) / w;
                if (h > 0) part.y0 = (cell.y1 - p.y1) / h, part.y1 = (cell.y1 - p.y0) / h;
                part.top = p.top, part.bottom = p.bottom;
                sp.parts.push_back(part);
            }
        }
}

}  // namespace

bool SpriteAtlas::UsePicture(Bitmap premultiplied) {
    if (premultiplied.Width() != m_width || premultiplied.Height() != m_height) {
        Log::Error("SpriteAtlas: the picture does not match the index's size");
        return false;
    }
    m_image = std::move(premultiplied);
    for (auto& [name, sprite] : m_sprites) {
        FindFlatCenter(sprite, m_image);
        FindParts(sprite, m_image);
    }
    return true;
}

bool SpriteAtlas::Upload() {
    if (m_image.Empty()) {
        Log::Error("SpriteAtlas: no picture loaded to upload");
        return false;
    }
    // Bilinear, no mipmaps: at 720x1280 a sprite is drawn at about half its
    // texel size (the atlas is rasterised for high-DPI screens), which bilinear
    // filtering still covers, and a trilinear fetch would cost twice as much.
    return m_texture.Create(m_image.Width(), m_image.Height(), TextureFormat::Rgba8, m_image.Pixels().data(),
                            {true, false});
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = m_sprites.find(std::string(name));
    if (it != m_sprites.end()) return &it->second;
    if (m_reported.insert(std::string(name)).second)
        Log::Error("SpriteAtlas: no sprite \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace engine
