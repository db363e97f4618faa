#pragma once
// Boots the whole game in this process: install the store, create the
// start-up object, then run frames. The window calls it directly; every
// headless run (simulator, screenshot, tests, benchmarks) goes through
// HeadlessGame, which calls it.
#include <cstdint>
#include <filesystem>
#include <optional>

class Launch;

struct BootOptions {
    // Folder of the preference store and the analytics sink. Empty: keep the installed store (tests).
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
};

class GameApp {
public:
    // The start-up scene around the port ("Prefab/" + this): the scene camera.
    static constexpr const char* kSceneTemplate = "Scene/PortBackdrop";

    // Creates the start-up object; the start-up routine runs from the first frame.
    static Launch* Boot(const BootOptions& options);
    // Counts the boots of this process; a handle to one game compares it to
    // tell whether a later boot has replaced the game it started.
    static uint64_t BootCount();
    // One frame of `unscaledSeconds` real time through the engine's fixed frame order.
    static void Frame(float unscaledSeconds);
    static void FocusChanged(bool focus);
    static void Quit();
    // Focus loss, then quit: what every exit does before the store closes.
    static void Close();
    // Has the platform's focus reports and closing (engine::Application's
    // lifecycle) reach FocusChanged and Close.
    static void FollowPlatformLifecycle();
    // True once start-up has reached Main.
    static bool Started();
    // The last save of every exit, after focus loss and quit: flushes what is
    // left (unless the store was wiped) and destroys the installed store while
    // the log still works. Nothing is written after it: no store may flush
    // from a static destructor, when the log it reports to is already gone.
    static void CloseStore();
    // Frees the scene and every singleton so the next Boot starts like a new process (tests).
    static void Shutdown();
};
