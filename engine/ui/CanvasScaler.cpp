/*
 * Turns the screen size, the reference size and a match weight clamped to 0..1 into the number of
 * pixels per canvas unit.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/input/Screen.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float m = Mathf::Clamp01(match);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // 1440 x 1280 against 720 x 1280 gives logs 1 and 0; match 0.5 then yields 2^0.5, about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, m));
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor(Screen::size());
}

}  // namespace engine
