/*
 * Turns the page's pointer, wheel and key events into Input::Feed calls, and its visibility and
 * focus events into lifecycle reports. Positions pass through Pixels, which relies on the sizes
 * last given to SetSizes, so those must follow the canvas. The lifecycle methods share three flags
 * that Focused() combines: they note the old answer, change one flag and let Refocus report only a
 * real change.
 */
#include "engine/platform/WebInput.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
// What one notch of a mouse wheel reports in each delta mode (Chromium and
// Firefox give 100 pixels, or 3 lines, per notch).
constexpr double kPixelsPerNotch = 100.0;
constexpr double kLinesPerNotch = 3.0;
}  // namespace

Vector2 WebInput::Pixels(float cssX, float cssY) const {
    // Each axis has its own scale: 1080 drawable pixels over 360 CSS pixels give 3, so cssX 100
    // becomes 300. An axis with no CSS size keeps scale 1 instead of dividing by zero.
    const float sx = m_css.x > 0 ? float(m_drawable.width) / m_css.x : 1.0f;
    const float sy = m_css.y > 0 ? float(m_drawable.height) / m_css.y : 1.0f;
    return Screen::FromWindowPoint(cssX * sx, cssY * sy);
}

void WebInput::Mouse(Action action, int button, float cssX, float cssY) const {
    switch (action) {
        case Action::Down:
        case Action::Up:
            if (button != 0) return;
            Input::FeedMouseButton(action == Action::Down, Pixels(cssX, cssY));
            return;
        case Action::Move:
            Input::FeedMouseMove(Pixels(cssX, cssY));
            return;
        case Action::Cancel:
            return;
    }
}

void WebInput::Touch(Action action, int64_t id, float cssX, float cssY) const {
    switch (action) {
        case Action::Down:
            Input::FeedTouchDown(id, Pixels(cssX, cssY));
            return;
        case Action::Move:
            Input::FeedTouchMove(id, Pixels(cssX, cssY));
            return;
        case Action::Up:
            Input::FeedTouchUp(id, Pixels(cssX, cssY));
            return;
        case Action::Cancel:
            Input::FeedTouchCancel(id);
            return;
    }
}

void WebInput::Wheel(double deltaY, WheelMode mode, bool ctrlKey) const {
    if (ctrlKey) {
        // A pinch on a trackpad: negative deltaY spreads the fingers.
        const float side = static_cast<float>(std::max(m_drawable.width, m_drawable.height));
        // On a 720x1280 drawable, a deltaY of -10 feeds 0.1 * 1280 = 128.
        Input::FeedPinch(static_cast<float>(-deltaY / 100.0) * side);
        return;
    }
    double notches = -deltaY;  // the DOM's positive deltaY scrolls down, towards the player
    // 200 in Pixel mode becomes -2 notches and 3 in Line mode -1; Page mode stays undivided, one
    // notch a page.
    if (mode == WheelMode::Pixel) notches /= kPixelsPerNotch;
    if (mode == WheelMode::Line) notches /= kLinesPerNotch;
    if (notches != 0) Input::FeedWheel(static_cast<float>(notches));
}

void WebInput::Key(std::string_view key, bool down) const {
    if (key == "Escape" || key == "Esc") Input::FeedKey(KeyCode::Escape, down);
}

void WebInput::Refocus(bool wasFocused) {
    const bool now = Focused();
    // A blur followed by hiding the page changes the answer once, so the loss is reported once.
    if (now == wasFocused) return;
    if (!now) Input::FeedFocusLost();
    Application::ReportFocus(now);
}

void WebInput::PageVisible(bool visible) {
    const bool was = Focused();
    m_visible = visible;
    Refocus(was);
}

void WebInput::WindowFocused(bool focused) {
    const bool was = Focused();
    m_focused = focused;
    Refocus(was);
}

void WebInput::PageHidden() {
    const bool was = Focused();
    // A separate flag leaves m_visible and m_focused untouched, so PageShown restores focus only
    // if both still hold.
    m_gone = true;
    Refocus(was);
    Application::ReportClosing();
}

void WebInput::PageShown() {
    if (!m_gone) return;
    const bool was = Focused();
    m_gone = false;
    Refocus(was);
}

}  // namespace engine
