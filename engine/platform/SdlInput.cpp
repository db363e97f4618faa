/*
 * Translates SDL events into calls on Input and Application. Handle chooses by event type and
 * keeps nothing between events; Pixels and Finger turn positions into drawable pixels using the
 * sizes last given to SetSizes, so those must be up to date before events are handled.
 */
#include "engine/platform/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

void SdlInput::Handle(const SDL_Event& e) const {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; their synthetic mouse copies are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, Pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedMouseMove(Pixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            Input::FeedWheel(static_cast<float>(e.wheel.y));
            break;
        case SDL_FINGERDOWN:
            Input::FeedTouchDown(e.tfinger.fingerId, Finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            Input::FeedTouchMove(e.tfinger.fingerId, Finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            Input::FeedTouchUp(e.tfinger.fingerId, Finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_MULTIGESTURE:
            // dDist is a fraction of the window, so it is scaled to pixels: 0.1 on a 720x1280
            // drawable gives 0.1 * 1280 = 128.
            Input::FeedPinch(e.mgesture.dDist *
                             static_cast<float>(std::max(m_drawable.width, m_drawable.height)));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) Input::FeedKey(KeyCode::Escape, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases of held buttons may go to another window from now on, so Input is told
                // as well as Application.
                Input::FeedFocusLost();
                Application::ReportFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Application::ReportFocus(true);
            }
            break;
        default:
            break;
    }
}

// SDL gives mouse positions in window points; the engine wants drawable pixels, y up.
Vector2 SdlInput::Pixels(int x, int y) const {
    // A 720-point window with a 1440-pixel drawable gives sx = 2, so x = 100 becomes 200. A window
    // size of zero falls back to 1 instead of dividing by zero.
    const float sx = m_window.width > 0 ? float(m_drawable.width) / float(m_window.width) : 1.0f;
    const float sy = m_window.height > 0 ? float(m_drawable.height) / float(m_window.height) : 1.0f;
    return Screen::FromWindowPoint(float(x) * sx, float(y) * sy);
}

// Finger positions are normalised to the window (0..1).
Vector2 SdlInput::Finger(float x, float y) const {
    // The window's size in points plays no part here: 0.5 across a 1440-pixel drawable is pixel
    // 720.
    return Screen::FromWindowPoint(x * float(m_drawable.width), y * float(m_drawable.height));
}

}  // namespace engine
