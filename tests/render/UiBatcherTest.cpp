// Interface geometry on the CPU, against a small made-up atlas so every
// number is known: nine-slice, fills, clipping, transforms, colours and
// batching in submission order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextSystem.h"
#include "engine/render/UiBatcher.h"

using namespace engine;

namespace {

// panel: 50x50 units with 10-unit insets; icon: 32x32; white: 8x8.
const char* kIndex = R"({"width": 256, "height": 256, "sprites": {
    "panel": {"x": 0, "y": 0, "w": 100, "h": 100, "width": 50, "height": 50, "border": [10, 10, 10, 10]},
    "icon":  {"x": 128, "y": 0, "w": 64, "h": 64, "width": 32, "height": 32},
    "white": {"x": 200, "y": 0, "w": 16, "h": 16, "width": 8, "height": 8}}})";

struct Box {
    float x0, y0, x1, y1;
};

Box Bounds(const UiBatcher& b) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const UiVertex& v : b.Vertices()) {
        box.x0 = std::min(box.x0, v.x), box.y0 = std::min(box.y0, v.y);
        box.x1 = std::max(box.x1, v.x), box.y1 = std::max(box.y1, v.y);
    }
    return box;
}

float Area(const UiBatcher& b) {
    float area = 0;
    const auto& v = b.Vertices();
    const auto& idx = b.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const UiVertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}

class UiBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        ASSERT_TRUE(atlas.LoadIndex(kIndex, "test"));
    }
    UiImage Sprite(const char* sprite, ImageType type = ImageType::Simple) {
        UiImage img;
        img.sprite = sprite;
        img.type = type;
        return img;
    }
    SpriteAtlas atlas;
    UiDrawList list;
};

TEST_F(UiBatcherTest, SimpleImageIsOneQuadWithTheSpriteCorners) {
    list.AddImage({10, 20, 100, 50}, Sprite("icon"));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Vertices().size(), 4u);
    ASSERT_EQ(b.Indices().size(), 6u);
    const UiVertex& bottomLeft = b.Vertices()[0];
    const UiVertex& topRight = b.Vertices()[2];
    EXPECT_FLOAT_EQ(bottomLeft.x, 10);
    EXPECT_FLOAT_EQ(bottomLeft.y, 20);
    EXPECT_FLOAT_EQ(topRight.x, 110);
    EXPECT_FLOAT_EQ(topRight.y, 70);
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(bottomLeft.v, 0.25f);  // the icon's bottom row is row 64 of 256
    EXPECT_FLOAT_EQ(topRight.u, 0.75f);
    EXPECT_FLOAT_EQ(topRight.v, 0.0f);
}

TEST_F(UiBatcherTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    list.AddImage({0, 0, 200, 100}, Sprite("panel", ImageType::Sliced));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Vertices().size(), 9u * 4u);
    std::vector<float> xs, us;
    for (const UiVertex& v : b.Vertices()) {
        if (std::find(xs.begin(), xs.end(), v.x) == xs.end()) xs.push_back(v.x);
        if (std::find(us.begin(), us.end(), v.u) == us.end()) us.push_back(v.u);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(us.begin(), us.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 190, 200}));
    // 10 of the sprite's 50 units are 20 of its 100 atlas pixels: u = 20/256.
    ASSERT_EQ(us.size(), 4u);
    EXPECT_FLOAT_EQ(us[1], 20.0f / 256.0f);
    EXPECT_FLOAT_EQ(us[2], 80.0f / 256.0f);
    EXPECT_FLOAT_EQ(Area(b), 200.0f * 100.0f);
}

TEST_F(UiBatcherTest, NineSliceVariants) {
    const struct {
        const char* name;
        UiRect rect;
        bool fillCenter;
        float borderScale;
        size_t quads;
        float firstInnerX;  // where the left border ends
    } cases[] = {
        {"no centre", {0, 0, 200, 100}, false, 1, 8, 10},
        {"smaller than its borders: only corners", {0, 0, 12, 12}, true, 1, 4, 6},
        {"half-size borders", {0, 0, 200, 100}, true, 0.5f, 9, 5},
    };
    for (const auto& c : cases) {
        UiDrawList l;
        UiImage img = Sprite("panel", ImageType::Sliced);
        img.fillCenter = c.fillCenter;
        img.borderScale = c.borderScale;
        l.AddImage(c.rect, img);
        UiBatcher b(&atlas, nullptr);
        b.Build(l, 1);
        EXPECT_EQ(b.Vertices().size(), c.quads * 4) << c.name;
        EXPECT_FLOAT_EQ(b.Vertices()[1].x, c.firstInnerX) << c.name;
    }
}

TEST_F(UiBatcherTest, LinearFillsCutFromTheirOrigin) {
    const struct {
        FillMethod method;
        int origin;
        float amount;
        Box expected;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},
        {FillMethod::Horizontal, 1, 0.25f, {150, 0, 200, 100}},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 50}},
        {FillMethod::Vertical, 1, 0.3f, {0, 70, 200, 100}},
        {FillMethod::Horizontal, 0, 1.0f, {0, 0, 200, 100}},
        {FillMethod::Horizontal, 0, 1.7f, {0, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        for (ImageType type : {ImageType::Filled, ImageType::Sliced}) {
            UiDrawList l;
            UiImage img = Sprite("panel", type);
            img.fillMethod = c.method;
            img.fillOrigin = c.origin;
            img.fillAmount = c.amount;
            l.AddImage({0, 0, 200, 100}, img);
            UiBatcher b(&atlas, nullptr);
            b.Build(l, 1);
            const Box box = Bounds(b);
            EXPECT_NEAR(box.x0, c.expected.x0, 1e-3) << c.amount;
            EXPECT_NEAR(box.x1, c.expected.x1, 1e-3) << c.amount;
            EXPECT_NEAR(box.y0, c.expected.y0, 1e-3) << c.amount;
            EXPECT_NEAR(box.y1, c.expected.y1, 1e-3) << c.amount;
            const float full = 200.0f * 100.0f;
            EXPECT_NEAR(Area(b), full * std::min(1.0f, c.amount), 0.5f) << c.amount;
        }
    }
}

TEST_F(UiBatcherTest, RadialFillCoversItsShareOfTheRect) {
    // Multiples of an eighth end on a corner or an edge middle, where the
    // covered area is exactly that share of the square.
    for (int eighths = 1; eighths <= 8; ++eighths)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                UiDrawList l;
                UiImage img = Sprite("icon", ImageType::Filled);
                img.fillMethod = FillMethod::Radial360;
                img.fillOrigin = origin;
                img.fillClockwise = clockwise;
                img.fillAmount = eighths / 8.0f;
                l.AddImage({0, 0, 64, 64}, img);
                UiBatcher b(&atlas, nullptr);
                b.Build(l, 1);
                EXPECT_NEAR(Area(b), 64.0f * 64.0f * eighths / 8.0f, 0.05f)
                    << eighths << "/8 from " << origin << (clockwise ? " cw" : " ccw");
            }
}

TEST_F(UiBatcherTest, RadialQuarterFromTheTopClockwiseIsTheTopRightQuadrant) {
    UiImage img = Sprite("icon", ImageType::Filled);
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 2;
    img.fillAmount = 0.25f;
    list.AddImage({0, 0, 64, 64}, img);
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    const Box box = Bounds(b);
    EXPECT_NEAR(box.x0, 32, 1e-3);
    EXPECT_NEAR(box.y0, 32, 1e-3);
    EXPECT_NEAR(box.x1, 64, 1e-3);
    EXPECT_NEAR(box.y1, 64, 1e-3);
}

TEST_F(UiBatcherTest, EmptyFillDrawsNothing) {
    UiImage img = Sprite("icon", ImageType::Filled);
    img.fillAmount = 0;
    list.AddImage({0, 0, 64, 64}, img);
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    EXPECT_TRUE(b.Vertices().empty());
    EXPECT_TRUE(b.Batches().empty());
}

TEST_F(UiBatcherTest, ClipRectsCutGeometryAndInterpolateTextureCoordinates) {
    list.PushClip({0, 0, 50, 1000});
    list.AddImage({0, 0, 100, 100}, Sprite("icon"));   // half inside
    list.AddImage({60, 0, 100, 100}, Sprite("icon"));  // wholly outside
    list.PushClip({0, 0, 1000, 30});                   // nested: intersected with the first
    list.AddImage({0, 0, 100, 100}, Sprite("icon"));
    list.PopClip();
    list.PopClip();
    list.AddImage({500, 500, 10, 10}, Sprite("icon"));  // no clip any more
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Vertices().size(), 12u);
    float maxX = 0, maxY = 0, uAtCut = -1;
    for (size_t i = 0; i < 8; ++i) {
        const UiVertex& v = b.Vertices()[i];
        maxX = std::max(maxX, v.x);
        if (i >= 4) maxY = std::max(maxY, v.y);
        if (i < 4 && v.x == 50) uAtCut = v.u;
    }
    EXPECT_FLOAT_EQ(maxX, 50);
    EXPECT_FLOAT_EQ(maxY, 30);
    EXPECT_FLOAT_EQ(uAtCut, 0.625f);  // halfway between the icon's u of 0.5 and 0.75
    EXPECT_FLOAT_EQ(b.Vertices()[8].x, 500);
}

TEST_F(UiBatcherTest, RotatedElementsStayInsideTheirClip) {
    list.PushClip({0, 0, 100, 100});
    list.AddImage({20, 20, 60, 60}, Sprite("panel", ImageType::Sliced), Color::white(),
                  UiAffine::Rotate(30, {50, 50}));
    list.AddImage({60, 60, 80, 80}, Sprite("icon"), Color::white(), UiAffine::Rotate(45, {100, 100}));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_FALSE(b.Vertices().empty());
    const Box box = Bounds(b);
    EXPECT_GE(box.x0, -1e-3f);
    EXPECT_GE(box.y0, -1e-3f);
    EXPECT_LE(box.x1, 100 + 1e-3f);
    EXPECT_LE(box.y1, 100 + 1e-3f);
}

TEST_F(UiBatcherTest, TransformsMoveScaleAndTurnElements) {
    const struct {
        UiAffine xf;
        Vector2 corner;  // where the rect's bottom-left corner (10, 10) lands
    } cases[] = {
        {UiAffine::Translate(5, -3), {15, 7}},
        {UiAffine::Scale(2, 2, {20, 20}), {0, 0}},
        {UiAffine::Rotate(90, {0, 0}), {-10, 10}},
        {UiAffine::Translate(100, 0) * UiAffine::Scale(0.5f, 0.5f), {105, 5}},
    };
    for (const auto& c : cases) {
        UiDrawList l;
        l.AddImage({10, 10, 20, 20}, Sprite("icon"), Color::white(), c.xf);
        UiBatcher b(&atlas, nullptr);
        b.Build(l, 1);
        ASSERT_EQ(b.Vertices().size(), 4u);
        EXPECT_NEAR(b.Vertices()[0].x, c.corner.x, 1e-4);
        EXPECT_NEAR(b.Vertices()[0].y, c.corner.y, 1e-4);
    }
}

// A software rasteriser draws exact screen rectangles far faster than
// triangles, and takes a quad as one only when its sides are exactly parallel
// to the axes and its texture coordinates and colours change exactly alike on
// opposite sides. Float noise in a transform (a parent turned back to zero)
// and cuts by clips and fills must not break that.
TEST_F(UiBatcherTest, AxisAlignedQuadsStayExactRectanglesThroughNoiseClipsAndFills) {
    const UiAffine noisy{1.25f, 3e-8f, -2e-8f, 1.25f, 7.3f, 11.1f};  // a turn of about 2e-8
    UiImage bar = Sprite("panel", ImageType::Sliced);
    bar.fillAmount = 0.37f;
    bar.fillMethod = FillMethod::Horizontal;
    list.AddImage({3.3f, 5.1f, 97.7f, 41.9f}, Sprite("panel", ImageType::Sliced), Color::white(), noisy);
    list.PushClip({10.3f, 12.7f, 60.1f, 30.9f});
    list.AddImage({0.7f, 0.3f, 90.9f, 70.1f}, Sprite("panel", ImageType::Sliced));
    list.PopClip();
    list.AddImage({20.1f, 80.3f, 150.7f, 20.9f}, bar, Color::white(), noisy);
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    const auto& v = b.Vertices();
    const auto& idx = b.Indices();
    ASSERT_EQ(idx.size() % 6, 0u);
    int quads = 0;
    for (size_t i = 0; i < idx.size(); i += 6, ++quads) {
        // Each quad is the fan (a, b, c), (a, c, d) of its corners, starting at any of them.
        ASSERT_EQ(idx[i], idx[i + 3]);
        ASSERT_EQ(idx[i + 2], idx[i + 4]);
        std::array<UiVertex, 4> c{v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], v[idx[i + 5]]};
        std::sort(c.begin(), c.end(),
                  [](const UiVertex& a, const UiVertex& q) { return a.y != q.y ? a.y < q.y : a.x < q.x; });
        const UiVertex &bl = c[0], &br = c[1], &tl = c[2], &tr = c[3];
        EXPECT_TRUE(bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x) << "quad " << quads;
        EXPECT_EQ(br.u - bl.u, tr.u - tl.u) << "quad " << quads;
        EXPECT_EQ(br.v - bl.v, tr.v - tl.v) << "quad " << quads;
        EXPECT_EQ(tl.u - bl.u, tr.u - br.u) << "quad " << quads;
        EXPECT_EQ(tl.v - bl.v, tr.v - br.v) << "quad " << quads;
        EXPECT_TRUE(bl.color == br.color && tl.color == tr.color) << "quad " << quads;
    }
    EXPECT_GE(quads, 15);
}

TEST_F(UiBatcherTest, ColoursArePremultiplied) {
    list.AddRect({0, 0, 10, 10}, Color(1, 0.5f, 0, 0.5f));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Vertices().size(), 4u);
    const uint32_t c = b.Vertices()[0].color;
    EXPECT_EQ(c & 0xff, 128u);
    EXPECT_EQ((c >> 8) & 0xff, 64u);
    EXPECT_EQ((c >> 16) & 0xff, 0u);
    EXPECT_EQ(c >> 24, 128u);
}

TEST_F(UiBatcherTest, InvisibleAndDegenerateElementsAddNothing) {
    list.AddRect({0, 0, 10, 10}, Color(1, 1, 1, 0));
    list.AddRect({0, 0, 0, 10}, Color::white());
    list.AddImage({0, 0, 10, -4}, Sprite("icon"));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    EXPECT_TRUE(b.Vertices().empty());
}

TEST_F(UiBatcherTest, SolidColoursAreDrawnUntexturedInTheirOwnBatch) {
    list.AddImage({0, 0, 10, 10}, Sprite("icon"));
    list.AddImage({20, 0, 100, 100}, Sprite("panel", ImageType::Sliced));
    list.AddRect({0, 0, 10, 10}, Color::red());
    list.AddRect({0, 20, 10, 10}, Color::blue());
    list.AddImage({0, 0, 10, 10}, Sprite("icon"));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Batches().size(), 3u);
    EXPECT_EQ(b.Batches()[0].texture.kind, UiTextureKind::Sprites);
    EXPECT_EQ(b.Batches()[0].indexCount, (1u + 9u) * 6u);
    EXPECT_EQ(b.Batches()[1].texture.kind, UiTextureKind::White);
    EXPECT_EQ(b.Batches()[1].indexCount, 2u * 6u);
    EXPECT_EQ(b.Batches()[2].texture.kind, UiTextureKind::Sprites);
}

// A sliced sprite whose middle is a plain gradient and whose borders are a
// fine check (textured all over): eight textured cells, then the middle
// untextured and opaque with its gradient (tinted) at the corners.
TEST_F(UiBatcherTest, FlatMiddleOfASlicedSpriteIsAnOpaqueGradientQuadDrawnLast) {
    Bitmap picture(256, 256);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = picture.At(x, y);
            // The middle is pixels 20..80; filtering reads one more around it.
            const bool border = x < 19 || x >= 81 || y < 19 || y >= 81;
            p[0] = static_cast<uint8_t>(2 * y), p[1] = border && (x + y) % 2 ? 0 : 100, p[2] = 50, p[3] = 255;
        }
    ASSERT_TRUE(atlas.UsePicture(std::move(picture)));
    ASSERT_TRUE(atlas.Find("panel")->flatCenter);
    const uint32_t top = atlas.Find("panel")->centerTop, bottom = atlas.Find("panel")->centerBottom;
    const Color tint(1, 1, 1, 0.5f);  // the whole element half transparent

    for (float fill : {1.0f, 0.5f}) {
        UiDrawList l;
        UiImage img = Sprite("panel", ImageType::Sliced);
        img.fillMethod = FillMethod::Vertical;  // from the bottom
        img.fillAmount = fill;
        l.AddImage({0, 0, 200, 100}, img, fill < 1 ? tint : Color::white());
        UiBatcher b(&atlas, nullptr);
        b.Build(l, 1);
        ASSERT_EQ(b.Batches().size(), 2u) << fill;
        EXPECT_EQ(b.Batches()[0].texture.kind, UiTextureKind::Sprites);
        const UiBatch& middle = b.Batches()[1];
        EXPECT_EQ(middle.texture.kind, UiTextureKind::White);
        EXPECT_EQ(middle.opaque, fill == 1) << "a translucent tint needs blending";
        EXPECT_EQ(middle.indexCount, 6u);
        const uint32_t tinted = PackPremultiplied(fill < 1 ? tint : Color::white());
        // Red of a corner at height y: the gradient runs from the middle's bottom (y 10) to its top (y 90).
        auto expectedRed = [&](float y) {
            const float t = (y - 10) / 80;
            const float red = (bottom & 0xFF) + ((top & 0xFF) - static_cast<float>(bottom & 0xFF)) * t;
            return (MultiplyPacked(tinted, static_cast<uint32_t>(red + 0.5f) | 0xFF000000u) & 0xFF);
        };
        for (uint32_t i = 0; i < middle.indexCount; ++i) {
            const UiVertex& v = b.Vertices()[b.Indices()[middle.firstIndex + i]];
            EXPECT_GE(v.x, 10);
            EXPECT_LE(v.x, 190);
            EXPECT_LE(v.y, fill < 1 ? 50 : 90);  // the fill cuts the middle halfway up the rect
            EXPECT_NEAR(static_cast<int>(v.color & 0xFF), static_cast<int>(expectedRed(v.y)), 1) << v.y;
            EXPECT_EQ(v.color >> 24, tinted >> 24);
        }
    }
}

TEST_F(UiBatcherTest, OpaqueAndTranslucentSolidsAreSeparateBatches) {
    list.AddRect({0, 0, 10, 10}, Color::red());
    list.AddRect({0, 0, 10, 10}, Color(0, 0, 0, 0.5f));
    list.AddRect({0, 0, 10, 10}, Color::green());
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Batches().size(), 3u);
    EXPECT_TRUE(b.Batches()[0].opaque);
    EXPECT_FALSE(b.Batches()[1].opaque);
    EXPECT_TRUE(b.Batches()[2].opaque);
}

// A solid mostly hidden by an opaque solid drawn after it keeps only what
// still shows; small, translucent or textured covers leave it whole.
TEST_F(UiBatcherTest, SolidsHiddenUnderALaterOpaqueSolidAreCut) {
    UiImage icon = Sprite("icon");
    const Color dim(0, 0, 0, 0.6f);  // a window's dimming mask
    const struct {
        const char* name;
        Color under;
        UiRect cover;
        Color color;
        bool textured;
        float area;  // of all triangles drawn
    } cases[] = {
        {"opaque cover of most of it", Color::red(), {10, 10, 80, 80}, Color::blue(), false, 100 * 100},
        {"a mask under an opaque panel", dim, {10, 10, 80, 80}, Color::blue(), false, 100 * 100},
        {"cover of a corner only", Color::red(), {0, 0, 20, 20}, Color::blue(), false, 100 * 100 + 20 * 20},
        {"translucent cover", Color::red(), {10, 10, 80, 80}, dim, false, 100 * 100 + 80 * 80},
        {"textured cover", Color::red(), {10, 10, 80, 80}, Color::white(), true, 100 * 100 + 80 * 80},
    };
    for (const auto& c : cases) {
        UiDrawList l;
        l.AddRect({0, 0, 100, 100}, c.under);
        if (c.textured)
            l.AddImage(c.cover, icon, c.color);
        else
            l.AddRect(c.cover, c.color);
        UiBatcher b(&atlas, nullptr);
        b.Build(l, 1);
        EXPECT_FLOAT_EQ(Area(b), c.area) << c.name;
    }
    // Covered along its whole width, only the band above the cover is left.
    UiDrawList l;
    l.AddRect({0, 0, 100, 100}, Color::red());
    l.AddRect({0, 0, 100, 60}, Color::blue());
    UiBatcher b(&atlas, nullptr);
    b.Build(l, 1);
    EXPECT_FLOAT_EQ(Area(b), 100 * 100);
    const uint32_t red = PackPremultiplied(Color::red());
    int redCorners = 0;
    for (uint32_t i : b.Indices())
        if (b.Vertices()[i].color == red) {
            ++redCorners;
            EXPECT_GE(b.Vertices()[i].y, 60);
        }
    EXPECT_EQ(redCorners, 6);  // one quad
}

TEST_F(UiBatcherTest, WithoutAnAtlasSolidColoursUseTheWhiteTextureAndSpritesAreSkipped) {
    list.AddRect({0, 0, 10, 10}, Color::red());
    list.AddImage({0, 0, 10, 10}, Sprite("icon"));
    UiBatcher b(nullptr, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.Batches()[0].texture.kind, UiTextureKind::White);
    EXPECT_EQ(b.Vertices().size(), 4u);
}

TEST_F(UiBatcherTest, UnknownSpriteIsReportedAndSkipped) {
    list.AddImage({0, 0, 10, 10}, Sprite("nope"));
    list.AddImage({0, 0, 10, 10}, Sprite("nope"));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    EXPECT_TRUE(b.Vertices().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no sprite \"nope\""));
}

TEST_F(UiBatcherTest, BatchesFollowTextureChangesAndJoinEarlierOnesOnlyWhereNothingOverlaps) {
    TextSystem text;
    ASSERT_TRUE(text.Init());
    TextStyle style;
    style.fontSize = 20;
    list.AddImage({0, 0, 10, 10}, Sprite("icon"));
    list.AddText({0, 0, 200, 40}, "Hello", style);
    list.AddText({0, 40, 200, 40}, "again", style);
    list.AddRect({500, 500, 10, 10}, Color::red());     // a new kind: a new batch
    list.AddImage({505, 505, 10, 10}, Sprite("icon"));  // over the rect: must come after it
    list.AddRect({600, 600, 10, 10}, Color::red());     // clear of the icon: joins the first rect
    list.AddImage({700, 700, 10, 10}, Sprite("icon"));  // joins the icon just before
    UiBatcher b(&atlas, &text);
    b.Build(list, 1);
    ASSERT_EQ(b.Batches().size(), 4u);
    const struct {
        UiTextureKind kind;
        uint32_t quads;
    } expected[] = {{UiTextureKind::Sprites, 1},
                    {UiTextureKind::GlyphPage, 10},  // "Hello" and "again"
                    {UiTextureKind::White, 2},
                    {UiTextureKind::Sprites, 2}};
    uint32_t next = 0;
    for (size_t i = 0; i < 4; ++i) {
        const UiBatch& batch = b.Batches()[i];
        EXPECT_EQ(batch.texture.kind, expected[i].kind) << i;
        EXPECT_EQ(batch.indexCount, expected[i].quads * 6) << i;
        EXPECT_EQ(batch.firstIndex, next) << "batches tile the index list in order";
        next += batch.indexCount;
    }
    EXPECT_EQ(next, b.Indices().size());
}

TEST_F(UiBatcherTest, TextShadowIsDrawnUnderTheTextAndBothLandOnWholePixels) {
    TextSystem text;
    ASSERT_TRUE(text.Init());
    TextStyle style;
    style.fontSize = 24;
    style.shadowColor = Color(0, 0, 0, 0.5f);
    style.shadowOffset = {1.2f, -2.4f};
    list.AddText({10.3f, 20.6f, 200, 40}, "Ab", style, Color::white());
    UiBatcher b(&atlas, &text);
    b.Build(list, 2);
    ASSERT_EQ(b.Vertices().size(), 16u);  // two glyphs, twice
    const UiVertex& shadow = b.Vertices()[0];
    const UiVertex& glyph = b.Vertices()[8];
    EXPECT_EQ(shadow.color >> 24, 128u);
    EXPECT_EQ(glyph.color, 0xffffffffu);
    EXPECT_NEAR(shadow.x - glyph.x, 1.0f, 1e-4);   // 1.2 units at 2 px per unit rounds to 2 px
    EXPECT_NEAR(shadow.y - glyph.y, -2.5f, 1e-4);  // -2.4 units -> -5 px
    for (const UiVertex& v : b.Vertices()) {
        EXPECT_NEAR(v.x * 2, std::round(v.x * 2), 1e-3);
        EXPECT_NEAR(v.y * 2, std::round(v.y * 2), 1e-3);
    }
}

}  // namespace

namespace {

// Sprites painted for the part tests, at two pixels per unit with 10-unit borders:
//   rimmed: a fine check in the outer 6 pixels, inside an opaque vertical gradient
//   clear:  its four corner cells (and the pixel beyond them) clear, a check elsewhere
//   busy:   a check all over, not sliced
const char* kPartsIndex = R"({"width": 256, "height": 256, "sprites": {
    "rimmed": {"x": 0, "y": 0, "w": 100, "h": 100, "width": 50, "height": 50, "border": [10, 10, 10, 10]},
    "clear":  {"x": 128, "y": 0, "w": 100, "h": 100, "width": 50, "height": 50, "border": [10, 10, 10, 10]},
    "busy":   {"x": 0, "y": 128, "w": 64, "h": 64, "width": 32, "height": 32},
    "margin": {"x": 128, "y": 128, "w": 64, "h": 64, "width": 64, "height": 64}}})";

class SpritePartsTest : public UiBatcherTest {
protected:
    void SetUp() override {
        Log::Clear();
        ASSERT_TRUE(atlas.LoadIndex(kPartsIndex, "parts"));
        Bitmap picture(256, 256);
        auto paint = [&](int x0, int y0, int size, auto colourAt) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const uint32_t c = colourAt(x, y);
                    uint8_t* p = picture.At(x0 + x, y0 + y);
                    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(c >> (8 * k));
                }
        };
        const auto check = [](int x, int y) { return (x + y) % 2 ? 0xFF204080u : 0xFFC0C0C0u; };
        paint(0, 0, 100, [&](int x, int y) {
            const bool rim = x < 6 || y < 6 || x >= 94 || y >= 94;
            return rim ? check(x, y) : 0xFF326400u | static_cast<uint32_t>(2 * y);
        });
        paint(128, 0, 100, [&](int x, int y) {
            const bool corner = (x < 21 || x >= 79) && (y < 21 || y >= 79);
            return corner ? 0u : check(x, y);
        });
        paint(0, 128, 64, check);
        // An icon on a clear margin: texels 20..43 across, 12..51 down.
        paint(128, 128, 64,
              [&](int x, int y) { return x >= 20 && x < 44 && y >= 12 && y < 52 ? check(x, y) : 0u; });
        ASSERT_TRUE(atlas.UsePicture(std::move(picture)));
    }

    // The premultiplied picture filtered at (u, v), as the texture unit reads it.
    std::array<float, 4> Sample(float u, float v) const {
        const Bitmap& img = atlas.Picture();
        const float x = u * img.Width() - 0.5f, y = v * img.Height() - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        std::array<float, 4> out{};
        for (int k = 0; k < 4; ++k) {
            auto at = [&](int px, int py) {
                px = std::clamp(px, 0, img.Width() - 1), py = std::clamp(py, 0, img.Height() - 1);
                return static_cast<float>(img.At(px, py)[k]);
            };
            const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
            const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
            out[k] = top + (bottom - top) * fy;
        }
        return out;
    }

    struct Drawn {
        float solid = 0, textured = 0;
    };
    // Area of the solid and the textured triangles; every solid corner is
    // checked against the picture under it, every textured triangle must reach the rim.
    Drawn Measure(const UiBatcher& b, const char* what) const {
        Drawn d;
        for (const UiBatch& batch : b.Batches())
            for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 3) {
                const UiVertex* t[3];
                for (int k = 0; k < 3; ++k) t[k] = &b.Vertices()[b.Indices()[i + k]];
                const float area = std::fabs((t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) -
                                             (t[2]->x - t[0]->x) * (t[1]->y - t[0]->y)) *
                                   0.5f;
                if (batch.texture.kind == UiTextureKind::Sprites) {
                    d.textured += area;
                    float lo = 1e9f, hi = -1e9f;  // the triangle's picture pixels, both axes
                    for (const UiVertex* v : t)
                        for (float p : {v->u * 256, v->v * 256}) lo = std::min(lo, p), hi = std::max(hi, p);
                    EXPECT_TRUE(lo < 7 || hi > 93) << what << ": textured away from the rim";
                    continue;
                }
                d.solid += area;
                for (const UiVertex* v : t) {
                    const auto texel = Sample(v->u, v->v);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(static_cast<float>((v->color >> (8 * k)) & 0xFF), texel[k], 3)
                            << what << " at u " << v->u << " v " << v->v;
                }
            }
        return d;
    }
};

// The body of a sprite with a textured rim is drawn solid in the colours the
// texture shows there, only the rim textured, and nothing is lost or doubled.
TEST_F(SpritePartsTest, AFlatBodyIsSolidAndOnlyTheRimTextured) {
    // The rim and the pixel filtering reads past it: 7 of the 20 border pixels, 3.5 units.
    const float bodyOf200x100 = 180 * 80 + 2 * (6.5f * 80) + 2 * (180 * 6.5f);
    const struct {
        const char* name;
        UiRect rect;
        ImageType type;
        float borderScale, fill;
        UiAffine xf;
        float solid;  // expected solid area when known exactly, else -1 (some)
    } cases[] = {
        {"sliced", {0, 0, 200, 100}, ImageType::Sliced, 1, 1, UiAffine{}, bodyOf200x100},
        {"turned", {0, 0, 200, 100}, ImageType::Sliced, 1, 1, UiAffine::Rotate(30, {100, 50}), bodyOf200x100},
        {"half-size borders", {0, 0, 200, 100}, ImageType::Sliced, 0.5f, 1, UiAffine{}, -1},
        {"smaller than its borders: corners only", {0, 0, 12, 12}, ImageType::Sliced, 1, 1, UiAffine{}, 0},
        {"simple, stretched", {0, 0, 150, 50}, ImageType::Simple, 1, 1, UiAffine{}, -1},
        {"cut by a fill", {0, 0, 200, 100}, ImageType::Sliced, 1, 0.6f, UiAffine{}, -1},
    };
    for (const auto& c : cases) {
        UiDrawList l;
        UiImage img = Sprite("rimmed", c.type);
        img.borderScale = c.borderScale;
        img.fillMethod = FillMethod::Horizontal;
        img.fillAmount = c.fill;
        l.AddImage(c.rect, img, Color::white(), c.xf);
        UiBatcher b(&atlas, nullptr);
        b.Build(l, 1);
        const Drawn d = Measure(b, c.name);
        EXPECT_NEAR(d.solid + d.textured, c.rect.width * c.rect.height * c.fill, 0.05f) << c.name;
        if (c.solid >= 0)
            EXPECT_NEAR(d.solid, c.solid, 0.05f) << c.name;
        else
            EXPECT_GT(d.solid, 0) << c.name;
        EXPECT_LE(b.Batches().size(), 2u)
            << c.name << ": the textured parts are one batch, the solid ones one";
    }
}

// On a canvas turned a hair (as world canvases come out), the bounds of
// neighbouring parts overlap by a sliver: that must not split their batches.
TEST_F(SpritePartsTest, PartsOnAHairTurnedCanvasKeepToTheirBatches) {
    // A sprite on the body of another: its textured parts need a batch after
    // the first one's solid parts, its solid parts may join those.
    list.AddImage({0, 0, 200, 100}, Sprite("rimmed", ImageType::Sliced));
    list.AddImage({40, 20, 120, 60}, Sprite("rimmed", ImageType::Sliced), Color::white(),
                  UiAffine::Rotate(0.0001f, {100, 50}));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    ASSERT_EQ(b.Batches().size(), 3u);
    EXPECT_EQ(b.Batches()[0].texture.kind, UiTextureKind::Sprites);
    EXPECT_EQ(b.Batches()[1].texture.kind, UiTextureKind::White);
    EXPECT_EQ(b.Batches()[2].texture.kind, UiTextureKind::Sprites);
    auto body = [](float w, float h) {
        return (w - 20) * (h - 20) + 2 * 6.5f * (h - 20) + 2 * 6.5f * (w - 20);
    };
    EXPECT_NEAR(Measure(b, "turned a hair").solid, body(200, 100) + body(120, 60), 0.1f);
}

TEST_F(SpritePartsTest, ClearCornersAreNotDrawnAndABusySpriteStaysOneTexturedQuad) {
    list.AddImage({0, 0, 200, 100}, Sprite("clear", ImageType::Sliced));
    UiBatcher b(&atlas, nullptr);
    b.Build(list, 1);
    const Drawn d = Measure(b, "clear");
    EXPECT_EQ(d.solid, 0);
    EXPECT_NEAR(d.textured, 200 * 100 - 4 * 10 * 10, 0.05f);
    for (const UiVertex& v : b.Vertices()) {
        const bool inCornerX = v.x > 0 && v.x < 10 ? true : v.x > 190 && v.x < 200;
        const bool inCornerY = v.y > 0 && v.y < 10 ? true : v.y > 90 && v.y < 100;
        EXPECT_FALSE(inCornerX && inCornerY) << v.x << ", " << v.y;
    }

    UiDrawList busy;
    busy.AddImage({0, 0, 64, 64}, Sprite("busy"), Color(1, 1, 1, 0.5f));
    b.Build(busy, 1);
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.Batches()[0].texture.kind, UiTextureKind::Sprites);
    EXPECT_EQ(b.Vertices().size(), 4u);

    // The icon's clear margin is not drawn: one textured quad over what is
    // not clear and the texel ring filtering reads around it.
    UiDrawList icon;
    icon.AddImage({100, 200, 64, 64}, Sprite("margin"));
    b.Build(icon, 1);
    ASSERT_EQ(b.Vertices().size(), 4u);
    const Box box = Bounds(b);
    EXPECT_FLOAT_EQ(box.x0, 100 + 19);
    EXPECT_FLOAT_EQ(box.x1, 100 + 45);
    EXPECT_FLOAT_EQ(box.y0, 200 + (64 - 53));  // canvas y runs up, picture rows down
    EXPECT_FLOAT_EQ(box.y1, 200 + (64 - 11));
    EXPECT_FLOAT_EQ(b.Vertices()[0].u * 256, 128 + (b.Vertices()[0].x - 100));
}

}  // namespace
