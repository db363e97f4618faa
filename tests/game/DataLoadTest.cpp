// Loading every table at start-up: RefDataMgr::Init as a routine on the frame
// loop, RefDataMgr::LoadAllNow, and a content folder without tables. Damaged
// tables are DataDamageTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/CoDelegator.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefFloor.h"
#include "game/data/RefLanguage.h"
#include "game/data/RefSign.h"
#include "game/data/RefTask.h"
#include "game/data/RefUnits.h"
#include "support/TestEnv.h"

using engine::Log;
using engine::LogLevel;

namespace {

class DataLoad : public FreshProcess {};

const std::vector<std::string> kOrder = {"floor",    "product", "units",    "world",      "map",  "ceo",
                                         "ceoskill", "boost",   "shop",     "mission",    "spin", "upgrade",
                                         "language", "tipgift", "tipguide", "achievement"};

// Names of the tables in the order their "LoadTable:<name> end" lines were logged.
std::vector<std::string> LoadedOrder() {
    std::vector<std::string> names;
    for (const auto& e : Log::Entries()) {
        const std::string prefix = "LoadTable:<";
        if (e.text.rfind(prefix, 0) != 0) continue;
        names.push_back(e.text.substr(prefix.size(), e.text.find('>') - prefix.size()));
    }
    return names;
}

}  // namespace

TEST_F(DataLoad, InitRoutineLoadsTheSixteenTablesInOrderOneFramePerTableAtLeast) {
    Log::SetEchoLevel(LogLevel::Error);
    const engine::RoutineHandle handle =
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "RefDataMgr Init Start!!!"));
    int frames = 0;
    while (CoDelegator::IsRunning(handle) && frames < 100) {
        engine::Engine::Get().Tick(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_FALSE(CoDelegator::IsRunning(handle));
    EXPECT_GE(frames, 16);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "RefDataMgr Init End!!!"));
    EXPECT_EQ(LoadedOrder(), kOrder);
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_FALSE(RefFloor::cacheMap.empty());
    EXPECT_FALSE(RefLanguage::cacheMap.empty());
    // Rows exist for these two but their tables are not part of start-up.
    EXPECT_TRUE(RefSign::cacheMap.empty());
    EXPECT_TRUE(RefTask::cacheMap.empty());
}

TEST_F(DataLoad, LoadAllNowMatchesTheRoutine) {
    RefDataMgr::LoadAllNow();
    EXPECT_EQ(LoadedOrder(), kOrder);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "RefDataMgr Init End!!!"));
    EXPECT_TRUE(RefDataMgr::Instance().Complete());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);  // the shipped tables are sound
    const size_t floors = RefFloor::cacheMap.size();
    const size_t units = RefUnits::cacheMap.size();
    // Loading again replaces rows by key; nothing doubles.
    RefDataMgr::LoadAllNow();
    EXPECT_EQ(RefFloor::cacheMap.size(), floors);
    EXPECT_EQ(RefUnits::cacheMap.size(), units);
}

TEST_F(DataLoad, MissingTablesAreLoggedAndLeaveEmptyTablesAndAnIncompleteLoad) {
    const std::filesystem::path oldRoot = engine::Resources::Root();
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "quayside-no-tables";
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty);
    RefDataMgr::LoadAllNow();
    engine::Resources::SetRoot(oldRoot);

    // Each table: its missing file and its lack of rows; then the tables the game cannot start without.
    for (const std::string& name : kOrder) {
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Failed Load_RefData from refdata/" + name)) << name;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Table " + name + " has no rows")) << name;
    }
    EXPECT_TRUE(
        Log::Contains(LogLevel::Error,
                      "The game cannot start: the tables floor, units, world, map, ceo, ceoskill, boost, "
                      "upgrade, language must have rows. Content folder: " +
                          empty.string()));
    EXPECT_EQ(Log::Count(LogLevel::Error), 2 * 16 + 1);
    EXPECT_FALSE(RefDataMgr::Instance().Complete());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "RefDataMgr Init End!!!"));
    EXPECT_TRUE(RefFloor::cacheMap.empty());
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(RefLanguage::GetValue("Not much cash"), "Not much cash");
    std::filesystem::remove_all(empty);
}
