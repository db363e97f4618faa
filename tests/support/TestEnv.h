#pragma once
// Fixtures shared by the game tests.
//
//   FreshProcess ... every test starts like a new process: a fresh engine
//                    context (scene, routines, tweens, events, input, time,
//                    screen, caches), an in-memory store, a fake clock, no
//                    singletons, a clear log.
//   GameHarness .... the whole game booted headless on the real content.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Clock.h"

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
    void Boot(const std::filesystem::path& dataDir = {});
    // Runs frames of `step` seconds (game and wall clock together) for `seconds`.
    void Run(double seconds, float step = 1.0f / 30.0f);
    // Focus loss and quit, then a fresh process on the same data folder.
    void Restart();
    std::filesystem::path TempDir();

    std::filesystem::path m_dataDir;
};
