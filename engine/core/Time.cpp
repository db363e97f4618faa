#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    s_unscaledDeltaTime = unscaledSeconds;
    s_deltaTime = unscaledSeconds * s_timeScale;
    s_time += s_deltaTime;
    s_unscaledTime += s_unscaledDeltaTime;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_timeScale = 1;
    s_time = s_unscaledTime = 0;
    s_frameCount = 0;
}

}  // namespace engine
