// The platform backends' event translation: one table of gestures, played
// through the SDL window's events (SdlInput) and the browser page's
// (WebInput), must give the engine the same touches, pinch, keys and focus
// reports. Both screens are 360x640 points (CSS pixels) over a 720x1280
// drawable, a device pixel ratio of 2.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/WebInput.h"

using namespace engine;

namespace {

constexpr IntSize kPoints{360, 640};
// Twice kPoints on both axes. At() writes that factor as a literal 2, so a change to either size
// has to be carried over there.
constexpr IntSize kDrawable{720, 1280};

// A player's gestures in window points (top-left origin), as each platform reports them.
class Device {
public:
    virtual ~Device() = default;
    virtual const char* Name() const = 0;
    // Buttons follow the DOM numbering: 0 main, 1 middle, 2 secondary. The default belongs to this
    // declaration alone: it applies to calls through Device&, as the gesture table makes them, not
    // to calls on the subclasses, whose overrides declare none.
    virtual void MouseDown(float x, float y, int button = 0) = 0;
    virtual void MouseMove(float x, float y) = 0;
    virtual void MouseUp(float x, float y, int button = 0) = 0;
    // The id is the platform's own and may be any number; the engine numbers touches itself, so
    // the table's finger 7 is expected as touch 0.
    virtual void FingerDown(int64_t id, float x, float y) = 0;
    virtual void FingerMove(int64_t id, float x, float y) = 0;
    virtual void FingerUp(int64_t id, float x, float y) = 0;
    // Wheel notches away from the player.
    virtual void Wheel(int notches) = 0;
    // A trackpad pinch: change of finger distance as a fraction of the longer side.
    virtual void TrackpadPinch(float fraction) = 0;
    virtual void Escape(bool down) = 0;
    virtual void Focus(bool focused) = 0;
};

// Fills in SDL_Event structures by hand and passes them straight to SdlInput::Handle(), so no SDL
// window or event queue takes part.
class SdlDevice final : public Device {
public:
    SdlDevice() { m_input.SetSizes(kPoints, kDrawable); }
    const char* Name() const override { return "SDL"; }
    void MouseDown(float x, float y, int button) override { Button(SDL_MOUSEBUTTONDOWN, x, y, button); }
    void MouseUp(float x, float y, int button) override { Button(SDL_MOUSEBUTTONUP, x, y, button); }
    void MouseMove(float x, float y) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // SDL mouse positions are whole points. The cast drops fractions, so mouse gestures in the
        // table keep to whole coordinates.
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        m_input.Handle(e);
    }
    void FingerDown(int64_t id, float x, float y) override { Finger(SDL_FINGERDOWN, id, x, y); }
    void FingerMove(int64_t id, float x, float y) override { Finger(SDL_FINGERMOTION, id, x, y); }
    void FingerUp(int64_t id, float x, float y) override { Finger(SDL_FINGERUP, id, x, y); }
    void Wheel(int notches) override {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // SDL counts notches away from the user as positive, so the sign passes through; WebDevice
        // has to flip it.
        e.wheel.y = notches;
        m_input.Handle(e);
    }
    void TrackpadPinch(float fraction) override {
        SDL_Event e{};
        e.type = SDL_MULTIGESTURE;
        e.mgesture.dDist = fraction;
        e.mgesture.numFingers = 2;
        m_input.Handle(e);
    }
    void Escape(bool down) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_ESCAPE;
        m_input.Handle(e);
    }
    void Focus(bool focused) override {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        m_input.Handle(e);
    }

private:
    void Button(Uint32 type, float x, float y, int button) {
        SDL_Event e{};
        e.type = type;
        // An ordinary mouse. SDL_TOUCH_MOUSEID here would mark the press as a copy of a touch,
        // which SdlMouseCopiesOfTouchesAreIgnored expects to be dropped.
        e.button.which = 0;
        // DOM buttons 0 (main), 1 (middle), 2 (secondary) are SDL's 1, 2, 3.
        e.button.button = static_cast<Uint8>(
            button == 0 ? SDL_BUTTON_LEFT : (button == 1 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT));
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        m_input.Handle(e);
    }
    // Point (90, 160) goes out as (0.25, 0.25), and the engine must turn it back into drawable
    // pixel (180, 960). WebDevice sends the same finger as plain points, so the two backends reach
    // one result from different units.
    void Finger(Uint32 type, int64_t id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / static_cast<float>(kPoints.width);  // SDL: 0..1 over the window
        e.tfinger.y = y / static_cast<float>(kPoints.height);
        m_input.Handle(e);
    }
    SdlInput m_input;
};

// Calls WebInput's entry points directly with CSS pixels, so no page or browser is needed.
class WebDevice final : public Device {
public:
    WebDevice() {
        m_input.SetSizes({static_cast<float>(kPoints.width), static_cast<float>(kPoints.height)}, kDrawable);
    }
    const char* Name() const override { return "browser"; }
    void MouseDown(float x, float y, int button) override {
        m_input.Mouse(WebInput::Action::Down, button, x, y);
    }
    // A move concerns no particular button; the 0 only fills the parameter.
    void MouseMove(float x, float y) override { m_input.Mouse(WebInput::Action::Move, 0, x, y); }
    void MouseUp(float x, float y, int button) override { m_input.Mouse(WebInput::Action::Up, button, x, y); }
    void FingerDown(int64_t id, float x, float y) override {
        m_input.Touch(WebInput::Action::Down, id, x, y);
    }
    void FingerMove(int64_t id, float x, float y) override {
        m_input.Touch(WebInput::Action::Move, id, x, y);
    }
    void FingerUp(int64_t id, float x, float y) override { m_input.Touch(WebInput::Action::Up, id, x, y); }
    // Chromium reports a notch as 100 pixels, positive towards the player.
    void Wheel(int notches) override { m_input.Wheel(-100.0 * notches, WebInput::WheelMode::Pixel, false); }
    void TrackpadPinch(float fraction) override {
        // The last argument sets a pinch apart from the notches of Wheel(). A fraction of 0.05
        // becomes a delta of -5, which must spread the fingers by 0.05 * 1280 = 64 pixels; read as
        // an ordinary pixel delta it would be a twentieth of a notch.
        m_input.Wheel(-100.0 * fraction, WebInput::WheelMode::Pixel, true);
    }
    void Escape(bool down) override { m_input.Key("Escape", down); }
    void Focus(bool focused) override { m_input.WindowFocused(focused); }

private:
    WebInput m_input;
};

// A touch as the engine should list it. Entries are compared index by index, so their order in a
// gesture matters as well as their content.
struct ExpectedTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 position;  // drawable pixels, y up
    bool fromMouse;
};

// One row of the table. Only the state after the last frame is compared, except for lifecycle,
// which gathers reports over all frames. A field left at its default is still checked: it says
// that no touch, pinch, key press or focus report may appear.
struct Gesture {
    const char* name;
    // One entry per frame: what the player does before that frame's input stage.
    std::vector<std::function<void(Device&)>> frames;
    // The input after the last frame.
    std::vector<ExpectedTouch> touches = {};
    // In drawable pixels, positive when the fingers move apart.
    float pinchDelta = 0;
    bool escapeDown = false;
    std::vector<std::string> lifecycle = {};  // focus reports, in order
};

// Window point (x, y) in drawable pixels with y up.
Vector2 At(float x, float y) {
    // Scaled first, then flipped: (90, 160) becomes (180, 1280 - 320) = (180, 960).
    return {x * 2, static_cast<float>(kDrawable.height) - y * 2};
}

// The steps take a Device& and capture nothing, so the same table, built once, can be replayed on
// every backend.
const std::vector<Gesture>& Gestures() {
    static const std::vector<Gesture> kGestures = {
        {.name = "main button press is touch 0 at the drawable pixel",
         .frames = {[](Device& d) { d.MouseDown(90, 160); }},
         .touches = {{0, TouchPhase::Began, At(90, 160), true}}},
        {.name = "drag moves the touch and release ends it",
         .frames = {[](Device& d) { d.MouseDown(90, 160); }, [](Device& d) { d.MouseMove(100, 200); },
                    [](Device& d) { d.MouseUp(100, 200); }},
         .touches = {{0, TouchPhase::Ended, At(100, 200), true}}},
        {.name = "other mouse buttons are not touches", .frames = {[](Device& d) {
                                                            // The secondary button, then the middle one. With no
                                                            // touches listed, the touch list has to be empty
                                                            // after the frame.
                                                            d.MouseDown(90, 160, 2);
                                                            d.MouseDown(50, 60, 1);
                                                        }}},
        {.name = "a finger is a touch of its own",
         .frames = {[](Device& d) { d.FingerDown(7, 90, 160); }},
         .touches = {{0, TouchPhase::Began, At(90, 160), false}}},
        {.name = "second finger takes the next id and the first one moves",
         .frames = {[](Device& d) { d.FingerDown(7, 90, 160); },
                    [](Device& d) {
                        // Finger 3 arrives second and becomes touch 1 although its platform id is
                        // the lower one: numbering goes by arrival. Its press also comes before
                        // the other finger's move in this frame, yet touch 0 is still expected
                        // first.
                        d.FingerDown(3, 270, 480);
                        d.FingerMove(7, 80, 150);
                    }},
         .touches = {{0, TouchPhase::Moved, At(80, 150), false},
                     {1, TouchPhase::Began, At(270, 480), false}}},
        {.name = "a quick tap is seen as a press before its release",
         .frames = {[](Device& d) {
                        // Press and release fall in one frame. The release is expected to be held
                        // over to the next, so an empty frame follows and the touch must be listed
                        // there as Ended.
                        d.FingerDown(5, 180, 320);
                        d.FingerUp(5, 180, 320);
                    },
                    [](Device&) {}},
         .touches = {{0, TouchPhase::Ended, At(180, 320), false}}},
        {.name = "two fingers spreading pinch outwards",
         .frames = {[](Device& d) {
                        d.FingerDown(1, 150, 320);
                        d.FingerDown(2, 210, 320);
                    },
                    [](Device& d) {
                        // Each finger moves 10 points outwards, 20 drawable pixels, in an event of
                        // its own; the frame has to report both moves together.
                        d.FingerMove(1, 140, 320);
                        d.FingerMove(2, 220, 320);
                    }},
         .touches = {{0, TouchPhase::Moved, At(140, 320), false},
                     {1, TouchPhase::Moved, At(220, 320), false}},
         .pinchDelta = 40},  // 60 to 80 points apart: 40 drawable pixels
        {.name = "a wheel notch away from the player zooms in",
         .frames = {[](Device& d) {
             // The cursor is placed first because the wheel's pinch is centred on it. The two
             // fingers begin already spread by the notch: each stands half of the start distance
             // plus one notch from drawable pixel (360, 640), to its left and right.
             d.MouseMove(180, 320);
             d.Wheel(1);
         }},
         .touches = {{Input::kPinchFingerA, TouchPhase::Began,
                      At(180, 320) - Vector2{(Input::kPinchStartDistance + Input::kWheelNotchPixels) / 2, 0},
                      false},
                     {Input::kPinchFingerB, TouchPhase::Began,
                      At(180, 320) + Vector2{(Input::kPinchStartDistance + Input::kWheelNotchPixels) / 2, 0},
                      false}},
         .pinchDelta = Input::kWheelNotchPixels},
        {.name = "a trackpad pinch spreads by its fraction of the longer side",
         .frames = {[](Device& d) {
             // Centred on the cursor as for the wheel. The longer side of the drawable is 1280, so
             // 0.05 of it adds 64 pixels to the start distance.
             d.MouseMove(180, 320);
             d.TrackpadPinch(0.05f);
         }},
         .touches = {{Input::kPinchFingerA, TouchPhase::Began,
                      At(180, 320) - Vector2{(Input::kPinchStartDistance + 0.05f * 1280) / 2, 0}, false},
                     {Input::kPinchFingerB, TouchPhase::Began,
                      At(180, 320) + Vector2{(Input::kPinchStartDistance + 0.05f * 1280) / 2, 0}, false}},
         .pinchDelta = 0.05f * 1280},
        {.name = "Escape goes down and comes up",
         .frames = {[](Device& d) { d.Escape(true); }},
         .escapeDown = true},
        {.name = "losing focus cancels the touch held and is reported",
         .frames = {[](Device& d) { d.FingerDown(4, 90, 160); }, [](Device& d) { d.Focus(false); }},
         .touches = {{0, TouchPhase::Canceled, At(90, 160), false}},
         .lifecycle = {"focus 0"}},
        {.name = "focus back is reported",
         .frames = {[](Device& d) {
             // Both changes come before a single tick and must not cancel out: each is reported,
             // in order.
             d.Focus(false);
             d.Focus(true);
         }},
         .lifecycle = {"focus 0", "focus 1"}},
    };
    return kGestures;
}

// Engine, Screen, Input and Application hold global state, so the fixture resets it around each
// test and records the lifecycle callbacks as strings.
class PlatformInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen::Reset();
        // Set after the reset, and in pixels rather than points, to agree with the drawable size
        // the backends are given.
        Screen::SetSize(kDrawable.width, kDrawable.height);
        Input::Reset();
        // std::to_string turns the bool into 0 or 1, giving the "focus 0" and "focus 1" that the
        // tables compare with.
        Application::SetLifecycle({[this](bool f) { lifecycle.push_back("focus " + std::to_string(f)); },
                                   [this] { lifecycle.push_back("closing"); }});
    }
    void TearDown() override {
        // The callbacks captured this fixture, which is destroyed after TearDown(); left in place,
        // a later report would write to a dead vector.
        Application::SetLifecycle({});
        Input::Reset();
        Screen::Reset();
    }
    // Focus and closing reports share one list so that their order relative to each other is
    // checked too.
    std::vector<std::string> lifecycle;
};

TEST_F(PlatformInputTest, EveryGestureReachesTheEngineAlikeFromBothBackends) {
    for (const Gesture& g : Gestures()) {
        // Fresh backends for every gesture, so that a button or finger left down by one entry
        // cannot reach the next.
        std::vector<std::unique_ptr<Device>> devices;
        devices.push_back(std::make_unique<SdlDevice>());
        devices.push_back(std::make_unique<WebDevice>());
        for (auto& device : devices) {
            SCOPED_TRACE(std::string(device->Name()) + ": " + g.name);
            // Both devices feed the same global Input, so the second must not start with the
            // touches the first one left.
            Input::Reset();
            lifecycle.clear();
            for (const auto& frame : g.frames) {
                frame(*device);
                // The tick runs the engine's input stage, which turns the events played since the
                // last one into this frame's touches.
                Engine::Get().Tick(1.0f / 60);
            }
            const auto& touches = Input::touches();
            // An assertion rather than an expectation, because the loop below indexes g.touches by
            // the engine's count. A mismatch ends the whole test, leaving the remaining gestures
            // unplayed.
            ASSERT_EQ(touches.size(), g.touches.size());
            for (size_t i = 0; i < touches.size(); ++i) {
                EXPECT_EQ(touches[i].fingerId, g.touches[i].fingerId) << i;
                EXPECT_EQ(touches[i].phase, g.touches[i].phase) << i;
                // The margin absorbs float rounding: SdlDevice divides by the window size, and a
                // value such as 80 / 360 has no exact float.
                EXPECT_NEAR(touches[i].position.x, g.touches[i].position.x, 0.01f) << i;
                EXPECT_NEAR(touches[i].position.y, g.touches[i].position.y, 0.01f) << i;
                EXPECT_EQ(touches[i].fromMouse, g.touches[i].fromMouse) << i;
            }
            EXPECT_NEAR(Input::pinchDelta(), g.pinchDelta, 0.01f);
            EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), g.escapeDown);
            EXPECT_EQ(lifecycle, g.lifecycle);
        }
    }
}

// SDL copies every touch as a mouse event too; only the finger counts.
TEST_F(PlatformInputTest, SdlMouseCopiesOfTouchesAreIgnored) {
    SdlInput input;
    input.SetSizes(kPoints, kDrawable);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    input.Handle(e);
    // The event is a union, so the motion fields overlay the button's; which and x are therefore
    // set through the new member.
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = 200;
    input.Handle(e);
    Engine::Get().Tick(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
    // The touch count alone would not reveal the copied motion, since a mouse moving with no
    // button held is no touch.
    EXPECT_FALSE(Input::mousePresent());
}

// The browser's delta modes: a notch is 100 pixels, 3 lines or a page.
TEST_F(PlatformInputTest, BrowserWheelModesAreNotches) {
    // Negative deltas point away from the player and zoom in. The last case checks that part of a
    // notch scales and that the sign turns: 50 pixels towards the player is minus half a notch.
    const struct {
        double deltaY;
        WebInput::WheelMode mode;
        float pinchDelta;
    } cases[] = {
        {-100, WebInput::WheelMode::Pixel, Input::kWheelNotchPixels},
        {-3, WebInput::WheelMode::Line, Input::kWheelNotchPixels},
        {-1, WebInput::WheelMode::Page, Input::kWheelNotchPixels},
        {50, WebInput::WheelMode::Pixel, -Input::kWheelNotchPixels / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deltaY);
        Input::Reset();
        // A new backend per case, used without SetSizes(): the expected deltas come from the notch
        // size, not from the page size.
        WebInput input;
        input.Wheel(c.deltaY, c.mode, false);
        Engine::Get().Tick(1.0f / 60);
        EXPECT_NEAR(Input::pinchDelta(), c.pinchDelta, 0.01f);
    }
}

// The page has the player's attention while it is visible and its window
// focused; each change of that is reported once, and pagehide closes.
TEST_F(PlatformInputTest, BrowserFocusIsVisibleAndFocusedAndPageHideCloses) {
    const struct {
        const char* name;
        std::function<void(WebInput&)> play;
        std::vector<std::string> reports;
    } cases[] = {
        {"hidden", [](WebInput& w) { w.PageVisible(false); }, {"focus 0"}},
        {"hidden then shown",
         [](WebInput& w) {
             w.PageVisible(false);
             w.PageVisible(true);
         },
         {"focus 0", "focus 1"}},
        {"blurred while hidden is one loss; shown while blurred gains nothing",
         [](WebInput& w) {
             // Hiding reports the loss. The blur changes nothing, as attention is already gone,
             // and showing the page leaves it still blurred. Only the last call makes both
             // conditions true and reports the gain.
             w.PageVisible(false);
             w.WindowFocused(false);
             w.PageVisible(true);
             w.WindowFocused(true);
         },
         {"focus 0", "focus 1"}},
        {"pagehide loses focus and closes", [](WebInput& w) { w.PageHidden(); }, {"focus 0", "closing"}},
        {"pagehide after hiding only closes",
         [](WebInput& w) {
             // Hiding has already reported the loss, so pagehide adds only the closing report.
             w.PageVisible(false);
             w.PageHidden();
         },
         {"focus 0", "closing"}},
        {"back from the back-forward cache regains focus",
         [](WebInput& w) {
             w.PageHidden();
             w.PageShown();
         },
         {"focus 0", "closing", "focus 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lifecycle.clear();
        // A new WebInput counts as visible and focused, which is why a first PageVisible(false) is
        // already a change to report.
        WebInput input;
        // No tick follows, so the reports have to arrive during these calls rather than at the
        // next frame.
        c.play(input);
        EXPECT_EQ(lifecycle, c.reports);
    }
}

}  // namespace
