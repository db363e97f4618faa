#pragma once
// The SDL window's events as engine input and lifecycle:
//   mouse (left button)   -> one touch (Input::FeedMouseButton / FeedMouseMove)
//   fingers               -> touches, normalised positions over the drawable
//   wheel                 -> wheel notches (a synthetic pinch in Input)
//   trackpad pinch        -> Input::FeedPinch, SDL's normalised distance times
//                            the drawable's longer side
//   Esc                   -> KeyCode::Escape
//   window focus          -> Input::FeedFocusLost and Application::ReportFocus
// Positions come in window points (top-left origin) and go to the engine in
// drawable pixels with y up (Screen::FromWindowPoint), so high-DPI screens
// hit where the player points. The browser backend does the same from its
// own events (WebInput); tests play one table of gestures through both.
#include "engine/core/Math.h"
#include "engine/platform/GpuContext.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // The window's size in points and its drawable in pixels, as of now
    // (SdlWindowContext sets them before each batch of events).
    void SetSizes(IntSize window, IntSize drawable) {
        m_window = window;
        m_drawable = drawable;
    }
    // One event; those that are not input are ignored.
    void Handle(const SDL_Event& e) const;

private:
    Vector2 Pixels(int x, int y) const;
    Vector2 Finger(float x, float y) const;

    IntSize m_window{720, 1280};
    IntSize m_drawable{720, 1280};
};

}  // namespace engine
