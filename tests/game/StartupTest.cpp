#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Launch.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/save/LocalSave.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

namespace {

class StartupTest : public GameHarness {
protected:
    int saves = 0, focusOns = 0;
    Subscriptions subs;
    void CountMessages() {
        subs.Add(Send::RegisterMsg<SendType::SaveGame>([this] { ++saves; }));
        subs.Add(Send::RegisterMsg<SendType::FocusOn>([this] { ++focusOns; }));
    }
};

// The binding order of every manager the start-up initialises, the ones later
// subsystems bring included. The start-up's table may lack some of them, never
// reorder them.
const std::vector<std::string> kBindingOrder = {
    "LanguageMgr", "SettingsMgr", "ObjectPool", "TimeMgr",     "ResetWorldMgr", "BattleMgr",
    "GradeMgr",    "CurrencyMgr", "MissionMgr", "CEOMgr",      "UpgradeMgr",    "AchievementMgr",
    "BoostMgr",    "SpinMgr",     "OfflineMgr", "CarMgr",      "FactoryMgr",    "FarmMgr",
    "RateMgr",     "TipMgr",      "NoAdsMgr",   "MyAdManager", "ShopMgr"};

TEST_F(StartupTest, ReachesMainWithTheManagersInTheirOrder) {
    Boot({}, 0);
    // Table loading takes at least a frame per table: only the time service runs meanwhile.
    game().Frame();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_NE(BattleMgr::Instance().state, BattleState::Game);
    ASSERT_TRUE(game().RunUntilStarted(60));

    // Every step of the table ran once, in the table's order...
    std::vector<std::string> table;
    for (const Launch::InitStep& step : Launch::InitSteps()) table.push_back(step.name);
    EXPECT_EQ(game().GetLaunch()->InitOrder(), table);
    // ...and the table keeps the binding order.
    auto next = kBindingOrder.begin();
    for (const std::string& name : table) {
        next = std::find(next, kBindingOrder.end(), name);
        ASSERT_NE(next, kBindingOrder.end()) << name << " is out of the binding order";
    }
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopDataWindow"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "RefDataMgr Init End!!!"));
    // A fresh install records today, so the daily cycle runs.
    EXPECT_EQ(TimeMgr::Instance().DayInterval, 0);
    EXPECT_TRUE(LocalSave::HasKey("LAST_DATE_TIME"));
}

// Asking about the game before it is booted (the window's first events, a
// query from the shell) answers "not there" and builds nothing: no start-up
// object that would then boot the game on the next frame, no managers, no save.
TEST_F(StartupTest, ReadsBeforeBootCreateNothing) {
    EXPECT_FALSE(GameApp::Started());
    GameApp::FocusChanged(false);
    GameApp::FocusChanged(true);
    GameApp::Quit();
    EXPECT_EQ(Launch::TryInstance(), nullptr);
    EXPECT_FALSE(Launch::HasInstance());
    EXPECT_EQ(OfflineMgr::TryInstance(), nullptr);
    EXPECT_FALSE(CurrencyMgr::HasInstance());
    // A few frames later still nothing has started and the scene is empty.
    for (int i = 0; i < 5; ++i) GameApp::Frame(1.0f / 30);
    EXPECT_FALSE(GameApp::Started());
    EXPECT_EQ(engine::Scene::Current().FindRecursive("Launch"), nullptr);
    EXPECT_EQ(GameStateMgr::TryInstance(), nullptr);
    EXPECT_TRUE(engine::Prefs::Get().Keys().empty());
}

// A scene-object manager already in the scene is found, not duplicated; one
// whose object was destroyed is gone for TryInstance too.
TEST_F(StartupTest, TryInstanceFindsWhatIsInTheSceneAndForgetsWhatWasDestroyed) {
    engine::GameObject* go = engine::Scene::Current().CreateGameObject("Runner");
    auto* placed = go->AddComponent<CoDelegator>();
    EXPECT_EQ(CoDelegator::TryInstance(), placed);
    EXPECT_EQ(CoDelegator::Instance(), placed);
    EXPECT_EQ(engine::Scene::Current().FindRecursive("CoDelegator"), nullptr);
    engine::GameObject::Destroy(go);
    EXPECT_EQ(CoDelegator::TryInstance(), nullptr);
    GameApp::Frame(1.0f / 30);
    EXPECT_EQ(CoDelegator::TryInstance(), nullptr);
    EXPECT_FALSE(CoDelegator::HasInstance());
}

TEST_F(StartupTest, FocusChangesSaveAndAnnounceOncePerChange) {
    Boot();
    CountMessages();
    GameApp::FocusChanged(false);
    GameApp::FocusChanged(false);
    EXPECT_EQ(saves, 2);
    GameApp::FocusChanged(true);
    EXPECT_EQ(focusOns, 1);
    EXPECT_EQ(saves, 2);
    GameApp::Quit();
    EXPECT_EQ(saves, 3);
}

TEST_F(StartupTest, WipedStoreIsNotWrittenAgain) {
    Boot();
    CountMessages();
    game().GetLaunch()->IsDeleteKey = true;
    GameApp::FocusChanged(false);
    GameApp::Quit();
    EXPECT_EQ(saves, 0);
}

TEST_F(StartupTest, SwitchingToTheSameStateIsReportedAndStillReopens) {
    Boot();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Undefined:9"));
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState), 9);
}

// Every state's window exists: switching opens it and reports nothing.
TEST_F(StartupTest, EveryGameStateOpensItsWindow) {
    Boot();
    const std::pair<GameState, const char*> states[] = {{GameState::Battle, "BattleWindow"},
                                                        {GameState::GameOver, "GameOverWindow"},
                                                        {GameState::Loading, "LoadingWindow"},
                                                        {GameState::Main, "TopDataWindow"}};
    for (const auto& [state, window] : states) {
        SCOPED_TRACE(GameStateName(state));
        engine::Log::Clear();
        GameStateMgr::Instance().SwitchState(state);
        EXPECT_EQ(WindowMgr::Instance().OpenWindows().back(), window);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(StartupTest, RestartOnAFileStoreReadsBackEveryValue) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    Boot(dir);
    CurrencyMgr::Instance().AddCoin(1234);
    CurrencyMgr::Instance().AddDiamond(56);
    Run(61);  // a minute of play (and a periodic record save)
    const int minutes = TimeMgr::Instance().CountMinute();
    const std::string lastDate = LocalSave::GetString("LAST_DATE_TIME");
    Restart();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1234);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 56);
    EXPECT_EQ(TimeMgr::Instance().CountMinute(), minutes);
    EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), lastDate);
    std::filesystem::remove_all(dir);
}

}  // namespace
