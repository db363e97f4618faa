// The game's own frames, offscreen at 720x1280 (Mesa llvmpipe in CI; set
// LP_NUM_THREADS=2 to match the target machine): the whole game booted
// headless, then the scene drawn as the window would draw it.
//
//   BM_GameLoadingFrame     the loading window over an empty world
//   BM_GameMainFrame        the quay with the balance strip, after start-up
//   BM_GameLanguageWindow   the language window open over the main screen
//   BM_GameBootToFirstFrame context, renderer, boot, first frame finished
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "game/core/GameApp.h"
#include "game/data/SystemLanguage.h"
#include "game/ui/WindowMgr.h"

namespace {

struct GameFrame {
    std::unique_ptr<engine::OffscreenContext> ctx;
    std::unique_ptr<engine::SceneRenderer> renderer;

    bool Start(bool runToMain) {
        setenv("LP_NUM_THREADS", "2", 0);
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        GameApp::Shutdown();
        SetSystemLanguageOverride(Language::English);
        ctx = engine::OffscreenContext::Create({720, 1280});
        if (!ctx) return false;
        renderer = std::make_unique<engine::SceneRenderer>();
        if (!renderer->Init(*ctx)) return false;
        GameApp::Boot({});
        if (const engine::Template* t = engine::Template::Load("Prefab/Scene/PortBackdrop"))
            t->Instantiate(nullptr);
        GameApp::Frame(1.0f / 30);
        for (int i = 0; runToMain && i < 200 && !GameApp::Started(); ++i) GameApp::Frame(1.0f / 30);
        // Past the loading window's closing animation.
        for (int i = 0; runToMain && i < 30; ++i) GameApp::Frame(1.0f / 30);
        return !runToMain || GameApp::Started();
    }
    void Draw() {
        renderer->Render(engine::Scene::Current());
        engine::GpuContext::Finish();
    }
    ~GameFrame() {
        renderer.reset();
        GameApp::Shutdown();
    }
};

void BM_GameLoadingFrame(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(false)) return state.SkipWithError("no offscreen context");
    for (auto _ : state) f.Draw();
    state.counters["backdropKept"] = f.renderer->lastBackdrop() == engine::SceneRenderer::Backdrop::Restored;
}
BENCHMARK(BM_GameLoadingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameMainFrame(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    for (auto _ : state) f.Draw();
    state.counters["world"] = f.renderer->worldOccluded() ? 0 : 1;
    state.counters["backdropKept"] = f.renderer->lastBackdrop() == engine::SceneRenderer::Backdrop::Restored;
}
BENCHMARK(BM_GameMainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameLanguageWindow(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    WindowMgr::Instance().OpenWindow("LanguageWindow");
    for (int i = 0; i < 30; ++i) GameApp::Frame(1.0f / 30);  // past the opening animation
    for (auto _ : state) f.Draw();
    const auto& stats = f.renderer->renderer().Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["uiBatches"] = stats.uiBatches;
    state.counters["triangles"] = stats.triangles;
    state.counters["backdropKept"] = f.renderer->lastBackdrop() == engine::SceneRenderer::Backdrop::Restored;
}
BENCHMARK(BM_GameLanguageWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameBootToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        GameFrame f;
        if (!f.Start(false)) return state.SkipWithError("no offscreen context");
        f.Draw();
    }
}
BENCHMARK(BM_GameBootToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
