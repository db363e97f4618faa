// The analytics sink: JSON lines in the data folder and the in-memory capture.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Analytics.h"
#include "game/EconomyTestFixture.h"

// Both tests work on the static state of the analytics sink, so each clears the captured events
// first and ends its file output with an empty path.
class EconomyAnalyticsTest : public GameHarness {};

TEST_F(EconomyAnalyticsTest, EventsAreAppendedAsJsonLines) {
    const std::filesystem::path dir = TempDir();
    ASSERT_FALSE(dir.empty());
    // The capture is static, so events left from earlier code would break the count of three
    // below.
    engine::Analytics::Clear();
    engine::Analytics::SetPath(dir);
    engine::Analytics::Report("production", {1, 2});
    engine::Analytics::Report("PrestigeUp", {3, 1});
    // An empty path stops the file output but not the capture, so the file ends with two lines
    // while memory holds three events.
    engine::Analytics::SetPath({});
    engine::Analytics::Report("FactoryUnlock", {4});  // kept in memory only

    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "production");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::array({1, 2}));
    // Nothing advances the test clock in this test, so the time written with the event still
    // equals the current reading.
    EXPECT_EQ(lines[0]["time"], clock().UtcSeconds());
    EXPECT_EQ(lines[1]["event"], "PrestigeUp");
    EXPECT_EQ(engine::Analytics::Captured().size(), 3u);
    EXPECT_EQ(engine::Analytics::Count("FactoryUnlock"), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(EconomyAnalyticsTest, AnUnwritableFolderIsReportedOnceAndPlayGoesOn) {
    engine::Analytics::Clear();
    engine::Analytics::SetPath("/nonexistent/quayside/analytics");
    engine::Analytics::Report("production", {1, 1});
    engine::Analytics::Report("production", {1, 2});
    engine::Analytics::SetPath({});
    EXPECT_EQ(engine::Analytics::Count("production"), 2);
    // Each matching log entry adds 1, so two failed reports must leave a sum of 1, not 2.
    int warnings = 0;
    for (const auto& e : engine::Log::Entries())
        warnings += e.level == engine::LogLevel::Warning && e.text.find("analytics") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}
