#pragma once
// The interface sprites: one atlas picture plus a JSON index, both made at
// build time from the SVG files under content/Atlas/UI by tools/atlas.
//
// Index format ("UI.json"):
//   { "image": "UI.png", "width": 1024, "height": 512, "scale": 2,
//     "sprites": { "btn_green": { "x": 0, "y": 0, "w": 240, "h": 112,
//                                 "width": 120, "height": 56,
//                                 "border": [24, 28, 24, 24] }, ... } }
// x, y, w, h are atlas pixels (y from the top row); width and height are the
// sprite's size in canvas units; border is left, bottom, right, top in canvas
// units (the nine-slice insets; zeros for sprites that do not slice).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of one of a sprite's nine cells and how it is drawn. The cells
// are numbered column + 3 * row from the bottom-left (a sprite without
// borders is all cell 4); x0..x1 and y0..y1 are shares of the cell (0..1, y
// from its bottom), so they follow the cell however it is stretched.
struct SpritePart {
    enum class Kind : uint8_t {
        Textured,  // sampled from the atlas
        Solid,     // one colour per row on a straight vertical gradient: drawn untextured
        Empty,     // fully transparent: not drawn at all
    };
    Kind kind = Kind::Textured;
    uint8_t cell = 4;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    uint32_t top = 0, bottom = 0;  // Solid: colours at the top and bottom edges, premultiplied RGBA8
};

struct Sprite {
    std::string name;
    // Texture coordinates of the sprite's corners: (u0, v0) bottom-left and
    // (u1, v1) top-right as seen on screen (v runs down the picture, so v0 > v1).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float width = 0, height = 0;                                             // canvas units
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  // canvas units
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    // The middle cell of a sliced sprite when it is one flat colour or a plain
    // vertical gradient (most panels and buttons): its colours at the cell's
    // top and bottom edges, premultiplied RGBA8 (red in the lowest byte). Such
    // a cell is drawn untextured, which on a software rasteriser saves a
    // filtered texture fetch for most of a panel's pixels.
    bool flatCenter = false;
    uint32_t centerTop = 0, centerBottom = 0;
    // Every cell split into textured, solid and empty parts, found from the
    // picture: edge cells as bands across their thickness, corners whole
    // (empty without a picture, when the whole sprite is textured). On a
    // software rasteriser a solid pixel costs a fraction of a filtered
    // texture fetch, and an empty one nothing.
    std::vector<SpritePart> parts;
};

class SpriteAtlas {
public:
    // Where the built atlas is: $QUAYSIDE_ATLAS (the JSON file), then
    // "atlas/UI.json" beside the executable, then the build tree's copy.
    static std::filesystem::path DefaultPath();

    // Reads the index and the picture (premultiplied on load). False, with the
    // reason logged, when either is missing or malformed.
    bool Load(const std::filesystem::path& jsonPath);
    // Parses an index without a picture (tests, tools); sizes come from the index.
    bool LoadIndex(std::string_view json, std::string_view where);
    // Takes the atlas picture (premultiplied, the index's size) and finds the
    // sprites whose middle cell is flat and the flat and empty parts of every
    // cell. Load calls it; tests hand it pictures.
    bool UsePicture(Bitmap premultiplied);
    // Creates the GL texture from the loaded picture; needs a current context.
    bool Upload();

    // The sprite called `name`, or null (reported once per name).
    const Sprite* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return m_sprites.count(std::string(name)) != 0; }
    size_t Count() const { return m_sprites.size(); }
    const Texture& GetTexture() const { return m_texture; }
    const Bitmap& Picture() const { return m_image; }
    int AtlasWidth() const { return m_width; }
    int AtlasHeight() const { return m_height; }

private:
    std::unordered_map<std::string, Sprite> m_sprites;
    mutable std::unordered_set<std::string> m_reported;
    Bitmap m_image;
    Texture m_texture;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
