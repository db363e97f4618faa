/*
 * Starts and tears down the headless game for tests, and gathers template names and problem text
 * for content checks. SetUp fixes the clock and language, then Boot fills m_game, which Run and
 * Restart dereference, so a test must boot first. Teardown runs in reverse: game, GameApp, clock.
 */
#include "support/TestEnv.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/core/GameApp.h"
#include "game/data/SystemLanguage.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/CarView.h"

void FreshProcess::SetUp() {
    // The same language whatever the machine's locale.
    m_clock = &HeadlessGame::NewProcess({1767268800 /* 2026-01-01 12:00 UTC */, Language::English});
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Log::Clear();
}

void FreshProcess::TearDown() {
    GameApp::Shutdown();
    engine::Clock::Set(nullptr);
}

// Left to the fixture's destructor, the game would be destroyed only after the clock had been
// detached.
void GameHarness::TearDown() {
    m_game.reset();
    FreshProcess::TearDown();
}

// A failed ASSERT returns from this helper only, so the calling test carries on unless it checks
// HasFatalFailure.
void GameHarness::Boot(const std::filesystem::path& dataDir, int startFrames) {
    m_dataDir = dataDir;
    HeadlessGame::Options options;
    options.dataDir = dataDir;
    options.seed = 7;
    options.startFrames = startFrames;
    m_game = HeadlessGame::Boot(options);
    if (startFrames > 0) {
        ASSERT_TRUE(m_game->Started()) << "start-up did not reach Main";
    }
}

// Booting with zero frames lets the scene be instantiated before the first frame runs.
void GameHarness::BootPort() {
    Boot({}, 0);
    const engine::Template* scene = engine::Template::Load("Prefab/Scene/PortBackdrop");
    ASSERT_NE(scene, nullptr);
    scene->Instantiate(nullptr);
    ASSERT_TRUE(m_game->RunUntilStarted(200));
}

int64_t GameHarness::ContainersOnVehicles() {
    int64_t n = 0;
    for (CarType type : {CarType::Forklift, CarType::Truck})
        for (const auto& car : CarMgr::Instance().GetCarList(type))
            if (const CarView* view = car->View) n += view->CarriedCount() + view->InFlightCount();
    return n;
}

void GameHarness::Run(double seconds, float step) {
    m_game->Run(seconds, step);
}

void GameHarness::Restart(int64_t awaySeconds) {
    ASSERT_TRUE(m_game->Restart(static_cast<double>(awaySeconds)))
        << "start-up did not reach Main after the restart";
}

std::filesystem::path GameHarness::TempDir() {
    return engine::DataDir::MakeTemporary("quayside-test-");
}

// Every entry begins with a line break, so the text can directly follow a message; an empty list
// gives an empty string.
std::string ProblemLines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
}

// Names are relative to the content root, not to the folder: Prefab/Floor/A.json becomes
// Prefab/Floor/A. A missing folder throws.
std::vector<std::string> TemplatesUnder(const std::string& folder) {
    std::vector<std::string> names;
    const std::filesystem::path root = engine::Resources::Root();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(entry.path(), root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
