#include "support/TestEnv.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameApp.h"
#include "game/data/SystemLanguage.h"

void FreshProcess::SetUp() {
    GameApp::Shutdown();
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Log::Clear();
    engine::Prefs::Set(std::make_unique<engine::MemoryPreferenceStore>());
    // The same language whatever the machine's locale.
    SetSystemLanguageOverride(Language::English);
    auto clock = std::make_unique<engine::FakeClock>(1767268800);  // 2026-01-01 12:00 UTC
    m_clock = clock.get();
    engine::Clock::Set(std::move(clock));
}

void FreshProcess::TearDown() {
    GameApp::Shutdown();
    engine::Clock::Set(nullptr);
}

void GameHarness::Boot(const std::filesystem::path& dataDir) {
    m_dataDir = dataDir;
    BootOptions options;
    options.dataDir = dataDir;
    options.seed = 7;
    GameApp::Boot(options);
    for (int i = 0; i < 200 && !GameApp::Started(); ++i) {
        GameApp::Frame(1.0f / 30.0f);
        clock().AdvanceSeconds(1.0 / 30.0);
    }
    ASSERT_TRUE(GameApp::Started()) << "start-up did not reach Main";
}

void GameHarness::Run(double seconds, float step) {
    const long frames = static_cast<long>(seconds / step + 0.5);
    for (long i = 0; i < frames; ++i) {
        GameApp::Frame(step);
        clock().AdvanceSeconds(step);
    }
}

void GameHarness::Restart(int64_t awaySeconds) {
    GameApp::FocusChanged(false);
    GameApp::Quit();
    const int64_t now = clock().UtcSeconds();
    const std::filesystem::path dir = m_dataDir;
    if (dir.empty()) {
        // An in-memory store survives the restart by being handed over.
        auto store = engine::Prefs::Release();
        GameApp::Shutdown();
        engine::Prefs::Set(std::move(store));
    } else {
        // The exit of the game: the last flush, then the end of the store.
        GameApp::CloseStore();
        GameApp::Shutdown();
    }
    SetSystemLanguageOverride(Language::English);
    clock().SetUtcSeconds(now + awaySeconds);
    Boot(dir);
}

std::filesystem::path GameHarness::TempDir() {
    return engine::DataDir::MakeTemporary("quayside-test-");
}
