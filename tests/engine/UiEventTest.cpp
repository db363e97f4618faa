// Hit testing and pointer routing of the event system, and the input state
// that feeds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Drives the event system and the input state with made-up pointers and checks which object is
// hit, who gets the click and what a frame sees as touches. The hit tests build boxes at known
// canvas points and ask Raycast for the topmost one; the routing tests call Tap, TapPath or the
// pointer methods on the event system directly. The later tests feed raw mouse, touch, wheel and
// key events to Input, where they wait until Engine::Tick turns them into phases and passes them
// on to the interface. Canvases, listeners and pressed pointers live in shared engine state, which
// the fixture resets around each test.
class UiEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Get().Reset();
        Log::Clear();
    }
    void TearDown() override { Engine::Get().Reset(); }

    static Canvas* MakeCanvas(const char* name, int order = 0) {
        auto* c = Scene::Current().CreateGameObject(name)->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A box of `size` centred at canvas point `centre` (the canvas is 720 x 1280 pixels).
    static Image* Box(Component* parent, const char* name, Vector2 centre, Vector2 size = {200, 100}) {
        GameObject* go = Scene::Current().CreateGameObject(name, &parent->gameObject()->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the parent's corner the size delta is the full size and does not
        // depend on the parent, and the anchored position is the box's centre measured from that
        // corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        // Nested boxes are placed relative to their parent's bottom-left corner.
        rt->SetAnchoredPosition(centre);
        return go->AddComponent<Image>();
    }
    // The listener keeps the pointer, so the counter has to outlive the button; the tests use a
    // local variable and do not click after it is gone.
    static Button* ButtonOn(Image* img, int* clicks) {
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static GameObject* Hit(Vector2 p) { return EventSystem::Current().Raycast(p); }
    // A miss gives the word nothing, so hits and misses can be compared in the same way and a
    // failure prints what was hit.
    static std::string HitName(Vector2 p) {
        GameObject* go = Hit(p);
        return go ? go->name : "nothing";
    }
};

// ------------------------------------------------------------- hit testing

TEST_F(UiEvents, TopMostTargetWins) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "back", {360, 640}, {400, 400});
    Box(canvas, "front", {360, 640});
    EXPECT_EQ(HitName({360, 640}), "front");  // later sibling is drawn on top
    // The big box spans 440 to 840 in y and the front one 590 to 690, so a point at 800 lies in
    // the big one alone.
    EXPECT_EQ(HitName({360, 800}), "back");   // only the big box is there
    EXPECT_EQ(HitName({10, 10}), "nothing");
}

TEST_F(UiEvents, CanvasOrderDecidesBeforeHierarchy) {
    // The canvas with the higher order is created first, so scene order alone would put it below
    // the other. That makes the first check depend on sortingOrder.
    Canvas* high = MakeCanvas("Tips", 5);
    Canvas* low = MakeCanvas("Normal", 0);
    Box(high, "tip", {360, 640});
    Box(low, "panel", {360, 640});
    EXPECT_EQ(HitName({360, 640}), "tip");
    // Equal orders: the canvas later in the scene is on top.
    high->sortingOrder = 0;
    EXPECT_EQ(HitName({360, 640}), "panel");
}

TEST_F(UiEvents, TargetsThatDoNotCatchTapsAreSkipped) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(Image* front);
    } cases[] = {
        {"group stops taps",
         [](Image* f) { f->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"inactive", [](Image* f) { f->gameObject()->SetActive(false); }},
        {"disabled graphic", [](Image* f) { f->SetEnabled(false); }},
        {"not a raycast target", [](Image* f) { f->raycastTarget = false; }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene, otherwise the boxes of the case before would still
        // be hit.
        Engine::Get().Reset();
        Canvas* canvas = MakeCanvas("Canvas");
        Box(canvas, "back", {360, 640}, {400, 400});
        Image* front = Box(canvas, "front", {360, 640});
        c.change(front);
        EXPECT_EQ(HitName({360, 640}), "back") << c.what;
    }
}

TEST_F(UiEvents, GroupThatStopsTapsCoversItsWholeSubtree) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "back", {360, 640}, {400, 400});
    Image* window = Box(canvas, "window", {360, 640}, {300, 300});
    // Centred at (150, 150) inside the 300 x 300 window, the child lies under the tested point. It
    // has no group of its own, so it is skipped because of the group on its parent.
    Box(window, "child", {150, 150});
    window->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitName({360, 640}), "back");
}

TEST_F(UiEvents, MaskClipsTheTapsOfItsChildren) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* view = Box(canvas, "view", {360, 640}, {200, 200});
    // The view itself must not catch taps, or the point outside the row would be answered by the
    // view and not tell whether the row was clipped.
    view->raycastTarget = false;
    view->gameObject()->AddComponent<RectMask2D>();
    // In canvas terms the view spans 540 to 740 in y and the row 690 to 790, so 700 is in both and
    // 760 in the row alone.
    Box(view, "row", {100, 200}, {200, 100});   // sticks out above the view (y 150..250 of 200)
    EXPECT_EQ(HitName({360, 700}), "row");      // inside the view
    EXPECT_EQ(HitName({360, 760}), "nothing");  // the part of the row outside the view
}

struct HoleFilter : RaycastFilter {
    // Points within 50 units of the canvas centre are refused, and a refused point falls through
    // to whatever lies behind the graphic.
    bool IsRaycastLocationValid(Vector2 p) const override { return Vector2::Distance(p, {360, 640}) > 50; }
};

TEST_F(UiEvents, RaycastFilterLetsTapsThroughAHole) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "button", {360, 640});
    Image* overlay = Box(canvas, "overlay", {360, 640}, {720, 1280});
    overlay->gameObject()->AddComponent<HoleFilter>();
    EXPECT_EQ(HitName({360, 640}), "button");
    EXPECT_EQ(HitName({100, 100}), "overlay");
}

// ----------------------------------------------------------------- routing

TEST_F(UiEvents, TapClicksTheButtonUnderIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Image* btn = Box(canvas, "btn", {360, 640});
    ButtonOn(btn, &clicks);
    Box(btn, "label", {100, 50}, {100, 40})->raycastTarget = true;  // a tap on the label reaches the button
    // Tap returns the object that was hit, here the label, while the click travels up to the
    // nearest parent that handles it, the button.
    EXPECT_EQ(EventSystem::Current().Tap({360, 640})->name, "label");
    EXPECT_EQ(clicks, 1);
    EventSystem::Current().Tap({10, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, DisabledButtonIgnoresTapsButStillCoversWhatIsBehind) {
    Canvas* canvas = MakeCanvas("Canvas");
    int backClicks = 0, frontClicks = 0;
    ButtonOn(Box(canvas, "back", {360, 640}, {400, 400}), &backClicks);
    Button* front = ButtonOn(Box(canvas, "front", {360, 640}), &frontClicks);
    front->interactable = false;
    EventSystem::Current().Tap({360, 640});
    EXPECT_EQ(frontClicks, 0);
    // The disabled button still takes the hit, so the tap must not pass through to the enabled
    // button behind it.
    EXPECT_EQ(backClicks, 0);
    // A canvas group that is not interactable disables the buttons below it.
    front->interactable = true;
    front->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    EventSystem::Current().Tap({360, 640});
    EXPECT_EQ(frontClicks, 0);
    // The group blocks a direct Click as well as a tap, and Click reports this by returning false.
    EXPECT_FALSE(front->Click());
}

TEST_F(UiEvents, ClickNeedsDownAndUpOnTheSameTargetWithoutDragging) {
    Canvas* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    ButtonOn(Box(canvas, "a", {200, 640}), &a);
    ButtonOn(Box(canvas, "b", {520, 640}), &b);
    EventSystem& es = EventSystem::Current();
    struct Case {
        const char* what;
        Vector2 down, up;
        int a, b;
    } cases[] = {
        {"down and up on a", {200, 640}, {205, 642}, 1, 0},
        {"down on a, up on b", {200, 640}, {520, 640}, 0, 0},
        {"dragged beyond the threshold and back", {200, 640}, {200, 640}, 0, 0},
    };
    for (const Case& c : cases) {
        // The listeners hold the addresses of these two counters, so they are set back to 0 in
        // place. The members c.a and c.b are the expected counts.
        a = b = 0;
        es.PointerDown(-2, c.down);
        // The word dragged in a case's text switches on the extra move, so changing that text
        // changes what the case tests. The move of 40 passes the drag threshold, while the shift
        // of (5, 2) in the first case stays below it.
        if (std::string(c.what).find("dragged") != std::string::npos)
            es.PointerMove(-2, c.down + Vector2{40, 0});
        // For the dragged case the release is back at the press point: once a press has become a
        // drag, returning does not make it a click again.
        es.PointerUp(-2, c.up);
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
    }
}

TEST_F(UiEvents, ObjectDisabledBetweenDownAndUpGetsNoClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Image* btn = Box(canvas, "btn", {360, 640});
    ButtonOn(btn, &clicks);
    EventSystem::Current().PointerDown(-2, {360, 640});
    // The release comes at the same point, but the target is no longer active, so the press must
    // not end in a click.
    btn->gameObject()->SetActive(false);
    EventSystem::Current().PointerUp(-2, {360, 640});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, TriggerWithClickListenersLeavesDragsToTheScrollArea) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* view = Box(canvas, "view", {360, 640}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // The content is centred on the view and the row on the content, so the pointer at (360, 640)
    // is over all three.
    Image* content = Box(view, "content", {200, 200}, {400, 1000});
    scroll->content = content->rectTransform();
    // Without limits on the content's position, the distance it moves can be compared directly
    // with the distance of the drag.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    auto* trigger = Box(content, "row", {200, 500})->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->AddListener(PointerEventType::PointerClick, [&](PointerEventData&) { seen.push_back("click"); });
    // The id is kept because RemoveListener needs it to find this listener again.
    const ListenerId down = trigger->AddListener(PointerEventType::PointerDown,
                                                 [&](PointerEventData&) { seen.push_back("down"); });

    EventSystem& es = EventSystem::Current();
    es.Tap({360, 640});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "click"}));

    seen.clear();
    // With the listener for the press gone, the list stays empty unless the drag is mistaken for a
    // click.
    EXPECT_TRUE(trigger->RemoveListener(PointerEventType::PointerDown, down));
    const float before = content->rectTransform()->anchoredPosition().y;
    es.PointerDown(-2, {360, 640});
    es.PointerMove(-2, {360, 700});
    es.PointerUp(-2, {360, 700});
    EXPECT_TRUE(seen.empty());  // a drag is no tap
    // The content follows the pointer by the full 60 units, from 640 to 700; the drag threshold is
    // not taken off.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y - before, 60, 1e-3f);
}

TEST_F(UiEvents, TapByPathReachesOnlyAVisibleUncoveredObject) {
    Canvas* canvas = MakeCanvas("UIRoot");
    Image* window = Box(canvas, "Win_Test", {360, 640}, {720, 1280});
    // The window covers the whole canvas, so it is taken out of hit testing to leave the button as
    // the only target.
    window->raycastTarget = false;
    int clicks = 0;
    ButtonOn(Box(window, "btnOK", {360, 300}), &clicks);
    EventSystem& es = EventSystem::Current();
    // The path may start below the canvas; the warning further down names the object in the way by
    // its full path, canvas included.
    EXPECT_TRUE(es.TapPath("Win_Test/btnOK"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(es.TapPath("Win_Test/btnMissing"));

    // As a later sibling around the same centre, the cover hides the button. TapPath then returns
    // false and clicks neither, so the count stays at 1.
    Box(window, "cover", {360, 300}, {400, 400});
    EXPECT_FALSE(es.TapPath("Win_Test/btnOK"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "hit \"UIRoot/Win_Test/cover\" instead"));
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------- input through frames

TEST_F(UiEvents, MouseTapWithinOneFrameIsSeenAsBeganThenEnded) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    ButtonOn(Box(canvas, "btn", {360, 640}), &clicks);
    Input::FeedMouseButton(true, {360, 640});
    // Both events arrive before a frame has run. They are spread over two frames, so code that
    // polls the phases once a frame does not miss the tap; the click comes with the second.
    Input::FeedMouseButton(false, {360, 640});
    Engine::Get().Tick(1 / 30.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    EXPECT_EQ(clicks, 0);
    Engine::Get().Tick(1 / 30.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    // The ended touch is visible for a single frame and then gone.
    Engine::Get().Tick(1 / 30.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(UiEvents, TouchesTakeTheLowestFreeIds) {
    Input::FeedTouchDown(9001, {100, 100});
    Input::FeedTouchDown(9002, {200, 200});
    Engine::Get().Tick(0.02f);
    Input::FeedTouchUp(9001, {100, 100});
    // This frame shows the first touch as ended; its id is free again when the next finger comes
    // down.
    Engine::Get().Tick(0.02f);
    Input::FeedTouchDown(9003, {300, 300});
    Engine::Get().Tick(0.02f);
    ASSERT_EQ(Input::touchCount(), 2);
    // The ids passed in by the platform are replaced by small ones. The new finger also comes
    // first in the list, ahead of the older touch with id 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // the freed id 0 is reused
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{300, 300}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(UiEvents, PointerOverUiFollowsTheFirstTouch) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "panel", {360, 100});
    Input::FeedTouchDown(1, {360, 100});
    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    // The panel spans 50 to 150 in y, so the finger leaves it by moving to 900; the 800 units show
    // up as the delta of that one frame.
    Input::FeedTouchMove(1, {360, 900});
    Engine::Get().Tick(0.02f);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 800}));
}

TEST_F(UiEvents, WithoutAMouseNoTouchMeansNotOverTheInterface) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "full", {360, 640}, {720, 1280});
    // The panel fills the canvas, so a pointer position of any kind would be over it; false means
    // that no position is known yet.
    Engine::Get().Tick(0.02f);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());  // headless: nothing points anywhere
    Input::FeedMouseMove({100, 100});
    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    EXPECT_EQ(Input::touchCount(), 0);  // a mouse that only moves is no touch
}

TEST_F(UiEvents, WheelBecomesATwoTouchPinchThatEndsWhenTheWheelStops) {
    Input::FeedMouseMove({300, 500});
    Input::FeedWheel(1);
    Engine::Get().Tick(0.05f);
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_TRUE(a.synthetic && b.synthetic);
    EXPECT_EQ(a.phase, TouchPhase::Began);
    // The first notch is already part of the distance when the pinch begins, so the wheel's first
    // turn is not lost.
    EXPECT_NEAR(Vector2::Distance(a.position, b.position),
                Input::kPinchStartDistance + Input::kWheelNotchPixels, 1e-3f);
    // The two fingers are placed around the mouse, which keeps the middle of the pinch at the
    // pointer.
    EXPECT_NEAR((a.position.x + b.position.x) / 2, 300, 1e-3f);

    Input::FeedWheel(-2);  // zoom out: fingers closer
    Engine::Get().Tick(0.05f);
    // The delta covers this frame only: two notches closer than the frame before, whatever the
    // distance was at the start.
    EXPECT_NEAR(Input::pinchDelta(), -2 * Input::kWheelNotchPixels, 1e-3f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Without further wheel input the pinch is ended after a short while. The fourth quiet frame
    // is the one showing Ended, and the frame after it has no touches left.
    for (int i = 0; i < 4; ++i) Engine::Get().Tick(0.05f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Engine::Get().Tick(0.05f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::pinchDelta(), 0);
}

TEST_F(UiEvents, KeysArePressedForOneFrameAndHeldUntilReleased) {
    Input::FeedKey(KeyCode::Escape, true);
    // As with the mouse tap, the release is held back a frame: the first tick reports the key as
    // down and held, the second as released.
    Input::FeedKey(KeyCode::Escape, false);  // released within the same frame
    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Engine::Get().Tick(0.02f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(UiEvents, EngineResetCancelsAHeldPress) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    ButtonOn(Box(canvas, "btn", {360, 640}), &clicks);
    Input::FeedMouseButton(true, {360, 640});
    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(EventSystem::Current().IsPointerPressed(0));
    // The press is dropped together with the scene, while the mouse button is still physically
    // held.
    Engine::Get().Reset();
    // A new run builds its interface again; the release of the old press does nothing.
    ButtonOn(Box(MakeCanvas("Canvas"), "btn", {360, 640}), &clicks);
    Input::FeedMouseButton(false, {360, 640});
    Engine::Get().Tick(0.02f);
    EXPECT_FALSE(EventSystem::Current().IsPointerPressed(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(clicks, 0);
}

// A world-space panel is hit where the camera sees it; scaled to nothing (a
// panel popping in from scale 0) it takes no tap anywhere.
TEST_F(UiEvents, AWorldPanelScaledToNothingTakesNoTap) {
    Canvas* canvas = MakeCanvas("Panel");
    canvas->renderMode = RenderMode::WorldSpace;
    auto* rt = canvas->gameObject()->AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 100});
    // Seen head on from 10 units away: one canvas unit is a hundredth of a world unit.
    canvas->gameObject()->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // The function returns projection times view. At 10 units from the camera the 60 degree view
    // is about 11.5 units high, so on a 1280 pixel screen the panel of 2 x 1 units takes up about
    // 222 x 111 pixels around the middle.
    canvas->worldCamera = [] {
        return Matrix4::Perspective(60, 720.0f / 1280.0f, 0.3f, 100) *
               Matrix4::LookAt({0, 0, -10}, {0, 0, 0});
    };
    // Its size of 200 x 100 makes the box cover the whole panel.
    Image* face = Box(canvas, "face", {100, 50});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(HitName({360, 640}), "face");
    EXPECT_EQ(HitName({40, 1200}), "nothing");
    // A scale of 0 cannot be inverted, so no screen point has a matching point on the panel. Both
    // the middle, which was a hit before, and the far corner must miss.
    canvas->gameObject()->transform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(HitName({360, 640}), "nothing");
    EXPECT_EQ(HitName({40, 1200}), "nothing");
}

}  // namespace
