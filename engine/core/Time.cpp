/*
 * Moves the current context's scaled and real clocks forward by one frame.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    TimeState& s = S();
    s.unscaledDeltaTime = unscaledSeconds;
    // Scale 0 stops scaled time; real time still runs.
    s.deltaTime = unscaledSeconds * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    ++s.frameCount;
}

}  // namespace engine
