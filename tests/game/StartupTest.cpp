#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Launch.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/CurrencyMgr.h"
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

TEST_F(StartupTest, ReachesMainWithTheManagersInTheirOrder) {
    GameApp::Boot({});
    // Table loading takes at least a frame per table: only the time service runs meanwhile.
    GameApp::Frame(1.0f / 30);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_NE(BattleMgr::Instance().state, BattleState::Game);
    for (int i = 0; i < 60 && !GameApp::Started(); ++i) GameApp::Frame(1.0f / 30);
    ASSERT_TRUE(GameApp::Started());

    const std::vector<std::string> expected = {
        "LanguageMgr", "SettingsMgr", "ObjectPool", "TimeMgr",  "ResetWorldMgr", "BattleMgr", "GradeMgr",
        "CurrencyMgr", "CEOMgr",      "UpgradeMgr", "BoostMgr", "OfflineMgr",    "FactoryMgr"};
    EXPECT_EQ(Launch::Instance()->InitOrder(), expected);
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
    Launch::Instance()->IsDeleteKey = true;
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
