// Scroll areas (clamping, springing back, normalized position) and the
// recycling list.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400 x 400 viewport in the middle of the screen (y 440..840) and a content
// of `contentHeight` hanging from its top edge.
class UiScroll : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        Log::Clear();
        // No scaler is added, and the tests use pointer positions and content distances as the
        // same unit.
        canvas = Scene::Current().CreateGameObject("Canvas")->AddComponent<Canvas>();
        GameObject* v = Scene::Current().CreateGameObject("Scroll", &canvas->gameObject()->transform());
        view = v->AddComponent<RectTransform>();
        view->SetSizeDelta({400, 400});
        v->AddComponent<RectMask2D>();
        v->AddComponent<Image>();  // catches the drags
        scroll = v->AddComponent<ScrollRect>();
        GameObject* c = Scene::Current().CreateGameObject("Content", &v->transform());
        content = c->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        // With the pivot and anchors at the top edge, the content grows downwards and its anchored
        // y is the distance scrolled: 0 at the top, 1000 - 400 = 600 at the bottom.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->content = content;
    }
    void TearDown() override { Engine::Get().Reset(); }

    // The same pointer id must run through all three calls. The move is a single jump with no
    // frame in between.
    void Drag(Vector2 from, Vector2 to) {
        EventSystem& es = EventSystem::Current();
        es.PointerDown(-3, from);
        es.PointerMove(-3, to);
        es.PointerUp(-3, to);
    }
    void Frames(int n, float dt = 1 / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(dt);
    }
    // Grows as the content moves up, and is negative when it is pulled below its top position.
    float y() const { return content->anchoredPosition().y; }

    // These point at objects created in the scene. The fixture doesn't own them and never deletes
    // them.
    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScroll, ClampedContentStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the finger leaves it, so exact positions can be
    // checked.
    scroll->inertia = false;
    Drag({360, 640}, {360, 540});  // pulling down at the top: nothing to show above
    EXPECT_NEAR(y(), 0, 1e-3f);
    Drag({360, 500}, {360, 800});
    // The content follows the finger one to one: 800 - 500 = 300.
    EXPECT_NEAR(y(), 300, 1e-3f);
    // Unclamped, this would reach 300 + 390 = 690.
    Drag({360, 450}, {360, 840});  // far past the bottom end: 600 is the most there is
    Frames(1);
    EXPECT_NEAR(y(), 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(UiScroll, ElasticContentSpringsBackAfterOverscroll) {
    scroll->inertia = false;
    Drag({360, 640}, {360, 440});  // 200 past the top
    const float stretched = y();
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);  // follows the finger less and less
    // Sixty frames at the default step are one second. The spring closes in gradually, hence the
    // wide tolerance below.
    Frames(60);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(UiScroll, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // starts at the top
    scroll->SetVerticalNormalizedPosition(0);
    // The position is (1 - value) * 600, so 0 gives 600 and 0.5 gives 300.
    EXPECT_NEAR(y(), 600, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    // Content shorter than the view: nothing to scroll, it sits at the top.
    content->SetSizeDelta({0, 100});
    scroll->SetVerticalNormalizedPosition(0);
    // The same formula with 100 - 400 would give -300, so a negative range has to count as no
    // range.
    EXPECT_NEAR(y(), 0, 1e-3f);
}

TEST_F(UiScroll, InertiaKeepsGlidingAfterAFling) {
    // No end can stop the content here, so slowing down is left to inertia alone.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-3, {360, 500});
    for (int i = 1; i <= 5; ++i) {
        es.PointerMove(-3, {360, 500.0f + 20 * i});
        // A frame after each move gives the drag a speed: 20 units per 1/60 s, about 1200 a
        // second.
        Frames(1);
    }
    es.PointerUp(-3, {360, 600});
    const float released = y();
    Frames(10);
    EXPECT_GT(y(), released + 10);
    Frames(600);
    // Compared exactly: the velocity must end at zero, not just keep shrinking towards it.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

class UiRecycle : public UiScroll {
protected:
    void SetUp() override {
        // The base must run first, because it creates the scroll area the list is attached to.
        UiScroll::SetUp();
        list = scroll->gameObject()->AddComponent<RecycleList>();
        list->itemSize = 100;
        list->spacing = 10;
        list->itemFactory = [](Transform* parent) {
            GameObject* go = Scene::Current().CreateGameObject("row", parent);
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetSizeDelta({0, 100});
            return go;
        };
        // Renaming the item by its index lets a test look up which row an object now shows, and
        // fills keeps the order of the calls.
        list->onFillItem = [this](GameObject* item, int index) {
            fills.push_back(index);
            item->name = "row" + std::to_string(index);
        };
    }
    // Returned as a set, so checks don't depend on the order in which the list holds its items.
    std::set<int> Visible() const {
        std::set<int> out;
        for (auto [index, item] : list->VisibleItems()) out.insert(index);
        return out;
    }
    RecycleList* list = nullptr;
    std::vector<int> fills;
};

TEST_F(UiRecycle, OnlyVisibleRowsHaveItemsAndItemsAreReused) {
    list->SetCount(100);
    // 100 + 10 per row, 400 tall view: rows 0..3 show (row 3 starts at 330).
    EXPECT_EQ(Visible(), (std::set<int>{0, 1, 2, 3}));
    // The last row has no spacing after it: 11000 - 10 = 10990.
    EXPECT_NEAR(content->size().y, 100 * 110 - 10, 1e-3f);
    const int made = list->createdCount();
    EXPECT_LE(made, 5);

    scroll->SetVerticalNormalizedPosition(0);  // the bottom
    // Called directly, so the rows follow the new position without ticking a frame.
    list->SetLayout();
    // The view starts at 10990 - 400 = 10590. Row 95 ends at 10550, above it, and row 96 runs from
    // 10560 to 10660.
    EXPECT_EQ(Visible(), (std::set<int>{96, 97, 98, 99}));
    EXPECT_EQ(list->createdCount(), made);  // no new objects: the old ones were reused
    EXPECT_NE(Scene::Current().Find("Canvas/Scroll/Content/row99"), nullptr);
    EXPECT_EQ(Scene::Current().Find("Canvas/Scroll/Content/row0"), nullptr);

    // Partly scrolled: 165 down shows rows 1 (from 110) to 5 (up to 550 < 565).
    scroll->SetVerticalNormalizedPosition(1 - 165.0f / (content->size().y - 400));
    list->SetLayout();
    EXPECT_EQ(Visible(), (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(UiRecycle, ShrinkingTheCountHidesRowsAndRefillsTheRest) {
    list->SetCount(100);
    // Drops the fills of the first SetCount, so the check below sees the second call alone.
    fills.clear();
    list->SetCount(2);
    EXPECT_EQ(Visible(), (std::set<int>{0, 1}));
    // Rows 0 and 1 were already showing, yet a new count fills them again, once each and in order.
    EXPECT_EQ(fills, (std::vector<int>{0, 1}));
    list->SetCount(0);
    EXPECT_TRUE(Visible().empty());
    // An empty list is 0 high, not 0 * 110 - 10 = -10.
    EXPECT_NEAR(content->size().y, 0, 1e-3f);
}

TEST_F(UiRecycle, ListWithoutItemsReportsOnceAndShowsNothing) {
    list->itemFactory = nullptr;
    list->SetCount(10);
    // A second layout on top of the one SetCount does. The error count must still be 1, so the
    // report isn't repeated.
    list->SetLayout();
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
