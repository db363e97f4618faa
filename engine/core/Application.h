#pragma once
// Process-level settings the game asks for (keep the screen on, vsync, a
// frame-rate cap) and
// the system facts it reads (language). The platform backend applies them.
//
// The lifecycle goes the other way: each platform backend (the SDL window,
// the browser page) reports focus changes and closing here, and the app
// installs what the game does then (save at once), so nothing above the
// platform layer knows which backend runs.
#include <functional>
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

    // ---- lifecycle: installed by the app, reported by the platform backend
    struct Lifecycle {
        std::function<void(bool focus)> focusChanged;
        // The process may end soon (window closed, page hidden for good):
        // save everything now.
        std::function<void()> closing;
    };
    static void SetLifecycle(Lifecycle lifecycle) { Hooks() = std::move(lifecycle); }
    // The window or page gained or lost the player's attention.
    static void ReportFocus(bool focus) {
        if (Hooks().focusChanged) Hooks().focusChanged(focus);
    }
    static void ReportClosing() {
        if (Hooks().closing) Hooks().closing();
    }

    static void Reset() {
        s_screenNeverSleeps = false;
        s_vSyncCount = 0;
        s_targetFrameRate = -1;
        s_quitRequested = false;
        Hooks() = {};
    }

private:
    static Lifecycle& Hooks() {
        static Lifecycle hooks;
        return hooks;
    }
    static inline bool s_screenNeverSleeps = false;
    static inline int s_vSyncCount = 0;
    static inline int s_targetFrameRate = -1;
    static inline bool s_quitRequested = false;
};

}  // namespace engine
