#pragma once
// Fixtures shared by the game tests.
//
//   FreshProcess ... every test starts like a new process: a fresh engine
//                    context (scene, routines, tweens, events, input, time,
//                    screen, caches), an in-memory store, a fake clock, no
//                    singletons, a clear log.
//   GameHarness .... the whole game booted headless on the real content.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/core/HeadlessGame.h"

class FreshProcess : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::FakeClock& clock() { return *m_clock; }

private:
    engine::FakeClock* m_clock = nullptr;
};

// Boots the game on the real content with a fake clock and runs it by frames.
// With a data folder the store is a real file store there; otherwise in memory.
class GameHarness : public FreshProcess {
protected:
    void TearDown() override;
    // Boots and waits for Main; with `startFrames` 0 it returns before the first frame.
    void Boot(const std::filesystem::path& dataDir = {}, int startFrames = 200);
    // Boots with the port's scene (camera, light, sea) in place and runs to Main.
    void BootPort();
    // Containers aboard every vehicle: held, or in the air between a truck and a floor.
    static int64_t ContainersOnVehicles();
    // Runs frames of `step` seconds (game and wall clock together) for `seconds`.
    void Run(double seconds, float step = HeadlessGame::kStep);
    // Focus loss and quit, then a fresh process on the same store, booted again
    // `awaySeconds` later by the wall clock (negative: the clock was set back).
    void Restart(int64_t awaySeconds = 0);
    std::filesystem::path TempDir();
    HeadlessGame& game() { return *m_game; }

    std::filesystem::path m_dataDir;

private:
    std::unique_ptr<HeadlessGame> m_game;
};

// Content checks: the problems found, one per line under the name they concern.
std::string ProblemLines(const std::vector<std::string>& problems);
// Every template under `folder` of the content, as its name ("Prefab/Floor/Floor_Crane"), sorted.
std::vector<std::string> TemplatesUnder(const std::string& folder);
