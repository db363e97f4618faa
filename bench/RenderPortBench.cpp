// Frames of the port, offscreen at 720x1280 (Mesa llvmpipe; LP_NUM_THREADS=2
// as on the target machine): the whole game booted headless with a dock of ten
// floors, every floor panel open, drawn as the window draws it.
//
//   BM_PortFrameStill         nothing moves but the sea and the cranes
//   BM_PortFrameCameraMoving  the camera pans every frame (no kept copy helps)
//   BM_PortFrameBusy          every forklift and truck bought, ships and
//                             vehicles under way, the camera still
//
// Besides the wall time, `frame_cpu` is the processor time of the whole
// process per frame (the calling thread and llvmpipe's rasteriser threads),
// which other load on a shared machine moves less than the wall time.
// With QS_BENCH_PICTURES=DIR each benchmark saves its last frame there
// (port_still.png, port_moving.png, port_busy.png), to look at what it drew.
//
// Counting instead of timing, for a machine too loaded to time on: with
// QS_BENCH_CALLGRIND_FRAMES=N each benchmark draws 20 frames to settle, then
// N frames with callgrind's instrumentation on, and stops. Run it under
// `valgrind --tool=callgrind --instr-atstart=no` (QS_BENCH_CALLGRIND_FRAMES=5,
// --benchmark_filter=PortFrameCameraMoving, say) and divide the instructions
// it collected by N: all threads, llvmpipe's included, the same count run
// after run. Outside valgrind it does nothing.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QS_HAVE_CALLGRIND 1
#endif

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/HeadlessGame.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/CarMgr.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"

namespace {

struct PortFrame {
    std::unique_ptr<engine::OffscreenContext> ctx;
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<HeadlessGame> game;

    bool Start() {
        setenv("LP_NUM_THREADS", "2", 0);
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        HeadlessGame::NewProcess({1767268800, Language::English});
        ctx = engine::OffscreenContext::Create({720, 1280});
        if (!ctx) return false;
        renderer = std::make_unique<engine::SceneRenderer>();
        if (!renderer->Init(*ctx)) return false;
        HeadlessGame::Options options;
        options.startFrames = 0;
        game = HeadlessGame::Boot(options);  // with the scene camera
        if (!game->RunUntilStarted(200)) return false;
        FactoryMgr::Instance().GetCurrentFactory()->UnlockAll();
        CurrencyMgr::Instance().AddCoin(1e12);
        FactoryView* port = FactoryViewMgr::Instance().currentFactoryView;
        if (!port || port->floorViewDic.size() != 10) return false;
        for (const auto& [id, floor] : port->floorViewDic) floor->OpenUpgradeUI(true);
        game->Run(1.0);
        return true;
    }
    void Frame() {
        game->Frame();
        renderer->Render(engine::Scene::Current());
        engine::GpuContext::Finish();
    }
    // Buys every vehicle there is and lets them (and the ships) get going.
    void FillThePort() {
        CarMgr& cars = CarMgr::Instance();
        for (CarType type : {CarType::Forklift, CarType::Truck})
            while (!cars.UnlockIsMax(type) && cars.Unlock(type).IsOk()) {
            }
        game->Run(20.0);
    }
    void SavePicture(const char* name) const {
        const char* dir = std::getenv("QS_BENCH_PICTURES");
        if (dir && *dir) ctx->SaveScreenshot(std::filesystem::path(dir) / name);
    }
    ~PortFrame() {
        renderer.reset();
        game.reset();
    }
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the frames of `state`, `before` each one, and reports the process's processor time per frame.
template <typename Step>
void Frames(benchmark::State& state, PortFrame& f, Step before) {
#if defined(QS_HAVE_CALLGRIND)
    if (const char* frames = std::getenv("QS_BENCH_CALLGRIND_FRAMES")) {
        for (int i = 0; i < 20; ++i) before(), f.Frame();  // programs compiled, caches filled
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0, n = std::atoi(frames); i < n; ++i) before(), f.Frame();
        CALLGRIND_STOP_INSTRUMENTATION;
        return state.SkipWithError("counted under callgrind, not timed");
    }
#endif
    const double start = ProcessSeconds();
    for (auto _ : state) {
        before();
        f.Frame();
    }
    state.counters["frame_cpu"] = benchmark::Counter((ProcessSeconds() - start) * 1e3 / state.iterations());
    // What the last frame drew: a change that should lighten the frame shows here first.
    const engine::RenderStats& drawn = f.renderer->renderer().Stats();
    state.counters["triangles"] = drawn.triangles;
    state.counters["draw_calls"] = drawn.drawCalls;
    state.counters["ui_batches"] = drawn.uiBatches;
}

void BM_PortFrameStill(benchmark::State& state) {
    PortFrame f;
    if (!f.Start()) return state.SkipWithError("no offscreen context or no dock");
    Frames(state, f, [] {});
    f.SavePicture("port_still.png");
}
BENCHMARK(BM_PortFrameStill)->Unit(benchmark::kMillisecond);

void BM_PortFrameCameraMoving(benchmark::State& state) {
    PortFrame f;
    if (!f.Start()) return state.SkipWithError("no offscreen context or no dock");
    // The camera's controller glides the camera to its target every frame.
    CameraViewMgr& cam = CameraViewMgr::Instance();
    if (!cam.m_camera) return state.SkipWithError("no camera");
    const engine::Vector3 start = cam.targetPos;
    float x = 0;
    Frames(state, f, [&] {
        // Pans up the quay over floors 1 to 6 and back.
        x = x > 90 ? 0 : x + 0.5f;
        cam.targetPos = {start.x + x, start.y, start.z};
    });
    f.SavePicture("port_moving.png");
}
BENCHMARK(BM_PortFrameCameraMoving)->Unit(benchmark::kMillisecond);

void BM_PortFrameBusy(benchmark::State& state) {
    PortFrame f;
    if (!f.Start()) return state.SkipWithError("no offscreen context or no dock");
    f.FillThePort();
    Frames(state, f, [] {});
    f.SavePicture("port_busy.png");
}
BENCHMARK(BM_PortFrameBusy)->Unit(benchmark::kMillisecond);

}  // namespace
