#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestEnv.h"

namespace {

// Runs quayside-sim with `args` and parses its --dump output.
nlohmann::json RunSim(const std::string& args) {
    const std::string command = std::string(QS_SIM_EXE) + " --quiet --dump " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    auto json = nlohmann::json::parse(out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << out;
    return json;
}

class SimTest : public GameHarness {};

TEST_F(SimTest, TwoRunsOnOneDataFolderContinueFromTheSavedState) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = "--data-dir " + dir.string() + " --lang 10 ";
    auto first =
        RunSim(base + "--now 1767268800 --seconds 3 --do \"unlock 1\" --do \"earn 10 1\" --do collect");
    ASSERT_TRUE(first.contains("economy"));
    EXPECT_EQ(first["gameState"], "Main");
    const double gold = first["economy"]["balances"]["gold"];
    EXPECT_GT(gold, 0);
    for (const auto& a : first["actions"]) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();

    auto second = RunSim(base + "--now 1767268900 --seconds 1");
    EXPECT_EQ(second["economy"]["balances"]["gold"], first["economy"]["balances"]["gold"]);
    EXPECT_EQ(second["store"]["FLOOR_LEVEL_1_1"], 1);
    EXPECT_EQ(second["store"]["LAST_DATE_TIME"], first["store"]["LAST_DATE_TIME"]);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat"));
    std::filesystem::remove_all(dir);
}

// The action log carries the model's answer: a refusal's reason key, the
// countdown told apart from a refusal, and the price paid.
TEST_F(SimTest, ActionsSayWhatHappenedAndWhy) {
    auto dump = RunSim(
        "--lang 10 --now 1767268800 --do \"upgrade 1\" --do \"unlock 2\" --do \"unlock 1\" --do \"unlock "
        "1\"");
    const auto& log = dump["actions"];
    ASSERT_EQ(log.size(), 4u);
    struct Want {
        bool ok;
        const char* outcome;
        const char* message;
    } want[] = {{false, "Refused", "Unlock this floor first"},
                {false, "Refused", "Unlock the floors below first"},
                {true, "Done", "unlocked floor 1"},
                {false, "Refused", "Already unlocked"}};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i]["ok"].get<bool>(), want[i].ok) << log[i].dump();
        EXPECT_EQ(log[i]["outcome"], want[i].outcome) << log[i].dump();
        EXPECT_EQ(log[i]["message"], want[i].message) << log[i].dump();
    }

    // Floor 3 of the shipped tables counts down a minute before it opens.
    auto countdown = RunSim(
        "--lang 10 --now 1767268800 --do \"unlock 1\" --do \"earn 1000 1\" --do collect --do \"unlock 2\" "
        "--do \"earn 100 2\" --do collect --do \"unlock 3\"");
    ASSERT_EQ(countdown["actions"].size(), 7u);
    const auto& started = countdown["actions"][6];
    EXPECT_TRUE(started["ok"].get<bool>()) << started.dump();
    EXPECT_EQ(started["outcome"], "CountdownStarted") << started.dump();
    EXPECT_EQ(started["message"], "countdown started: 1 min");
    EXPECT_EQ(started["cost"], 80000);
}

}  // namespace
