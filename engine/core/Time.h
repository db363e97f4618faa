#pragma once
// Frame time of the running game. The engine's frame loop writes it once per
// frame (Time::Advance); everything else only reads it. The values belong to
// the current engine context (EngineContext::time).
#include "engine/core/EngineContext.h"

namespace engine {

class Time {
public:
    static float deltaTime() { return S().deltaTime; }                  // scaled frame time, seconds
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }  // real frame time, seconds
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    static double time() { return S().time; }                  // scaled seconds since start
    static double unscaledTime() { return S().unscaledTime; }  // real seconds since start
    static long long frameCount() { return S().frameCount; }

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    static void Advance(float unscaledSeconds);
    // Back to the state of a fresh context.
    static void Reset() { S() = TimeState{}; }

private:
    static TimeState& S() { return EngineContext::Current().time(); }
};

}  // namespace engine
