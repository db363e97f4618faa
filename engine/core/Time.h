#pragma once
// Frame time of the running game. The engine's frame loop writes it once per
// frame (Time::Advance); everything else only reads it.

namespace engine {

class Time {
public:
    static float deltaTime() { return s_deltaTime; }                  // scaled frame time, seconds
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }  // real frame time, seconds
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static double time() { return s_time; }                  // scaled seconds since start
    static double unscaledTime() { return s_unscaledTime; }  // real seconds since start
    static long long frameCount() { return s_frameCount; }

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    static void Advance(float unscaledSeconds);
    // Back to the state of a fresh process (tests).
    static void Reset();

private:
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_timeScale = 1;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline long long s_frameCount = 0;
};

}  // namespace engine
