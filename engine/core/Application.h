#pragma once
// Process-level settings the game asks for (keep the screen on, vsync, a
// frame-rate cap) and
// the system facts it reads (language). The platform backend applies them.
#include <string>

namespace engine {

class Application {
public:
    static void SetScreenNeverSleeps(bool never) { s_screenNeverSleeps = never; }
    static bool ScreenNeverSleeps() { return s_screenNeverSleeps; }
    static void SetVSyncCount(int count) { s_vSyncCount = count; }
    static int VSyncCount() { return s_vSyncCount; }
    // Frames a second the game loop keeps to at most (it waits out the rest
    // of a frame that came sooner); -1, the default, for no cap.
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps > 0 ? fps : -1; }
    static int TargetFrameRate() { return s_targetFrameRate; }
    // Quit was asked for (window closed, Esc on the last window...).
    static void RequestQuit() { s_quitRequested = true; }
    static bool QuitRequested() { return s_quitRequested; }
    static void Reset() {
        s_screenNeverSleeps = false;
        s_vSyncCount = 0;
        s_targetFrameRate = -1;
        s_quitRequested = false;
    }

private:
    static inline bool s_screenNeverSleeps = false;
    static inline int s_vSyncCount = 0;
    static inline int s_targetFrameRate = -1;
    static inline bool s_quitRequested = false;
};

}  // namespace engine
