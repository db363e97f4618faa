#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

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

struct SimRun {
    int status = -1;  // the exit code; 124 when it had to be stopped
    std::string out, err;
    nlohmann::json dump;  // the --dump output when it parses
};

// Runs quayside-sim with `args` (and --dump), keeping its exit code and both
// outputs. A run that does not end within a minute is stopped.
SimRun RunSimRaw(const std::string& args) {
    SimRun run;
    const std::filesystem::path errFile =
        std::filesystem::temp_directory_path() / ("qs-sim-err-" + std::to_string(::getpid()));
    const std::string command =
        "timeout 60 " + std::string(QS_SIM_EXE) + " --quiet --dump " + args + " 2>" + errFile.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove(errFile);
    run.dump = nlohmann::json::parse(run.out, nullptr, false);
    return run;
}

// The sanitizers' reports (the asan preset runs this suite on its own build).
bool SanitizerSpoke(const std::string& err) {
    return err.find("AddressSanitizer") != std::string::npos ||
           err.find("runtime error") != std::string::npos || err.find("LeakSanitizer") != std::string::npos;
}

class SimTest : public GameHarness {
protected:
    void TearDown() override {
        GameHarness::TearDown();
        std::error_code ec;
        for (const auto& dir : m_dirs) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path NewDir() {
        m_dirs.push_back(TempDir());
        return m_dirs.back();
    }
    std::vector<std::filesystem::path> m_dirs;
};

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

// The dump shows the port on screen: the dock, its floors with their stock
// and popups, and the lock panel over the next floor.
TEST_F(SimTest, DumpShowsThePortOnScreen) {
    const auto dir = NewDir();
    auto dump = RunSim("--data-dir " + dir.string() +
                       " --now 1767268800 --seconds 1 --do \"unlock 1\" --do \"earn 3 1\"");
    ASSERT_TRUE(dump.contains("factoryView")) << dump.dump();
    const auto& port = dump["factoryView"];
    EXPECT_EQ(port["current"], 1);
    EXPECT_EQ(port["map"], "Fishing Harbour(Clone)");
    EXPECT_EQ(port["inChange"], false);
    ASSERT_EQ(port["floors"].size(), 1u);
    EXPECT_EQ(port["floors"][0]["floorID"], 1);
    EXPECT_EQ(port["floors"][0]["containers"], 6);
    EXPECT_EQ(port["floors"][0]["earnPopups"], 3);
    const auto& lock = port["lockPanel"];
    EXPECT_EQ(lock["shown"], true);
    EXPECT_EQ(lock["floorID"], 2);
    EXPECT_EQ(lock["state"], "Lock");
    EXPECT_EQ(lock["position"], nlohmann::json({-22.0, 0.0, 15.9}));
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

// The vehicle signs and the warehouse window through --do: the refusals a
// player gets, the prices, and the fleet in the dump, kept for the next run.
TEST_F(SimTest, VehicleActionsAnswerLikeThePortAndTheFleetIsKept) {
    const std::string base = "--data-dir " + NewDir().string() + " --lang 10 --now 1767268800 ";
    auto dump = RunSim(base +
                       "--do \"unlock forklift\" --do \"unlock 1\" --do \"unlock forklift\" "
                       "--do \"unlock forklift\" --do \"upgrade truck 2\"");
    const auto& log = dump["actions"];
    ASSERT_EQ(log.size(), 5u);
    struct Want {
        const char* outcome;
        const char* message;
        double cost;
    } want[] = {{"Refused", "Unlock a floor first", 0},
                {"Done", "unlocked floor 1", 0},
                {"Done", "forklifts 1 of 8", 0},
                {"Refused", "Not much cash", 15000},
                {"Refused", "Not much cash", 1000}};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i]["outcome"], want[i].outcome) << log[i].dump();
        EXPECT_EQ(log[i]["message"], want[i].message) << log[i].dump();
        EXPECT_EQ(log[i]["cost"], want[i].cost) << log[i].dump();
    }
    const auto& vehicles = dump["vehicles"];
    EXPECT_EQ(vehicles["factory"], 1);
    ASSERT_EQ(vehicles["list"].size(), 14u);
    EXPECT_EQ(vehicles["list"][0],
              (nlohmann::json{
                  {"kind", "Forklift"}, {"index", 0}, {"level", 1}, {"unlocked", true}, {"capacity", 3}}));
    EXPECT_EQ(vehicles["list"][8]["kind"], "Truck");
    EXPECT_EQ(vehicles["kinds"]["Forklift"]["unlockCost"], 15000);
    EXPECT_EQ(dump["records"]["SaveIndex_0_Factory_1_CarType_Forklift_Index_0"],
              (nlohmann::json{{"Level", 1}, {"IsUnlock", true}}));

    // The fleet is kept; where the vehicles are after another second is not.
    auto again = RunSim(base + "--seconds 1");
    for (const char* part : {"factory", "kinds", "list"})
        EXPECT_EQ(again["vehicles"][part], vehicles[part]) << part;
    EXPECT_EQ(again["vehicles"]["live"][0]["state"], "Move");
}

// Saving that fails at exit (a blocked temporary, a folder where the file
// goes) is logged and the process still ends cleanly: the last flush happens
// before exit, while the log lives, never from a static destructor.
TEST_F(SimTest, ExitWithSavesThatFailEndsCleanly) {
    for (const char* blocked : {"prefs.dat.tmp", "prefs.dat"}) {
        SCOPED_TRACE(blocked);
        const auto dir = NewDir();
        ASSERT_FALSE(dir.empty());
        const std::string base = "--data-dir " + dir.string() + " --lang 10 ";
        ASSERT_EQ(RunSimRaw(base + "--now 1767268800 --seconds 1 --do \"unlock 1\"").status, 0);
        if (std::string(blocked) == "prefs.dat")
            std::filesystem::rename(dir / "prefs.dat", dir / "prefs.dat.bak");
        std::filesystem::create_directories(dir / blocked);
        std::ofstream(dir / blocked / "keep") << "x";
        const SimRun run = RunSimRaw(base + "--now 1767269800 --seconds 0");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        EXPECT_NE(run.err.find("Preferences: cannot"), std::string::npos) << run.err;
        EXPECT_EQ(run.dump["economy"]["factories"][0]["floors"][0]["state"], "Unlock")
            << "played on from the save";
    }
}

// Things that are no save where prefs.dat belongs: start-up neither hangs nor
// reads them, plays on from the backup and puts a real file in their place.
TEST_F(SimTest, SpecialFileAtPrefsDatIsNotReadAndTheBackupIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a symlink to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a 3 GB sparse file",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "";
             std::filesystem::resize_file(p, uintmax_t{3} << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = NewDir();
        ASSERT_FALSE(dir.empty());
        const std::string base = "--data-dir " + dir.string() + " --lang 10 ";
        ASSERT_EQ(RunSimRaw(base + "--now 1767268800 --seconds 1 --do \"unlock 1\"").status, 0);
        std::filesystem::rename(dir / "prefs.dat", dir / "prefs.dat.bak");
        c.make(dir / "prefs.dat");
        const SimRun run = RunSimRaw(base + "--now 1767269800 --seconds 1");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("prefs.dat is"), std::string::npos) << run.err;
        EXPECT_EQ(run.dump["economy"]["factories"][0]["floors"][0]["state"], "Unlock");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "prefs.dat")));
        EXPECT_LT(std::filesystem::file_size(dir / "prefs.dat"), 1u << 20);
    }
}

// --now takes UTC seconds of a date from year 1 to 9999; anything else is refused.
TEST_F(SimTest, NowOutsideTheClockSpanIsRefused) {
    for (const char* bad : {"1e19", "-1e15", "253402300800", "-62135596801", "nan", "inf", "12abc"}) {
        const SimRun run = RunSimRaw(std::string("--now ") + bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("bad --now"), std::string::npos) << bad << ": " << run.err;
    }
    struct Case {
        const char* now;
        const char* lastDate;
    };
    for (const Case& c :
         {Case{"-62135596800", "1/1/1 12:00:00 AM"}, Case{"253402300799", "12/31/9999 12:00:00 AM"}}) {
        const auto dir = NewDir();
        const std::string args = "--data-dir " + dir.string() + " --now " + c.now + " --seconds 2";
        const SimRun run = RunSimRaw(args);
        ASSERT_EQ(run.status, 0) << c.now << ": " << run.err;
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        EXPECT_EQ(run.dump["time"]["lastDateTime"], c.lastDate);
        // The date written reads back at the next start.
        const SimRun again = RunSimRaw(args);
        EXPECT_EQ(again.dump["time"]["lastDateTime"], c.lastDate);
        EXPECT_EQ(again.err.find("is not a date"), std::string::npos) << again.err;
    }
}

// One session under a clock before 1970 between two normal ones changes
// nothing: no boost runs, and the next collection is what it is without it.
TEST_F(SimTest, SessionBefore1970SwitchesOnNoBoost) {
    const std::string first =
        "--now 1800000000 --seconds 200 --do \"unlock 1\" --do \"earn 2000\" --do collect --at 10 --do "
        "\"upgrade 1 3\"";
    const std::string last = "--now 1800001000 --seconds 10 --at 10 --do collect";
    double collected[2] = {0, 0};
    for (int withPast = 0; withPast < 2; ++withPast) {
        const std::string base = "--data-dir " + NewDir().string() + " --lang 10 ";
        ASSERT_EQ(RunSimRaw(base + first).status, 0);
        if (withPast) {
            const SimRun past = RunSimRaw(base + "--now -100000 --seconds 10");
            ASSERT_EQ(past.status, 0);
            EXPECT_EQ(past.dump["economy"]["boosts"]["totalMul"], 1);
            for (const auto& timer : past.dump["economy"]["boosts"]["timers"])
                EXPECT_FALSE(timer["inUse"].get<bool>());
        }
        const SimRun run = RunSimRaw(base + last);
        ASSERT_EQ(run.status, 0);
        const std::string message = run.dump["actions"][0]["message"];
        collected[withPast] = std::stod(message.substr(message.find(' ') + 1));
    }
    EXPECT_GT(collected[0], 0);
    EXPECT_EQ(collected[1], collected[0]);
}

// Sessions with the clock far ahead, back, and normal again: the daily cycle
// follows today (a stored date after today is replaced, paying nothing), and
// the time away counts only forwards, capped at 300 s.
TEST_F(SimTest, ClockJumpsLeaveTheDailyCycleAndOfflineIncomeSound) {
    struct Session {
        const char* now;
        const char* lastDate;
        int64_t offTime;  // of the offline offer; 0: none made
    };
    const Session sessions[] = {
        {"1767268800", "1/1/2026 12:00:00 AM", 0},    // first run
        {"4922942400", "1/1/2126 12:00:00 AM", 300},  // a century ahead
        {"1767272400", "1/1/2026 12:00:00 AM", 0},    // back: the 2126 date is replaced
        {"1767358800", "1/2/2026 12:00:00 AM", 300},  // the next day: the daily cycle runs
        {"1767358900", "1/2/2026 12:00:00 AM", 0},    // 100 s later: too short for an offer
    };
    const std::string base = "--data-dir " + NewDir().string() + " --lang 10 ";
    ASSERT_EQ(RunSimRaw(base + "--now 1767268700 --seconds 1 --do \"unlock 1\"").status, 0);
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.now);
        const SimRun run = RunSimRaw(base + "--now " + s.now + " --seconds 1");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.dump["time"]["lastDateTime"], s.lastDate);
        EXPECT_EQ(run.dump["time"]["dayInterval"], 0);
        const auto& offer = run.dump["economy"]["offline"]["offer"];
        EXPECT_EQ(offer["available"].get<bool>(), s.offTime > 0);
        if (s.offTime > 0) {
            EXPECT_EQ(offer["offTime"], s.offTime);
        }
        EXPECT_GE(run.dump["economy"]["factories"][0]["pile"].get<double>(), 0);
    }
}

// Wall time moves with simulated time, whatever the step: 1000 simulated
// seconds are 1000 seconds of the clock.
TEST_F(SimTest, WallClockKeepsPaceWithSimulatedTime) {
    for (const char* step : {"0.0333333333333", "0.0166666666667", "0.1", "0.07"}) {
        SCOPED_TRACE(step);
        const std::string args = std::string("--now 1767268800 --step ") + step;
        const SimRun idle = RunSimRaw(args + " --seconds 0");
        const SimRun run = RunSimRaw(args + " --seconds 1000");
        ASSERT_EQ(run.status, 0);
        EXPECT_NEAR(
            run.dump["time"]["timeStamp"].get<double>() - idle.dump["time"]["timeStamp"].get<double>(), 1000,
            1);
    }
}

}  // namespace
