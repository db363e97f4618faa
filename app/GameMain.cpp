// quayside: the game in a window, or offscreen for a screenshot.
//
//   quayside [--data-dir DIR] [--lang N]
//   quayside --screenshot out.png [--seconds N] [--lang N] [--size WxH] [--data-dir DIR]
//            [--at SECONDS (--do "ACTION" | --tap PATH | --drag X1,Y1,X2,Y2 | --pinch D1,D2[,X,Y])]...
//
// The window opens portrait (720x1280 scaled to fit the screen), resizable and
// high-DPI aware, with vsync. --screenshot boots the same game offscreen (no
// display needed), runs N simulated seconds at 30 frames a second and writes
// what a player would see; without --data-dir it starts from a fresh install.
// The scripted actions and gestures are those of quayside-sim (SimScript), so
// a picture of any state can be made from a save.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/SdlWindowContext.h"
#include "engine/prefs/DataDir.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/GameApp.h"
#include "game/core/HeadlessGame.h"
#include "game/core/SimScript.h"
#include "game/data/SettingsMgr.h"
#include "game/data/SystemLanguage.h"

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

struct Options {
    std::filesystem::path dataDir;
    std::filesystem::path screenshot;
    double seconds = 2;
    int width = 720, height = 1280;
    int lang = 0;
    SimScript script;
};

int Usage(const char* error) {
    if (error) std::fprintf(stderr, "quayside: %s\n", error);
    std::fprintf(
        stderr,
        "usage: quayside [--data-dir DIR] [--lang N]\n"
        "       quayside --screenshot out.png [--seconds N] [--lang N] [--size WxH] [--data-dir DIR]\n"
        "                [--at SECONDS] [--do \"ACTION\"]... [--tap PATH|X,Y]... [--drag X1,Y1,X2,Y2]...\n"
        "                [--pinch D1,D2[,X,Y]]...\n"
        "environment:\n"
        "  QUAYSIDE_CONTENT=DIR  the content folder (tables, templates, sprites); default: \"content\"\n"
        "                        beside the executable, else the one of the source tree\n");
    return 2;
}

void ApplyLanguage(int lang) {
    if (lang > 0 && GameApp::Started()) SettingsMgr::Instance().SetCurLang(lang);
}

int RunScreenshot(Options& opt) {
    // The wall clock moves with the simulated frames, so the picture does not
    // depend on how fast this machine renders.
    HeadlessDevice device;
    if (opt.lang > 0) device.systemLanguage = opt.lang;
    HeadlessGame::NewProcess(device);

    auto ctx = engine::OffscreenContext::Create({opt.width, opt.height});
    if (!ctx) {
        std::fprintf(stderr, "quayside: no offscreen GLES 3 context on this machine\n");
        return 1;
    }
    engine::Screen::SetSize(opt.width, opt.height);
    engine::SceneRenderer renderer;
    if (!renderer.Init(*ctx)) return 1;

    const std::filesystem::path dataDir =
        opt.dataDir.empty() ? engine::DataDir::MakeTemporary("quayside-shot-") : opt.dataDir;
    HeadlessGame::Options boot;
    boot.dataDir = dataDir;
    boot.seed = 1;
    boot.startFrames = 0;  // the backdrop goes in before the first frame
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Boot(boot);
    // The seconds count from the first frame, start-up included: a short run
    // shows the loading window.
    const float step = HeadlessGame::kStep;
    const long frames = std::max(1L, static_cast<long>(opt.seconds / step + 0.5));
    if (game->RunUntilStarted(static_cast<int>(frames))) ApplyLanguage(opt.lang);
    auto frame = [&] { game->Frame(step); };
    auto now = [&] { return static_cast<double>(game->Frames()) * step; };
    opt.script.RunDue(now(), frame);
    while (game->Frames() < frames) {
        frame();
        opt.script.RunDue(now(), frame);
    }
    opt.script.RunAll(frame);
    renderer.Render(engine::Scene::Current());
    const bool ok = ctx->SaveScreenshot(opt.screenshot);
    GameApp::Close();
    GameApp::CloseStore();
    GameApp::Shutdown();
    if (opt.dataDir.empty()) std::filesystem::remove_all(dataDir);
    if (!ok) {
        std::fprintf(stderr, "quayside: could not write %s\n", opt.screenshot.string().c_str());
        return 1;
    }
    std::printf("%s\n", opt.screenshot.string().c_str());
    return 0;
}

int RunWindow(const Options& opt) {
    // The atlas is decoded and the fonts found while the window opens. The
    // renderer goes before its context: declared after it, it is destroyed first.
    std::unique_ptr<engine::SdlWindowContext> ctx;
    engine::SceneRenderer renderer;
    renderer.Prepare();
    ctx = engine::SdlWindowContext::Create();
    if (!ctx) {
        std::fprintf(stderr, "quayside: cannot open a window (no display?); try --screenshot out.png\n");
        return 1;
    }
    if (!renderer.Init(*ctx)) return 1;
    const auto start = ctx->DrawableSize();
    engine::Screen::SetSize(start.width, start.height);
    engine::Screen::SetRefreshRate(ctx->RefreshRate());

    GameApp::Boot({opt.dataDir.empty() ? engine::DataDir::Default() : opt.dataDir, std::nullopt});
    bool languageSet = false;
    auto last = std::chrono::steady_clock::now();
    bool firstFrame = true;
    while (ctx->PumpEvents() && !engine::Application::QuitRequested()) {
        const auto size = ctx->DrawableSize();
        engine::Screen::SetSize(size.width, size.height);
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.25f) dt = 0.25f;  // a stalled frame (window dragged) is not a jump in the economy
        GameApp::Frame(dt);
        if (!languageSet && GameApp::Started()) {
            ApplyLanguage(opt.lang);
            languageSet = true;
        }
        renderer.Render(engine::Scene::Current());
        ctx->Present();
        // The game's frame-rate cap (vsync alone paces a window only where the display has it).
        if (const int fps = engine::Application::TargetFrameRate(); fps > 0)
            std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
        if (firstFrame) {
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart);
            engine::Log::Info("first frame presented " + std::to_string(static_cast<int>(ms.count())) +
                              " ms after start");
            firstFrame = false;
        }
    }
    // Start-up asks to quit before Main only when it refuses the content (a
    // required table without rows): that is a failure, not a player's exit.
    const bool refused = !GameApp::Started() && engine::Application::QuitRequested();
    engine::Application::ReportClosing();
    // The last flush and the end of the store, then the game, all while the
    // engine's own statics (the log among them) are still alive.
    GameApp::CloseStore();
    GameApp::Shutdown();
    if (refused) std::fprintf(stderr, "quayside: the game could not start on its content (see the log)\n");
    return refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    double at = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--data-dir") {
            const char* v = value();
            if (!v) return Usage("--data-dir needs a folder");
            opt.dataDir = v;
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) return Usage("--screenshot needs a file name");
            opt.screenshot = v;
        } else if (arg == "--seconds") {
            const char* v = value();
            char* end = nullptr;
            opt.seconds = v ? std::strtod(v, &end) : -1;
            if (!v || *end || opt.seconds < 0 || opt.seconds > 3600) return Usage("bad --seconds");
        } else if (arg == "--lang") {
            const char* v = value();
            char* end = nullptr;
            opt.lang = v ? static_cast<int>(std::strtol(v, &end, 10)) : -1;
            if (!v || *end || opt.lang <= 0) return Usage("bad --lang");
        } else if (arg == "--size") {
            const char* v = value();
            if (!v || std::sscanf(v, "%dx%d", &opt.width, &opt.height) != 2 || opt.width < 16 ||
                opt.height < 16 || opt.width > 8192 || opt.height > 8192)
                return Usage("bad --size (WxH)");
        } else if (arg == "--at") {
            const char* v = value();
            char* end = nullptr;
            at = v ? std::strtod(v, &end) : -1;
            if (!v || *end || at < 0) return Usage("bad --at");
        } else if (arg == "--do") {
            const char* v = value();
            if (!v) return Usage("--do needs an action");
            opt.script.AddAction(at, v);
        } else if (arg == "--tap" || arg == "--drag" || arg == "--pinch") {
            const char* v = value();
            std::string error = arg + " needs a value";
            if (!v || !opt.script.AddGesture(at, arg.substr(2), v, error)) return Usage(error.c_str());
        } else if (arg == "--help" || arg == "-h") {
            Usage(nullptr);
            return 0;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    // A fresh install starts in the language asked for.
    if (opt.lang > 0) SetSystemLanguageOverride(opt.lang);
    return opt.screenshot.empty() ? RunWindow(opt) : RunScreenshot(opt);
}
