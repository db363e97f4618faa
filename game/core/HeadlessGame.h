#pragma once
// The game without a window, booted one way for the simulator, the
// screenshot, the tests and the benchmarks.
//
//   HeadlessDevice ......... what a headless process runs on: wall clock, language
//   HeadlessGame::NewProcess  a fresh process: no singletons, an empty scene,
//                            an in-memory store, a fake clock
//   HeadlessGame::RestartProcess  the process ends and a new one starts on the
//                            same device (store, clock, language kept)
//   HeadlessGame::Boot ..... the start-up object, then frames until Main
//   Frame, Run ............. game time and wall time move together
//   Restart ................ focus loss and quit, a new process, boot again
//   InitManagersThrough .... a prefix of the start-up's manager table, with no
//                            start-up object, windows or frames (the economy
//                            of the model tests, the balance report, benchmarks)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Clock.h"

class Launch;

struct HeadlessDevice {
    // Where the fake wall clock starts, UTC seconds, in a zone at UTC. None:
    // the system's time and zone.
    std::optional<int64_t> utcSeconds;
    // The device language a fresh install starts in. None: the locale's.
    std::optional<int> systemLanguage;
};

class HeadlessGame {
public:
    static constexpr float kStep = 1.0f / 30.0f;

    struct Options {
        // Folder of the file store and the analytics sink. Empty: the store
        // already installed (the in-memory one of NewProcess).
        std::filesystem::path dataDir;
        std::optional<uint64_t> seed;
        // Content folder for this game. Empty: the one in use.
        std::filesystem::path contentDir;
        // Frame length while waiting for Main.
        float step = kStep;
        // Most frames Boot and Restart run while waiting for Main; 0 returns
        // at once with the start-up object created and no frame run.
        int startFrames = 1000;
    };

    // Starts this process over (see the index) and installs the fake clock,
    // which it returns. An installed fake clock is kept and moved, so
    // references to it stay good.
    static engine::FakeClock& NewProcess(const HeadlessDevice& device = {});
    // Ends the game's process state and starts a new one on the same device:
    // the store, the clock and the device language are handed over, everything
    // else (singletons, scene, routines, records) is freed.
    static void RestartProcess();
    // The wall clock when it is a fake one, else null.
    static engine::FakeClock* InstalledFakeClock();

    // Creates the start-up object on the installed store and fake clock (a
    // fake one at the system's time when the wall clock is real), then runs
    // frames until start-up reaches Main or options.startFrames have run.
    // Check Started(): the handle is returned either way.
    static std::unique_ptr<HeadlessGame> Boot(const Options& options);
    // Frees the game (Shutdown) and puts back a content folder it replaced.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // True once start-up has reached Main.
    bool Started() const;
    // Frames of options.step until Main, stopping after `maxFrames`; true when started.
    bool RunUntilStarted(int maxFrames);
    // One frame of `step` seconds; the wall clock moves the same step after it.
    void Frame(float step = kStep);
    // round(seconds / step) frames.
    void Run(double seconds, float step = kStep);
    // The player closes the game: focus loss, then quit.
    void Leave();
    // Leave, a new process on the same device `awaySeconds` later, and boot
    // again with the same options. True when the new start-up reached Main.
    bool Restart(double awaySeconds = 0);
    // Frees the scene and every singleton (GameApp::Shutdown).
    void Shutdown();

    engine::FakeClock& Clock() const { return *m_clock; }
    Launch* GetLaunch() const;
    // Frames run by this handle since Boot (and since the last Restart).
    int64_t Frames() const { return m_frames; }

    // Runs the start-up's manager table (Launch::InitSteps) up to and
    // including the step named `last`, on tables already loaded. False (and
    // nothing run) when no step has that name.
    static bool InitManagersThrough(std::string_view last);
    // The managers of the idle economy: the table through FactoryMgr.
    static bool InitEconomy();

    // Only Boot makes a handle (the key keeps others out).
    struct Key {
        explicit Key() = default;
    };
    HeadlessGame(Key, const Options& options);

private:
    static engine::FakeClock& InstallClock(const HeadlessDevice& device);
    void Create();

    Options m_options;
    engine::FakeClock* m_clock = nullptr;
    int64_t m_frames = 0;
    bool m_shutDown = false;
    uint64_t m_bootNumber = 0;  // GameApp::BootCount() when this handle booted
    std::filesystem::path m_previousContent;
};
