// Interface layout: the scaler rule, rectangles from anchors, the link with
// the Transform, layout groups, content size fitting and text measuring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Checks layout arithmetic by comparing computed rectangles, scales and text sizes with values
// worked out by hand. Tests that need a tree build a canvas with MakeCanvas, hang rects under it
// with MakeRect and read them back through RectInCanvas, in canvas units with the origin at the
// bottom left. Anchor, offset and transform changes are read back at once, while the results of
// layout groups, fitters and a new screen size are read after canvas->UpdateLayout(). The engine,
// the log and the text measure hook are global, so SetUp and TearDown reset them around each test.
class UiLayout : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        // Cleared after the reset, so nothing the reset may log is left for the test.
        Log::Clear();
    }
    void TearDown() override {
        Engine::Get().Reset();
        // The hook is static: without this, a measure function installed by one test would go on
        // measuring text in the tests after it.
        Text::SetMeasure({});
    }

    // A screen-space canvas with a scaler that matches the width.
    Canvas* MakeCanvas(float match = 0) {
        GameObject* go = Scene::Current().CreateGameObject("Canvas");
        auto* canvas = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        return canvas;
    }
    // With both anchors at one point, size is the rect's width and height. With anchors apart it
    // is added to the span between them, so -20 on a 400 wide span gives 380.
    static RectTransform* MakeRect(Transform* parent, const char* name, Vector2 size,
                                   Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                                   Vector2 pos = {}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = Scene::Current().CreateGameObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static Transform* T(Component* c) { return &c->gameObject()->transform(); }
};

// The checks are EXPECTs, so one wrong edge still lets the other three be reported.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// ------------------------------------------------------------------ scaler

TEST_F(UiLayout, ScalerBlendsWidthAndHeightRatiosInLogSpace) {
    // The blend averages the logarithms of the two ratios. For 1440x1280 these are 1440/720 = 2
    // and 1280/1280 = 1, so match 0.5 gives 2^0.5 = 1.414, where a plain average would give 1.5. A
    // zero width has no usable logarithm and must give 1.
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{720, 1280}, 0, 1.0f},                 // the reference screen
        {{1080, 1920}, 0, 1.5f},                // same shape, bigger
        {{1080, 2400}, 0, 1.5f},                // taller phone, width matched
        {{1080, 2400}, 1, 1.875f},              // the same, height matched
        {{1536, 2048}, 1, 1.6f},                // tablet (wider than 0.7): height matched
        {{1920, 1080}, 1, 0.84375f},            // landscape window, height matched
        {{1440, 1280}, 0.5f, std::sqrt(2.0f)},  // geometric mean of 2 and 1
        {{0, 1280}, 0, 1.0f},                   // degenerate size: no scaling
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFor(c.screen, {720, 1280}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiLayout, ScreenCanvasCoversTheScreenInReferenceUnits) {
    // Set before the canvas is made, because the scale is read below without a layout pass.
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
    // 1080 / 1.5 = 720 and 1920 / 1.5 = 1280. The position is passed in as zero, so this checks
    // the size alone.
    ExpectRect(UiRect{0, 0, canvas->size().x, canvas->size().y}, 0, 0, 720, 1280);
    // A 100-unit square in the top-right corner sits at the top-right pixels of the screen.
    RectTransform* corner = MakeRect(T(canvas), "corner", {100, 100}, {1, 1}, {1, 1}, {-50, -50});
    Vector3 c[4];
    // World corners are in screen pixels: index 0 is the bottom left and index 2 the top right.
    // The 100-unit side therefore spans 150 pixels here.
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 1080, 1e-3f);
    EXPECT_NEAR(c[2].y, 1920, 1e-3f);
    EXPECT_NEAR(c[0].x, 1080 - 150, 1e-3f);
    // The same square in canvas units: 720 - 100 = 620 and 1280 - 100 = 1180.
    ExpectRect(corner->RectInCanvas(), 620, 1180, 100, 100);

    // The screen changes size: the canvas follows at its next layout pass.
    Screen::SetSize(720, 1280);
    // Corners are read after this pass because the scale has to drop from 1.5 to 1 first.
    canvas->UpdateLayout();
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 720, 1e-3f);
    EXPECT_NEAR(c[2].y, 1280, 1e-3f);
}

// ------------------------------------------------------------- rectangles

TEST_F(UiLayout, RectFollowsAnchorsPivotAndOffsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(T(canvas), "panel", {400, 300});  // centred: x 160..560, y 490..790
    // For the stretched row with insets, the anchors span 400x300, the size adds -20 and -40 to
    // give 380x260, and centring leaves 10 and 20 on each side: 160 + 10 = 170 and 490 + 20 = 510.
    // For the row across the top, both anchors lie at y 790, so the height is 60 alone, and a
    // centre 30 lower puts the bottom at 730.
    struct Case {
        const char* what;
        Vector2 aMin, aMax, size, pos, pivot;
        UiRect expected;
    } cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0.5f, 0.5f}, {310, 615, 100, 50}},
        {"bottom-left corner, pivot 0", {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0}, {170, 510, 100, 50}},
        {"top-right corner, pivot 1", {1, 1}, {1, 1}, {100, 50}, {0, 0}, {1, 1}, {460, 740, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {-20, -40}, {0, 0}, {0.5f, 0.5f}, {170, 510, 380, 260}},
        {"stretched across the top", {0, 1}, {1, 1}, {0, 60}, {0, -30}, {0.5f, 0.5f}, {160, 730, 400, 60}},
        {"half width, left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {160, 490, 200, 300}},
    };
    for (const Case& c : cases) {
        // The cases pile up under one panel. They don't disturb each other, since the panel has no
        // layout group.
        RectTransform* rt = MakeRect(T(panel), c.what, c.size, c.aMin, c.aMax, c.pos, c.pivot);
        const UiRect r = rt->RectInCanvas();
        // ExpectRect reports failures at its own lines, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.what);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UiLayout, OffsetsResizeAgainstTheirAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(T(canvas), "panel", {400, 300});
    RectTransform* rt = MakeRect(T(panel), "fill", {0, 0}, {0, 0}, {1, 1});
    // Each offset is measured from its own anchor: min from the panel's bottom left, max from its
    // top right. The width becomes 400 - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->RectInCanvas(), 170, 510, 360, 240);
    // Read back after both calls, to show that setting the max offset left the min one alone.
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
}

TEST_F(UiLayout, TransformScaleAndRotationApplyAroundThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(T(canvas), "popup", {100, 50});
    rt->gameObject()->transform().SetLocalScale({2, 2, 1});
    // The pivot is the canvas centre (360, 640) and stays put, so the doubled rect starts at 360 -
    // 100 and 640 - 50.
    ExpectRect(rt->RectInCanvas(), 260, 590, 200, 100);
    // Scale goes back to 1 so that the next check sees the rotation by itself.
    rt->gameObject()->transform().SetLocalScale({1, 1, 1});
    rt->gameObject()->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps width and height around the same centre: 360 - 25 = 335 and 640 - 50 =
    // 590.
    ExpectRect(rt->RectInCanvas(), 335, 590, 50, 100);
}

TEST_F(UiLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(T(canvas), "panel", {400, 300});
    RectTransform* rt = MakeRect(T(panel), "row", {100, 50}, {0, 1}, {0, 1}, {50, -25});
    // As a local-position tween does it.
    Transform& t = rt->gameObject()->transform();
    t.SetLocalPosition(t.localPosition() + Vector3{30, -10, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 80, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition().y, -35, 1e-4f);
    // The parent grows: the row stays anchored to the top-left corner.
    panel->SetSizeDelta({600, 500});
    canvas->UpdateLayout();
    // The centred panel now starts at (60, 390) and its top is at 890. The row's left is 60 + 80 -
    // 50 = 90 and its bottom 890 - 35 - 25 = 830. Had the move not reached the anchored position,
    // the old 50, -25 would give 60 and 840.
    ExpectRect(rt->RectInCanvas(), 60 + 80 - 50, 390 + 500 - 35 - 25, 100, 50);
}

// ---------------------------------------------------------------- layouts

TEST_F(UiLayout, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect(T(canvas), "list", {300, 400});  // x 210..510, y 440..840
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The third value is the top padding: it puts the first row's top at 840 - 20 = 820.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childAlignment = TextAnchor::UpperCenter;
    RectTransform* a = MakeRect(T(list), "a", {100, 50});
    RectTransform* hidden = MakeRect(T(list), "hidden", {100, 70});
    // Placed between the two visible rows, so that any height or spacing still kept for it would
    // push the second row down.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = MakeRect(T(list), "b", {200, 30});
    RectTransform* ignored = MakeRect(T(list), "ignored", {10, 10});
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    canvas->UpdateLayout();
    // The rows keep their own widths and are centred in the list: 360 - 50 = 310 here, 360 - 100 =
    // 260 for the wider one.
    ExpectRect(a->RectInCanvas(), 310, 840 - 20 - 50, 100, 50);
    ExpectRect(b->RectInCanvas(), 260, 840 - 20 - 50 - 5 - 30, 200, 30);
    ExpectRect(ignored->RectInCanvas(), 355, 635, 10, 10);  // left where it was
    // Axis 1 is the vertical one. The sum of 105 leaves out the hidden row, the ignored one and
    // the spacing they would bring.
    EXPECT_NEAR(group->PreferredSize(1), 20 + 50 + 5 + 30, 1e-4f);
}

TEST_F(UiLayout, HorizontalGroupSharesSpaceWhenItControlsAndExpands) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect(T(canvas), "bar", {420, 100});  // x 150..570, y 590..690
    auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 20;
    // Control lets the group set the children's sizes, and expand hands them the space left over:
    // 400 - 20 - 100 = 280, or 140 each.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    // The size of 1 is there to be overwritten. With no preferred width this child counts as 0,
    // not 1.
    RectTransform* a = MakeRect(T(bar), "a", {1, 1});
    RectTransform* b = MakeRect(T(bar), "b", {1, 1});
    b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
    canvas->UpdateLayout();
    // 400 wide inside the padding, 20 between: a gets 0 + 140, b gets 100 + 140.
    ExpectRect(a->RectInCanvas(), 160, 600, 140, 80);
    // Starts after the first child and the gap: 160 + 140 + 20 = 320.
    ExpectRect(b->RectInCanvas(), 320, 600, 240, 80);
}

TEST_F(UiLayout, GridFillsRowsOfFixedColumns) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeRect(T(canvas), "grid", {320, 320}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 1});
    // Top-left corner of the grid at (360, 640).
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    // Five cells in three columns leave a second row of two. Their own 1x1 size gives way to
    // cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect(T(grid), "cell", {1, 1}));
    canvas->UpdateLayout();
    ExpectRect(cells[0]->RectInCanvas(), 360, 560, 100, 80);
    // Two steps of 100 + 10 to the right: 360 + 220 = 580.
    ExpectRect(cells[2]->RectInCanvas(), 580, 560, 100, 80);
    // Index 3 opens the second row, whose bottom is at 640 - 80 - 5 - 80 = 475.
    ExpectRect(cells[3]->RectInCanvas(), 360, 475, 100, 80);
    EXPECT_NEAR(g->PreferredSize(1), 80 + 5 + 80, 1e-4f);
}

TEST_F(UiLayout, ContentSizeFitterGrowsAListWithItsRows) {
    Canvas* canvas = MakeCanvas();
    RectTransform* content =
        MakeRect(T(canvas), "content", {300, 10}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {0.5f, 1});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) MakeRect(T(content), "row", {300, 60});
    canvas->UpdateLayout();
    // One pass must carry the rows' heights through the group to the fitter: 240 for the rows and
    // 30 for three gaps, in place of the initial 10.
    EXPECT_NEAR(content->size().y, 4 * 60 + 3 * 10, 1e-4f);
}

// ------------------------------------------------------------------- text

TEST_F(UiLayout, ApproximateMeasureWrapsWordsAndCjk) {
    TextStyle style;
    style.fontSize = 20;  // ASCII 11 px, space 5.6 px, CJK 20 px, line 24 px
    struct Case {
        const char* text;
        // Zero means no wrapping. At 30, "abcdef" fits two letters a line, since three need 33, so
        // it takes three lines of 24 = 72. The width reported is that of the longest line, not the
        // limit.
        float wrap;
        float width, height;
    } cases[] = {
        {"", 0, 0, 0},
        {"abcd", 0, 44, 24},
        {"ab cd", 0, 49.6f, 24},
        {"ab cd", 30, 22, 48},   // wraps at the space; the space is not counted
        {"abcdef", 30, 22, 72},  // a word longer than the line breaks inside
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 50, 40,
         48},  // four CJK characters, two per line
        {"ab\ncd", 0, 22, 48},
        {"e\xCC\x81", 0, 11, 24},  // a combining accent adds no width
    };
    for (const Case& c : cases) {
        const Vector2 m = Text::ApproximateMeasure(c.text, style, c.wrap);
        EXPECT_NEAR(m.x, c.width, 1e-3f) << c.text;
        EXPECT_NEAR(m.y, c.height, 1e-3f) << c.text;
    }
}

TEST_F(UiLayout, BestFitPicksTheLargestSizeThatFitsAndUsesTheMeasureHook) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(T(canvas), "label", {200, 40});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Collect";
    text->bestFit = true;
    text->minSize = 10;
    text->maxSize = 60;
    // Estimate: width 7 * 0.55 * s <= 200 and height 1.2 * s <= 40 -> s = 33.
    EXPECT_EQ(text->ResolvedFontSize(), 33);
    EXPECT_FLOAT_EQ(text->Style().fontSize, 33);
    // The style already carries the chosen size, so whoever draws with it has no fitting left to
    // do.
    EXPECT_FALSE(text->Style().bestFit);

    // The renderer's shaper takes over: every glyph one em wide.
    Text::SetMeasure([](std::string_view s, const TextStyle& st, float) {
        return Vector2{s.size() * st.fontSize, st.fontSize};
    });
    // Now width decides: 7 * 28 = 196 fits into 200 and 7 * 29 = 203 does not.
    EXPECT_EQ(text->ResolvedFontSize(), 28);
    text->text = "A much longer label that cannot fit at all";
    // The 42 characters need 420 even at size 10. The new text counts at once, with no layout pass
    // between.
    EXPECT_EQ(text->ResolvedFontSize(), 10);  // nothing fits: the minimum
}

TEST_F(UiLayout, TextPreferredSizeDrivesAFitter) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(T(canvas), "label", {10, 10});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "abcd";
    text->fontSize = 20;
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // There is no layout group here, so the fitter takes its size from the Text itself: four
    // letters of 11 and one line of 24.
    canvas->UpdateLayout();
    EXPECT_NEAR(rt->size().x, 44, 1e-3f);
    EXPECT_NEAR(rt->size().y, 24, 1e-3f);
}

}  // namespace
