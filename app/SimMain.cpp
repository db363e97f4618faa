// quayside-sim: the game without a window. Boots the whole start-up against a
// data folder, runs simulated seconds at a fixed step, applies scripted player
// actions, then loses focus and quits like a player closing the game, and
// prints the state as JSON.
//
//   quayside-sim [--data-dir DIR] [--seconds N] [--step S] [--now UTC] [--seed N]
//                [--lang N] [--at SECONDS (--do "ACTION" | --tap PATH | --drag X1,Y1,X2,Y2
//                | --pinch D1,D2[,X,Y])]... [--dump]
//
// --lang gives the device language a fresh install starts in (the platform's
// language number, 10 English, 40 simplified Chinese, ...). --tap, --drag and
// --pinch are a finger on the screen (game/core/Finger.h): the touches go
// through the engine's input, as on a phone.
//   quayside-sim balance [--out DIR]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/DataDir.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/HeadlessGame.h"
#include "game/core/SimDump.h"
#include "game/core/SimScript.h"
#include "game/economy/BalanceReport.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/view/FactoryViewMgr.h"

namespace {

struct Options {
    std::filesystem::path dataDir;
    double seconds = 0;
    double step = 1.0 / 30.0;
    bool dump = false;
    bool hasNow = false;
    int64_t now = 0;
    uint64_t seed = 1;
    std::optional<int> lang;
    SimScript script;
    std::string command;
    std::filesystem::path out = "docs";
};

int Usage(const char* error) {
    if (error) std::fprintf(stderr, "quayside-sim: %s\n", error);
    std::fprintf(
        stderr,
        "usage: quayside-sim [--data-dir DIR] [--seconds N] [--step S] [--now UTC_SECONDS] [--seed N]\n"
        "                    [--lang SYSTEM_LANGUAGE] [--at SECONDS] [--do \"ACTION\"]...\n"
        "                    [--tap PATH|X,Y]... [--drag X1,Y1,X2,Y2]... [--pinch D1,D2[,X,Y]]...\n"
        "                    [--dump] [--quiet]\n"
        "       quayside-sim balance [--out DIR]\n"
        "environment:\n"
        "  QUAYSIDE_CONTENT=DIR  the content folder (tables, templates, sprites); default: \"content\"\n"
        "                        beside the executable, else the one of the source tree\n");
    return 2;
}

bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end && *end == '\0' && std::isfinite(value);
}

// Writes docs/balance.md and the progression plot beside it.
bool WriteBalanceReport(const std::filesystem::path& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::ofstream md(outDir / "balance.md");
    std::ofstream svg(outDir / "balance.svg");
    if (!md || !svg) {
        std::fprintf(stderr, "quayside-sim: cannot write the balance report into %s\n",
                     outDir.string().c_str());
        return false;
    }
    md << BalanceMarkdown();
    svg << BalanceSvg();
    return bool(md) && bool(svg);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    double nextAt = 0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                Usage((std::string(name) + " needs a value").c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        double number = 0;
        if (arg == "--data-dir")
            opt.dataDir = value("--data-dir");
        else if (arg == "--seconds") {
            if (!ParseNumber(value("--seconds"), opt.seconds) || opt.seconds < 0)
                return Usage("bad --seconds");
        } else if (arg == "--step") {
            if (!ParseNumber(value("--step"), opt.step) || opt.step <= 0 || opt.step > 10)
                return Usage("bad --step");
        } else if (arg == "--now") {
            // Years 1 to 9999: the span the game's clock works in.
            if (!ParseNumber(value("--now"), number) ||
                number < static_cast<double>(engine::Clock::kMinUtcSeconds) ||
                number > static_cast<double>(engine::Clock::kMaxUtcSeconds))
                return Usage(
                    "bad --now: UTC seconds between -62135596800 (year 1) and 253402300799 (year 9999)");
            opt.hasNow = true;
            opt.now = static_cast<int64_t>(number);
        } else if (arg == "--seed") {
            if (!ParseNumber(value("--seed"), number) || number < 0) return Usage("bad --seed");
            opt.seed = static_cast<uint64_t>(number);
        } else if (arg == "--at") {
            if (!ParseNumber(value("--at"), nextAt) || nextAt < 0) return Usage("bad --at");
        } else if (arg == "--do") {
            opt.script.AddAction(nextAt, value("--do"));
        } else if (arg == "--tap" || arg == "--drag" || arg == "--pinch") {
            std::string error;
            if (!opt.script.AddGesture(nextAt, arg.substr(2), value(arg.c_str()), error))
                return Usage(error.c_str());
        } else if (arg == "--lang") {
            if (!ParseNumber(value("--lang"), number)) return Usage("bad --lang");
            opt.lang = static_cast<int>(number);
        } else if (arg == "--dump")
            opt.dump = true;
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--out")
            opt.out = value("--out");
        else if (arg == "balance" && opt.command.empty())
            opt.command = arg;
        else if (arg == "--help" || arg == "-h")
            return Usage(nullptr), 0;
        else
            return Usage(("unknown argument " + arg).c_str());
    }
    if (quiet) engine::Log::SetEchoLevel(engine::LogLevel::Warning);

    if (opt.command == "balance") return WriteBalanceReport(opt.out) ? 0 : 1;

    if (opt.dataDir.empty()) {
        opt.dataDir = engine::DataDir::MakeTemporary("quayside-sim-");
        if (opt.dataDir.empty()) return Usage("cannot make a temporary data folder");
    }
    std::error_code ec;
    std::filesystem::create_directories(opt.dataDir, ec);

    // Wall time moves with simulated time so that boosts, countdowns and
    // absences behave as they would for a player.
    HeadlessDevice device;
    if (opt.hasNow) device.utcSeconds = opt.now;
    device.systemLanguage = opt.lang;
    HeadlessGame::NewProcess(device);

    // Start-up runs over the first frames (one table per frame); give it time
    // before the clock of the run starts.
    const float step = static_cast<float>(opt.step);
    HeadlessGame::Options boot;
    boot.dataDir = opt.dataDir;
    boot.seed = opt.seed;
    boot.step = step;
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Boot(boot);
    if (!game->Started()) {
        std::fprintf(stderr, "quayside-sim: start-up did not reach Main\n");
        return 1;
    }

    // Gestures run frames of their own: the clock of the run moves with them.
    double simTime = 0;
    auto frame = [&] {
        game->Frame(step);
        simTime += opt.step;
    };
    opt.script.RunDue(simTime, frame);
    while (simTime + opt.step / 2 < opt.seconds) {
        frame();
        opt.script.RunDue(simTime, frame);
    }
    opt.script.RunAll(frame);  // entries scheduled past the end still run, in order

    GameApp::FocusChanged(false);
    GameApp::Quit();

    if (opt.dump) {
        nlohmann::json dump = SimDump();
        // The port on screen: the shown dock's floors and its lock panel.
        if (const FactoryViewMgr* views = FactoryViewMgr::TryInstance()) dump["factoryView"] = views->Dump();
        nlohmann::json income = nlohmann::json::array();
        // The realised income of each floor of the shown factory over the run:
        // the containers its crane landed on ships times its gain.
        if (const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory())
            for (const auto& floor : factory->FloorDic()) {
                if (floor->State != FloorState::Unlock) continue;
                const double earned = static_cast<double>(floor->ShippedCount) * floor->gain;
                income.push_back({{"floorID", floor->FloorID()},
                                  {"containersPaid", floor->ShippedCount},
                                  {"gain", floor->gain},
                                  {"realisedPerSecond", simTime > 0 ? earned / simTime : 0.0},
                                  {"shownPerSecond", floor->GetPerSecondIncome()}});
            }
        dump["realisedIncome"] = income;
        dump["dataDir"] = opt.dataDir.string();
        dump["simSeconds"] = simTime;
        dump["actions"] = opt.script.Log();
        std::cout << dump.dump(2) << std::endl;
    }
    // The last flush and the end of the store, then the game, all while the
    // engine's own statics (the log among them) are still alive.
    GameApp::CloseStore();
    GameApp::Shutdown();
    return 0;
}
