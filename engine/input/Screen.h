#pragma once
// Screen: the size of the drawable area in pixels, as the platform layer
// reports it (the window's drawable size with high-DPI, or the offscreen
// target). Headless runs keep the portrait reference size 720 x 1280.
//
// Screen points everywhere in the engine are pixels with the origin at the
// bottom-left corner and y up, like canvas space. The platform layer flips
// SDL's top-left window coordinates with FromWindowPoint. The size belongs to
// the current engine context (EngineContext::screen).
#include "engine/core/EngineContext.h"
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return S().width; }
    static int height() { return S().height; }
    static float dpi() { return S().dpi; }
    // Refreshes a second of the display the window is on; 0 when unknown (headless).
    static int refreshRate() { return S().refreshRate; }
    static Vector2 size() { return {static_cast<float>(S().width), static_cast<float>(S().height)}; }

    // Sizes below one pixel are raised to one so no division ever sees zero.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96.0f; }
    static void SetRefreshRate(int hz) { S().refreshRate = hz > 0 ? hz : 0; }

    // A point in window pixels with the origin at the top-left (SDL) as a
    // screen point (origin bottom-left, y up).
    static Vector2 FromWindowPoint(float x, float y) { return {x, static_cast<float>(S().height) - y}; }

    // Back to 720 x 1280 at 96 dpi, refresh unknown (as a fresh context starts).
    static void Reset() { S() = ScreenState{}; }

private:
    static ScreenState& S() { return EngineContext::Current().screen(); }
};

}  // namespace engine
