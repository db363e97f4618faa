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

#include "engine/prefs/PreferenceStore.h"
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

// The same through the player's taps: the floor's lock panel, the camera
// dragged inland, the two vehicle signs (the camera flies to the new truck and
// is dragged back), the warehouse and its truck row; the window stays open in
// the dump.
TEST_F(SimTest, TapsStartTheChainAndUpgradeTheTrucks) {
    const std::string sign = "/Canvas/Root/UpgradePanel/bg";
    auto dump = RunSim("--data-dir " + NewDir().string() +
                       " --lang 10 --now 1767268800 --seconds 12"
                       " --at 2 --tap Lock/uiUnlockCrane" +
                       sign +
                       " --at 3 --drag 200,640,520,640"
                       " --at 5 --tap UnlockCarUI/UnlockForklift" +
                       sign + " --at 6 --tap UnlockCarUI/UnlockTruck" + sign +
                       " --at 7 --drag 360,500,360,900"
                       " --at 8 --do \"earn 100\" --do collect"
                       " --at 9 --tap BG/build_02"
                       " --at 10 --tap Win_UpgradeBuildWindow/Root/BG/BG/List/Truck/btnUnlock");
    ASSERT_EQ(dump["actions"].size(), 9u) << dump["actions"].dump();
    for (const auto& a : dump["actions"]) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    const auto& kinds = dump["vehicles"]["kinds"];
    EXPECT_EQ(kinds["Forklift"]["unlocked"], 1);
    EXPECT_EQ(kinds["Truck"]["unlocked"], 1);
    EXPECT_EQ(kinds["Truck"]["level"], 2);
    EXPECT_EQ(kinds["Forklift"]["level"], 1);
    EXPECT_GT(dump["vehicles"]["containers"]["loaded"], 0);
    EXPECT_EQ(dump["openWindows"], (nlohmann::json{"MainWindow", "TopDataWindow", "UpgradeBuildWindow"}));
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

// A save on disk whose body was edited by hand: what a damaged file that still
// passes its checksum holds. `entries` are the body's lines, `"key":["i",5]`.
std::string HandEditedSave(const std::vector<std::string>& entries) {
    std::string body = "{";
    for (size_t i = 0; i < entries.size(); ++i) body += (i ? ",\n" : "\n") + entries[i];
    body += "\n}\n";
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx",
                  static_cast<unsigned long long>(engine::FilePreferenceStore::Checksum(body)));
    return std::string(engine::FilePreferenceStore::kMagic) + " 1 " + std::to_string(body.size()) + " " +
           sum + "\n" + body;
}

// Values a damaged save holds are held to their ranges as the game loads them,
// each repair is logged, unreadable text is kept aside, and play goes on from
// sound values: floor 1 stored far past the top level earns at level 25.
TEST_F(SimTest, DamagedValuesInASaveOnDiskAreHeldToTheirRanges) {
    const auto dir = NewDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = "--data-dir " + dir.string() + " --lang 10 ";
    ASSERT_EQ(RunSimRaw(base + "--now 1767268800 --seconds 1 --do \"unlock 1\"").status, 0);
    std::ofstream(dir / "prefs.dat", std::ios::binary | std::ios::trunc) << HandEditedSave({
        R"("CEOLv_1":["i",9999])",
        R"("CUR_WORLD_ID_KEY":["i",105])",
        R"("Diamond":["s","-1"])",
        R"("FLOOR_LEVEL_1_1":["i",18446744073709551615])",  // 2^64 - 1: read as -1 before, locking floor 1
        R"("FLOOR_LEVEL_2_1":["i",-1])",
        R"("Gold":["s","12abc"])",
        R"("Grade":["i",2147483647])",
        R"("HireCEOCount":["i",1])",
        R"("OfflineDate":["s","-9223372036854775808"])",
        R"("BoostBackpack_1":["i",-5])",
        R"("BoostTotalTime_Boost_x2":["s","-9223372036854775808"])",
        R"("BoostLastTime_Boost_x2":["s","-9223372036854775808"])",
        R"("1_1_UpgradeLv":["i",2147483647])",
    });
    const SimRun run =
        RunSimRaw(base + "--now 1767268900 --seconds 2 --do collect --do \"earn 10 1\" --do collect");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
    const auto& economy = run.dump["economy"];
    const auto& floor1 = economy["factories"][0]["floors"][0];
    EXPECT_EQ(floor1["level"], 25);
    EXPECT_EQ(floor1["state"], "Unlock");
    EXPECT_EQ(economy["factories"][0]["floors"][1]["level"], 0);
    const double gain = floor1["gain"];
    EXPECT_LT(gain, 1e6) << "a level-25 floor 1, not one at level 2147483647";
    // The first collection takes the offline share; ten containers then pay ten gains.
    EXPECT_EQ(run.dump["actions"][2]["message"],
              "collected " + std::to_string(static_cast<long long>(gain * 10)));
    EXPECT_GE(economy["balances"]["gold"].get<double>(), gain * 10);
    EXPECT_EQ(economy["balances"]["diamond"], 0);
    EXPECT_EQ(economy["grade"], 10000);
    EXPECT_EQ(economy["world"]["current"], 100) << "no world past the last: nothing reset";
    EXPECT_EQ(economy["world"]["resetCount"], 0);
    EXPECT_EQ(economy["ceos"]["list"][0]["level"], 5);
    EXPECT_EQ(economy["boosts"]["stock"][0]["count"], 0);
    EXPECT_EQ(economy["boosts"]["totalMul"], 1);
    const auto& store = run.dump["store"];
    EXPECT_EQ(store["Gold_Unreadable"], "12abc") << "the text is kept aside";
    for (const char* line :
         {"entry \"FLOOR_LEVEL_1_1\" = 18446744073709551615 does not fit 32 bits",
          "FLOOR_LEVEL_1_1 = 2147483647 is outside 0 to 25; read as 25",
          "FLOOR_LEVEL_2_1 = -1 is outside 0 to 25; read as 0", "CEOLv_1 = 9999 is outside",
          "CUR_WORLD_ID_KEY = 105 is outside 100 to 104", "Diamond = -1 is below 0",
          "Gold is not a number: \"12abc\"; read as 0, the entry is kept under Gold_Unreadable",
          "Grade = 2147483647 is outside", "OfflineDate = -9223372036854775808 is outside",
          "BoostBackpack_1 = -5 is outside", "BoostTotalTime_Boost_x2 = -9223372036854775808",
          "1_1_UpgradeLv = 2147483647 is outside"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;

    // The next session finds a sound save: nothing to repair, the aside kept.
    const SimRun next = RunSimRaw(base + "--now 1767269000 --seconds 1");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("Save: "), std::string::npos) << next.err;
    EXPECT_EQ(next.dump["store"]["Gold_Unreadable"], "12abc");
    EXPECT_EQ(next.dump["economy"]["factories"][0]["floors"][0]["level"], 25);
}

// The player actions that open the whole first dock from a save holding a
// fortune: ten floors (each floor with a countdown is paid again to open at
// once), eight forklifts and six trucks.
std::string FullPortActions() {
    std::string actions = "--do \"unlock 1\" --do \"unlock 2\" ";
    for (int floor = 3; floor <= 10; ++floor)
        for (int i = 0; i < 2; ++i) actions += "--do \"unlock " + std::to_string(floor) + "\" ";
    for (int i = 0; i < 8; ++i) actions += "--do \"unlock forklift\" ";
    for (int i = 0; i < 6; ++i) actions += "--do \"unlock truck\" ";
    return actions;
}

// The same save, seed and actions give the same game: two processes run a
// full dock for 300 s (the chain, the ships, upgrades and a collection on the
// way) and dump the same state, down to every vehicle's position. Only the
// data folder's name differs.
TEST_F(SimTest, TheSameSaveSeedAndActionsGiveTheSameRun) {
    const std::string script = "--lang 10 --now 1767268800 --seed 7 --seconds 300 " + FullPortActions() +
                               "--at 100 --do \"upgrade 1 5\" --do \"upgrade truck 2\" --at 200 --do collect";
    nlohmann::json dumps[2];
    for (nlohmann::json& dump : dumps) {
        const auto dir = NewDir();
        std::ofstream(dir / "prefs.dat", std::ios::binary) << HandEditedSave({R"("Gold":["s","1e15"])"});
        const SimRun run = RunSimRaw("--data-dir " + dir.string() + " " + script);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const auto& a : run.dump["actions"]) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        dump = run.dump;
        EXPECT_EQ(dump["dataDir"], dir.string());
        dump.erase("dataDir");
    }
    // A busy port: every floor open, the fleet out, containers landed and shipped.
    const auto& view = dumps[0]["factoryView"];
    EXPECT_EQ(view["floors"].size(), 10u);
    EXPECT_EQ(dumps[0]["vehicles"]["kinds"]["Forklift"]["unlocked"], 8);
    EXPECT_EQ(dumps[0]["vehicles"]["kinds"]["Truck"]["unlocked"], 6);
    EXPECT_GT(dumps[0]["vehicles"]["containers"]["landed"].get<int>(), 100);
    // Every container made is given back, carried, in the air or landed.
    const auto& made = dumps[0]["vehicles"]["containers"];
    int carried = 0, flying = 0;
    for (const auto& v : dumps[0]["vehicles"]["live"]) {
        carried += v["load"].get<int>();
        flying += v["inFlight"].get<int>();
    }
    EXPECT_EQ(made["inFlight"].get<int>(), flying);
    EXPECT_EQ(made["loaded"].get<int>() - made["returned"].get<int>(),
              carried + flying + made["landed"].get<int>());
    int shipped = 0;
    for (const auto& floor : dumps[0]["realisedIncome"]) shipped += floor["containersPaid"].get<int>();
    EXPECT_GT(shipped, 100);
    EXPECT_EQ(dumps[0], dumps[1]) << nlohmann::json::diff(dumps[0], dumps[1]).dump(1).substr(0, 4000);
}

// The research extension of the speed boost is the shown factory's, whether
// the player walked there or the game started there.
TEST_F(SimTest, SpeedBoostLastsAsTheShownFactorysResearchSays) {
    const std::string base = "--data-dir " + NewDir().string() + " --lang 10 --seconds 0 ";
    const SimRun first =
        RunSimRaw(base +
                  "--now 1767268800 --do \"unlock 1\" --do \"earn 1000 1\" --do collect --do "
                  "\"research 5\" --do \"switch next\" --do \"reward speed\"");
    ASSERT_EQ(first.status, 0) << first.err;
    for (const auto& a : first.dump["actions"]) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(first.dump["economy"]["currentFactory"], 2);
    EXPECT_EQ(first.dump["economy"]["timedRewards"]["speed"]["secondsLeft"], 300);
    const SimRun restarted = RunSimRaw(base + "--now 1767268900 --do \"reward speed\"");
    EXPECT_EQ(restarted.dump["economy"]["timedRewards"]["speed"]["secondsLeft"], 300);
    const SimRun back = RunSimRaw(base + "--now 1767269000 --do \"switch prev\" --do \"reward speed\"");
    EXPECT_EQ(back.dump["economy"]["currentFactory"], 1);
    EXPECT_EQ(back.dump["economy"]["timedRewards"]["speed"]["secondsLeft"], 360);
}

// Arguments quayside-sim cannot take are refused with a clear error (exit 2),
// never taken as something else; the ends of each range are accepted.
TEST_F(SimTest, BadArgumentsAreRefusedWithAClearError) {
    struct Case {
        const char* args;
        const char* error;
    };
    const Case bad[] = {
        {"--do --dump", "--do needs a value, not the option --dump"},
        {"--at 5 --do", "--do needs a value"},
        {"--data-dir ''", "--data-dir needs a folder"},
        {"--data-dir --dump", "--data-dir needs a value, not the option --dump"},
        {"--step 1e-300", "bad --step: from 0.001 to 10"},
        {"--step 0", "bad --step"},
        {"--step 11", "bad --step"},
        {"--step ''", "bad --step"},
        {"--seconds -1", "bad --seconds"},
        {"--seconds 1e300", "bad --seconds: from 0 to 31536000"},
        {"--seconds 31536000 --step 0.001", "over 5000000 frames"},
        {"--seconds 86400 --step 0.01", "over 5000000 frames"},
        {"--lang 1e10", "bad --lang"},
        {"--lang -1", "bad --lang"},
        {"--lang 43", "bad --lang"},
        {"--lang 10.5", "bad --lang"},
        {"--seed -1", "bad --seed"},
        {"--seed 1e30", "bad --seed"},
        {"--seed 18446744073709551616", "bad --seed"},
        {"--seed 2.5", "bad --seed"},
    };
    for (const Case& c : bad) {
        const SimRun run = RunSimRaw(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.args << ": " << run.err;
    }
    const char* good[] = {"--step 0.001 --seconds 1",
                          "--step 10 --seconds 20",
                          "--lang 0",
                          "--lang 42",
                          "--seed 18446744073709551615",
                          "--seconds 0"};
    for (const char* args : good) {
        const SimRun run = RunSimRaw(std::string(args) + " --now 1767268800");
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.dump["gameState"], "Main") << args;
    }
    // earn lands at most 10000 containers: more is refused, not run for minutes.
    const SimRun earn = RunSimRaw(
        "--now 1767268800 --do \"unlock 1\" --do \"earn 2147483647 1\" --do \"earn 10001 1\" --do \"earn 10 "
        "1\"");
    ASSERT_EQ(earn.status, 0);
    for (int i : {1, 2}) {
        EXPECT_FALSE(earn.dump["actions"][i]["ok"].get<bool>());
        EXPECT_EQ(earn.dump["actions"][i]["message"], "N must be a number of containers from 0 to 10000");
    }
    EXPECT_TRUE(earn.dump["actions"][3]["ok"].get<bool>());
}

}  // namespace
