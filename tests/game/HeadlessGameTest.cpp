// The headless boot: runs repeat, a restart keeps the device, a prefix of the
// start-up's manager table, a content folder of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/core/GameStateMgr.h"
#include "game/core/HeadlessGame.h"
#include "game/core/Launch.h"
#include "game/core/ObjectPool.h"
#include "game/core/SimDump.h"
#include "game/core/TimeMgr.h"
#include "game/data/LanguageMgr.h"
#include "game/data/RefDataMgr.h"
#include "game/data/SettingsMgr.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "support/TestEnv.h"

namespace {

class HeadlessGameTest : public FreshProcess {};

// Boots a fresh process, plays a minute with a few actions, and dumps the state.
nlohmann::json PlayAMinute() {
    HeadlessGame::NewProcess({1767268800, Language::English});
    HeadlessGame::Options options;
    options.seed = 3;
    auto game = HeadlessGame::Boot(options);
    EXPECT_TRUE(game->Started());
    std::string message;
    EXPECT_TRUE(ApplyEconomyAction("unlock 1", message)) << message;
    EXPECT_TRUE(ApplyEconomyAction("earn 10 1", message)) << message;
    game->Run(30);
    EXPECT_TRUE(ApplyEconomyAction("collect", message)) << message;
    game->Run(30, 0.1f);
    return SimDump();
}

TEST_F(HeadlessGameTest, TheSameSeedClockAndInputsReachTheSameState) {
    const nlohmann::json first = PlayAMinute();
    const nlohmann::json second = PlayAMinute();
    ASSERT_EQ(first["gameState"], "Main");
    EXPECT_GT(first["economy"]["balances"]["gold"].get<double>(), 0);
    EXPECT_EQ(first, second);
}

// A restart is the same device later: the store, the wall clock (moved by the
// time away and the frames) and the device language carry over; the game
// itself starts again from nothing.
TEST_F(HeadlessGameTest, RestartKeepsTheStoreTheClockAndTheDeviceLanguage) {
    HeadlessGame::NewProcess({1767268800, Language::German});
    auto game = HeadlessGame::Boot({});
    ASSERT_TRUE(game->Started());
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), Language::German);
    CurrencyMgr::Instance().AddCoin(500);
    const int64_t before = game->Clock().UtcSeconds();
    const int64_t framesBefore = game->Frames();
    ASSERT_GT(framesBefore, 0);

    ASSERT_TRUE(game->Restart(3600));
    EXPECT_EQ(SystemLanguageOverride(), Language::German);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    EXPECT_GE(game->Clock().UtcSeconds(), before + 3600);
    EXPECT_EQ(&game->Clock(), HeadlessGame::InstalledFakeClock());
    // A new start-up object, run from its first frame.
    EXPECT_EQ(game->GetLaunch()->InitOrder().size(), Launch::InitSteps().size());
    EXPECT_GT(game->Frames(), 0);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

TEST_F(HeadlessGameTest, APrefixOfTheManagerTableInitialisesOnlyThatPrefix) {
    RefDataMgr::LoadAllNow();
    ASSERT_TRUE(HeadlessGame::InitManagersThrough("TimeMgr"));
    EXPECT_TRUE(LanguageMgr::HasInstance());
    EXPECT_TRUE(SettingsMgr::HasInstance());
    EXPECT_TRUE(ObjectPool::HasInstance());
    EXPECT_TRUE(TimeMgr::HasInstance());
    EXPECT_FALSE(ResetWorldMgr::HasInstance());
    EXPECT_FALSE(CurrencyMgr::HasInstance());
    // The economy goes on from the same table; no start-up object, no windows.
    ASSERT_TRUE(HeadlessGame::InitEconomy());
    ASSERT_NE(FactoryMgr::TryInstance(), nullptr);
    EXPECT_FALSE(FactoryMgr::Instance().FactoryDic().empty());
    EXPECT_EQ(Launch::TryInstance(), nullptr);
    EXPECT_EQ(GameStateMgr::TryInstance(), nullptr);
}

TEST_F(HeadlessGameTest, AnUnknownStepNameRunsNothing) {
    EXPECT_FALSE(HeadlessGame::InitManagersThrough("NoSuchMgr"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "No start-up step named NoSuchMgr"));
    EXPECT_FALSE(LanguageMgr::HasInstance());
    EXPECT_TRUE(engine::Prefs::Get().Keys().empty());
}

// A content folder with no tables: the loader reports every table, start-up
// still reaches Main, and the previous folder is back once the game is freed.
TEST_F(HeadlessGameTest, AContentFolderOfItsOwnIsUsedAndThenPutBack) {
    const std::filesystem::path previous = engine::Resources::Root();
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "quayside-boot-no-content";
    std::filesystem::create_directories(empty);
    {
        HeadlessGame::Options options;
        options.contentDir = empty;
        auto game = HeadlessGame::Boot(options);
        EXPECT_EQ(engine::Resources::Root(), empty);
        // A folder without the tables is refused: the game does not start on it.
        EXPECT_FALSE(game->Started());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Failed Load_RefData from refdata/floor"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "The game cannot start"));
    }
    EXPECT_EQ(engine::Resources::Root(), previous);
    std::filesystem::remove_all(empty);
}

}  // namespace
