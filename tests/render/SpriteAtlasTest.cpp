// The sprite atlas made at build time from content/Atlas/UI, and the index
// format's failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "render/RenderTestEnv.h"

using namespace engine;
using rendertest::Rgb;

namespace {

// Checks the built sprite atlas against the names, sizes, insets and spacing that the interface
// counts on, and feeds small hand-written indexes to the loader to pin down its arithmetic and its
// refusals. The built atlas is loaded once for the suite, and its tests stop early if that load
// failed. The other tests make an atlas of their own, so a refused index cannot affect a later
// case. Texture coordinates are turned back into pixel edges wherever a test reasons about the
// picture.
struct PixelRect {
    int x0, y0, x1, y1;
};
// Multiplies the texture coordinates by the atlas size to get back pixel edges, with x1 and y1
// exclusive. Rows count down from the picture's top while v0 belongs to the sprite's bottom, so y0
// comes from v1 and y1 from v0. Rounding is needed because a float such as 0.1f times 200 may land
// just beside 20, and a plain cast could then lose a pixel.
PixelRect PixelsOf(const Sprite& s, const SpriteAtlas& a) {
    return {static_cast<int>(std::lround(s.u0 * a.AtlasWidth())),
            static_cast<int>(std::lround(s.v1 * a.AtlasHeight())),
            static_cast<int>(std::lround(s.u1 * a.AtlasWidth())),
            static_cast<int>(std::lround(s.v0 * a.AtlasHeight()))};
}

// Loads the atlas before the first test and frees it after the last. The result is kept in a flag,
// so that each test can assert it before it looks up sprites.
class BuiltAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = std::make_unique<SpriteAtlas>();  // shared by the suite; the picture is large
        loaded = atlas->Load(SpriteAtlas::DefaultPath());
    }
    static void TearDownTestSuite() { atlas.reset(); }
    static inline std::unique_ptr<SpriteAtlas> atlas;
    static inline bool loaded = false;
};

TEST_F(BuiltAtlasTest, HoldsEveryInterfaceSpriteWithItsSliceInsets) {
    ASSERT_TRUE(loaded) << SpriteAtlas::DefaultPath();
    const struct {
        const char* name;
        float width, height;
        bool sliced;
    } expected[] = {
        {"panel", 96, 96, true},          {"btn_green", 120, 56, true},  {"btn_blue", 120, 56, true},
        {"btn_orange", 120, 56, true},    {"toast_bg", 96, 64, true},    {"progress_frame", 64, 32, true},
        {"progress_fill", 56, 24, true},  {"icon_coin", 64, 64, false},  {"icon_diamond", 64, 64, false},
        {"icon_settings", 64, 64, false}, {"icon_close", 64, 64, false}, {"white", 8, 8, false},
    };
    for (const auto& e : expected) {
        const Sprite* s = atlas->Find(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_FLOAT_EQ(s->width, e.width) << e.name;
        EXPECT_FLOAT_EQ(s->height, e.height) << e.name;
        EXPECT_EQ(s->HasBorder(), e.sliced) << e.name;
        // Rasterised at two pixels per unit.
        const PixelRect p = PixelsOf(*s, *atlas);
        // The panel, 96 units wide, must cover 192 pixels.
        EXPECT_EQ(p.x1 - p.x0, static_cast<int>(e.width * 2)) << e.name;
        EXPECT_EQ(p.y1 - p.y0, static_cast<int>(e.height * 2)) << e.name;
    }
    // Top and bottom insets differ (20 and 26), so an index reader that swaps the two is caught;
    // left and right are both 24.
    const Sprite* btn = atlas->Find("btn_green");
    EXPECT_FLOAT_EQ(btn->borderTop, 20);
    EXPECT_FLOAT_EQ(btn->borderRight, 24);
    EXPECT_FLOAT_EQ(btn->borderBottom, 26);
    EXPECT_FLOAT_EQ(btn->borderLeft, 24);
}

TEST_F(BuiltAtlasTest, SpritesDoNotOverlapAndKeepClearSpaceBetween) {
    ASSERT_TRUE(loaded);
    std::vector<PixelRect> rects;
    for (const char* n :
         {"panel", "btn_green", "btn_blue", "btn_orange", "toast_bg", "progress_frame", "progress_fill",
          "icon_coin", "icon_diamond", "icon_settings", "icon_close", "white"})
        rects.push_back(PixelsOf(*atlas->Find(n), *atlas));
    const int pad = 4;  // each sprite has four clear pixels around it, so neighbours are 8 apart
    // Starting j at i + 1 compares each pair once and never a sprite with itself.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PixelRect& a = rects[i];
            const PixelRect& b = rects[j];
            // Being far enough apart along one axis is enough. If a ends at x1 = 100, b passes
            // when it starts at 108 or later, whatever their rows are.
            const bool apart = a.x1 + 2 * pad <= b.x0 || b.x1 + 2 * pad <= a.x0 || a.y1 + 2 * pad <= b.y0 ||
                               b.y1 + 2 * pad <= a.y0;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST_F(BuiltAtlasTest, PictureIsPremultipliedAndTheWhiteSpriteIsWhite) {
    ASSERT_TRUE(loaded);
    const Bitmap& img = atlas->Picture();
    // Premultiplied colour cannot exceed its alpha. Offending pixels are counted and checked once
    // at the end, so a bad picture gives one failure instead of one per pixel.
    int bad = 0;
    for (size_t i = 0; i < img.Pixels().size(); i += 4) {
        const uint8_t* p = &img.Pixels()[i];
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ++bad;
    }
    EXPECT_EQ(bad, 0);
    const PixelRect w = PixelsOf(*atlas->Find("white"), *atlas);
    // The middle of the sprite is sampled to stay away from its edges.
    const uint8_t* centre = img.At((w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[3], 255);
}

TEST_F(BuiltAtlasTest, UnknownSpriteIsReportedOnce) {
    ASSERT_TRUE(loaded);
    // Empties the log so that the count below covers just these two lookups; the second must
    // return null without another error.
    Log::Clear();
    EXPECT_EQ(atlas->Find("btn_purple"), nullptr);
    EXPECT_EQ(atlas->Find("btn_purple"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no sprite \"btn_purple\""));
}

// Each index breaks one rule, and the error must contain the matching phrase. The sprite at x 60
// with w 8 ends at 68, past the 64-pixel atlas; the insets 3 and 3 add up to 6 on a sprite 4 units
// high.
TEST(SpriteAtlasTest, MalformedIndexesAreRefusedAndReported) {
    const struct {
        const char* json;
        const char* complaint;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"height": 64, "sprites": {}})", "positive \"width\""},
        {R"({"width": 64, "height": 64})", "\"sprites\" object"},
        {R"({"width": 64, "height": 64, "sprites": {"a": {"x": 0, "y": 0, "w": 8}}})", "lacks"},
        {R"({"width": 64, "height": 64, "sprites": {"a": {"x": 60, "y": 0, "w": 8, "h": 8, "width": 4, "height": 4}}})",
         "outside the atlas"},
        {R"({"width": 64, "height": 64, "sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "width": 4, "height": 4,
             "border": [3, 0, 3, 0]}}})",
         "borders larger"},
        {R"({"width": 64, "height": 64, "sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "width": 4, "height": 4,
             "border": [1, 1]}}})",
         "bad border"},
    };
    for (const auto& c : cases) {
        Log::Clear();
        SpriteAtlas atlas;
        EXPECT_FALSE(atlas.LoadIndex(c.json, "test")) << c.json;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.complaint)) << c.json;
        // A refused index leaves no sprites behind, not even those read before the fault was
        // found.
        EXPECT_EQ(atlas.Count(), 0u);
    }
}

TEST(SpriteAtlasTest, MissingFilesAreReported) {
    Log::Clear();
    SpriteAtlas atlas;
    EXPECT_FALSE(atlas.Load("/nonexistent/atlas/UI.json"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "/nonexistent/atlas/UI.json"));
    // With nothing loaded, there is no picture to upload, and the call reports that by returning
    // false.
    EXPECT_FALSE(atlas.Upload());
}

TEST(SpriteAtlasTest, TextureCoordinatesFollowThePictureRows) {
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadIndex(
        R"({"width": 200, "height": 100, "sprites": {"s": {"x": 20, "y": 10, "w": 40, "h": 30, "width": 20, "height": 15}}})",
        "test"));
    const Sprite* s = atlas.Find("s");
    ASSERT_NE(s, nullptr);
    // The left edge is 20 / 200 and the right edge (20 + 40) / 200. The sprite's 20 by 15 unit
    // size plays no part in the coordinates.
    EXPECT_FLOAT_EQ(s->u0, 0.1f);
    EXPECT_FLOAT_EQ(s->u1, 0.3f);
    EXPECT_FLOAT_EQ(s->v1, 0.1f);  // the sprite's top is row 10 of the picture
    EXPECT_FLOAT_EQ(s->v0, 0.4f);  // its bottom is row 40
}

// Large sliced sprites are drawn with an untextured middle: the art must keep
// their middle cells flat (one colour, or a plain top-to-bottom gradient).
TEST_F(BuiltAtlasTest, LargeSlicedSpritesHaveFlatMiddles) {
    ASSERT_TRUE(loaded);
    // The two progress sprites are sliced as well, but a flat middle is not demanded of them here.
    for (const char* name : {"panel", "btn_green", "btn_blue", "btn_orange", "toast_bg"}) {
        const Sprite* s = atlas->Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(s->flatCenter) << name;
    }
}

// Which middle cells count as flat, on a made-up picture: 20x20 pixel sprites
// at one pixel per unit with 5-unit borders, so the middle is rows 5..15.
TEST(SpriteAtlasTest, FlatMiddlesAreOneColourOrAPlainVerticalGradient) {
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadIndex(R"({"width": 128, "height": 32, "sprites": {
        "flat":     {"x": 0,  "y": 0, "w": 20, "h": 20, "width": 20, "height": 20, "border": [5, 5, 5, 5]},
        "gradient": {"x": 24, "y": 0, "w": 20, "h": 20, "width": 20, "height": 20, "border": [5, 5, 5, 5]},
        "spot":     {"x": 48, "y": 0, "w": 20, "h": 20, "width": 20, "height": 20, "border": [5, 5, 5, 5]},
        "sideways": {"x": 72, "y": 0, "w": 20, "h": 20, "width": 20, "height": 20, "border": [5, 5, 5, 5]},
        "unsliced": {"x": 96, "y": 0, "w": 20, "h": 20, "width": 20, "height": 20}}})",
                                "test"));
    Bitmap picture(128, 32);
    // Fills one 20x20 sprite at column x0 with opaque colours, calling colourAt with coordinates
    // relative to the sprite. The columns between sprites are not painted.
    auto paint = [&](int x0, auto colourAt) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                uint8_t* p = picture.At(x0 + x, y);
                const Rgb c = colourAt(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
    };
    paint(0, [](int, int) { return Rgb{200, 100, 50}; });
    paint(24, [](int, int y) { return Rgb{static_cast<uint8_t>(10 * y), 80, 80}; });
    // The single white pixel at (10, 10) lies inside the middle cell, so it alone must make the
    // sprite count as not flat.
    paint(48, [](int x, int y) { return x == 10 && y == 10 ? Rgb{255, 255, 255} : Rgb{200, 100, 50}; });
    paint(72, [](int x, int) { return Rgb{static_cast<uint8_t>(10 * x), 80, 80}; });
    // One colour throughout, yet expected not to be flat: without borders the sprite has no middle
    // cell to speak of.
    paint(96, [](int, int) { return Rgb{200, 100, 50}; });
    // Flatness is judged from pixels, so the flags are read only once both the index and the
    // picture are in. The bitmap is moved from and must not be painted afterwards.
    ASSERT_TRUE(atlas.UsePicture(std::move(picture)));

    const struct {
        const char* name;
        bool flat;
    } cases[] = {
        {"flat", true}, {"gradient", true}, {"spot", false}, {"sideways", false}, {"unsliced", false}};
    for (const auto& c : cases) EXPECT_EQ(atlas.Find(c.name)->flatCenter, c.flat) << c.name;
    EXPECT_EQ(atlas.Find("flat")->centerTop, 0xFF3264C8u);  // RGBA8, red in the lowest byte
    EXPECT_EQ(atlas.Find("flat")->centerBottom, 0xFF3264C8u);
    // Row r shows red 10r at its centre r + 0.5: the middle's edges, rows 5 and 15, get 45 and 145.
    EXPECT_EQ(atlas.Find("gradient")->centerTop & 0xFF, 45u);
    EXPECT_EQ(atlas.Find("gradient")->centerBottom & 0xFF, 145u);
}

}  // namespace
