#pragma once
// Screen: the size of the drawable area in pixels, as the platform layer
// reports it (the window's drawable size with high-DPI, or the offscreen
// target). Headless runs keep the portrait reference size 720 x 1280.
//
// Screen points everywhere in the engine are pixels with the origin at the
// bottom-left corner and y up, like canvas space. The platform layer flips
// SDL's top-left window coordinates with FromWindowPoint.
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    // Refreshes a second of the display the window is on; 0 when unknown (headless).
    static int refreshRate() { return s_refreshRate; }
    static Vector2 size() { return {static_cast<float>(s_width), static_cast<float>(s_height)}; }

    // Sizes below one pixel are raised to one so no division ever sees zero.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { s_dpi = dpi > 0 ? dpi : 96.0f; }
    static void SetRefreshRate(int hz) { s_refreshRate = hz > 0 ? hz : 0; }

    // A point in window pixels with the origin at the top-left (SDL) as a
    // screen point (origin bottom-left, y up).
    static Vector2 FromWindowPoint(float x, float y) { return {x, static_cast<float>(s_height) - y}; }

    // Back to 720 x 1280 at 96 dpi, refresh unknown (tests).
    static void Reset();

private:
    static inline int s_width = 720;
    static inline int s_height = 1280;
    static inline float s_dpi = 96.0f;
    static inline int s_refreshRate = 0;
};

}  // namespace engine
