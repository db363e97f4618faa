// The game's own frames, offscreen at 720x1280 (Mesa llvmpipe in CI; set
// LP_NUM_THREADS=2 to match the target machine): the whole game booted
// headless, then the scene drawn as the window would draw it.
//
//   BM_GameLoadingFrame     the loading window over an empty world, loading
//   BM_GameMainFrame        the quay with the balance strip, still or moving
//   BM_GameLanguageWindow   the language window open over the main screen:
//                           all still, a button moving, the window moving,
//                           the quay moving
//   BM_GameLanguageWindowHitTest  a tap's hit test over the language window
//   BM_GameCollect          gathering the draw lists of the main screen (no GPU work)
//   BM_GameBootToFirstFrame context, renderer, boot, first frame finished
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/core/HeadlessGame.h"
#include "game/data/SystemLanguage.h"
#include "game/ui/WindowMgr.h"

namespace {

struct GameFrame {
    std::unique_ptr<engine::OffscreenContext> ctx;
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<HeadlessGame> game;

    bool Start(bool runToMain) {
        setenv("LP_NUM_THREADS", "2", 0);
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        HeadlessGame::NewProcess({std::nullopt, Language::English});
        ctx = engine::OffscreenContext::Create({720, 1280});
        if (!ctx) return false;
        renderer = std::make_unique<engine::SceneRenderer>();
        if (!renderer->Init(*ctx)) return false;
        HeadlessGame::Options options;
        options.startFrames = 0;
        game = HeadlessGame::Boot(options);  // the boot builds the scene camera too
        game->Frame();
        if (!runToMain) return true;
        if (!game->RunUntilStarted(200)) return false;
        // Past the loading window's closing animation.
        for (int i = 0; i < 30; ++i) game->Frame();
        return true;
    }
    void Draw() {
        renderer->Render(engine::Scene::Current());
        engine::GpuContext::Finish();
    }
    ~GameFrame() {
        renderer.reset();
        game.reset();
    }
};

// Moves an object a hair back and forth, so every frame differs from the one
// before (a crane turning, a button pressed) and nothing kept can be reused.
void Wiggle(engine::GameObject* go, benchmark::State& state) {
    if (!go) return state.SkipWithError("nothing to move");
    static bool odd = false;
    odd = !odd;
    engine::Vector3 p = go->transform().localPosition();
    p.x += odd ? 0.01f : -0.01f;
    go->transform().SetLocalPosition(p);
}

engine::GameObject* AWorldObject() {
    auto meshes = engine::Scene::Current().FindObjectsOfType<engine::MeshRenderer>();
    return meshes.empty() ? nullptr : meshes.front()->gameObject();
}

engine::GameObject* InLanguageWindow(const char* path) {
    engine::GameObject* w = engine::Scene::Current().FindRecursive("Win_LanguageWindow");
    return w ? w->Find(path) : nullptr;
}

using Reuse = engine::SceneRenderer::Reuse;

void CountReuse(benchmark::State& state, const GameFrame& f) {
    state.counters["reused"] = f.renderer->lastReuse() == Reuse::FrameRestored  ? 2
                               : f.renderer->lastReuse() == Reuse::PartRestored ? 1
                                                                                : 0;
}

// The loading window with its title moving a hair every frame, so every
// frame is drawn (the bar grows as tables load; nothing kept can stand in).
void BM_GameLoadingFrame(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(false)) return state.SkipWithError("no offscreen context");
    engine::GameObject* window = engine::Scene::Current().FindRecursive("Win_LoadingWindow");
    engine::GameObject* title = window ? window->Find("Root/txtTitle") : nullptr;
    for (auto _ : state) {
        Wiggle(title, state);
        f.Draw();
    }
    CountReuse(state, f);
}
BENCHMARK(BM_GameLoadingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): 0 a still quay (the kept frame is put back), 1 the quay moving.
void BM_GameMainFrame(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    engine::GameObject* moving = state.range(0) ? AWorldObject() : nullptr;
    for (auto _ : state) {
        if (moving) Wiggle(moving, state);
        f.Draw();
    }
    state.counters["world"] = f.renderer->worldOccluded() ? 0 : 1;
    state.counters["drawCalls"] = f.renderer->renderer().Stats().drawCalls;
    state.counters["meshes"] = f.renderer->renderer().Stats().meshDraws;
    CountReuse(state, f);
}
BENCHMARK(BM_GameMainFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): 0 all still; 1 the close button moving (what lies before it in
// drawing order is put back); 2 the whole window moving, as when it pops in
// (the quay, the strip and the mask are put back); 3 the quay moving under
// the window (all drawn).
void BM_GameLanguageWindow(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    WindowMgr::Instance().OpenWindow("LanguageWindow");
    for (int i = 0; i < 30; ++i) f.game->Frame();  // past the opening animation
    engine::GameObject* moving = state.range(0) == 1   ? InLanguageWindow("Root/BG/btnClose")
                                 : state.range(0) == 2 ? InLanguageWindow("Root")
                                 : state.range(0) == 3 ? AWorldObject()
                                                       : nullptr;
    for (auto _ : state) {
        if (moving) Wiggle(moving, state);
        f.Draw();
    }
    const auto& stats = f.renderer->renderer().Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    CountReuse(state, f);
}
BENCHMARK(BM_GameLanguageWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A tap's hit test over the open language window (every element tested).
void BM_GameLanguageWindowHitTest(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    WindowMgr::Instance().OpenWindow("LanguageWindow");
    for (int i = 0; i < 30; ++i) f.game->Frame();
    size_t hits = 0;
    for (auto _ : state) hits += engine::EventSystem::Current().RaycastAll({360, 700}).size();
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameLanguageWindowHitTest)->Unit(benchmark::kMicrosecond);

// What the renderer does on the CPU before drawing: finding the camera, the
// meshes and the canvases of the main screen and building their lists.
void BM_GameCollect(benchmark::State& state) {
    GameFrame f;
    if (!f.Start(true)) return state.SkipWithError("no offscreen context");
    engine::Scene& scene = engine::Scene::Current();
    for (auto _ : state) {
        f.renderer->Collect(scene);
        benchmark::DoNotOptimize(f.renderer->world());
    }
    state.counters["meshes"] = static_cast<double>(f.renderer->world().Meshes().size());
}
BENCHMARK(BM_GameCollect)->Unit(benchmark::kMicrosecond);

void BM_GameBootToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        GameFrame f;
        if (!f.Start(false)) return state.SkipWithError("no offscreen context");
        f.Draw();
    }
}
BENCHMARK(BM_GameBootToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
