#pragma once
// The browser page's events as engine input and lifecycle, the browser's
// counterpart of SdlInput:
//   mouse (main button)   -> one touch (Input::FeedMouseButton / FeedMouseMove)
//   touches               -> touches, by the browser's touch identifier
//   wheel                 -> wheel notches (a synthetic pinch in Input); with
//                            Ctrl (how browsers report a trackpad pinch) a
//                            pinch, deltaY as hundredths of the drawable's
//                            longer side
//   Escape                -> KeyCode::Escape
//   page hidden, window blurred -> Input::FeedFocusLost and
//                            Application::ReportFocus(false); shown and
//                            focused again -> ReportFocus(true)
//   page hidden for good (pagehide) -> Application::ReportClosing
// Positions come in CSS pixels relative to the canvas (top-left origin) and
// go to the engine in drawable pixels with y up, so a phone's device pixel
// ratio is honoured.
//
// Plain C++ with no browser in it: WebCanvasContext hands it Emscripten's
// HTML5 events, and the desktop tests play the same gestures through it and
// through SdlInput.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/GpuContext.h"

namespace engine {

class WebInput {
public:
    enum class Action { Down, Move, Up, Cancel };
    // DOM WheelEvent.deltaMode
    enum class WheelMode { Pixel = 0, Line = 1, Page = 2 };

    // The canvas's size in CSS pixels and its drawable in device pixels.
    void SetSizes(Vector2 css, IntSize drawable) {
        m_css = css;
        m_drawable = drawable;
    }

    // Mouse button `button` (0 is the main one) or movement (button ignored).
    void Mouse(Action action, int button, float cssX, float cssY) const;
    // One changed touch point; `id` is the browser's Touch.identifier.
    void Touch(Action action, int64_t id, float cssX, float cssY) const;
    void Wheel(double deltaY, WheelMode mode, bool ctrlKey) const;
    // KeyboardEvent.key of a key going down or up.
    void Key(std::string_view key, bool down) const;

    // document.visibilityState, window focus and blur.
    void PageVisible(bool visible);
    void WindowFocused(bool focused);
    // pagehide: the page is going away (closed, navigated, or into the
    // back-forward cache, from which pageshow may bring it back).
    void PageHidden();
    void PageShown();

    bool Focused() const { return m_visible && m_focused && !m_gone; }

private:
    Vector2 Pixels(float cssX, float cssY) const;
    void Refocus(bool wasFocused);

    Vector2 m_css{720, 1280};
    IntSize m_drawable{720, 1280};
    bool m_visible = true;
    bool m_focused = true;
    bool m_gone = false;
};

}  // namespace engine
