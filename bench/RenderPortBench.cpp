// Frames of the port, offscreen at 720x1280 (Mesa llvmpipe; LP_NUM_THREADS=2
// as on the target machine): the whole game booted headless with a dock of ten
// floors, every floor panel open, drawn as the window draws it.
//
//   BM_PortFrameStill         nothing moves but the sea and the cranes
//   BM_PortFrameCameraMoving  the camera pans every frame (no kept copy helps)
#include <benchmark/benchmark.h>

#include <cstdlib>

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
    ~PortFrame() {
        renderer.reset();
        game.reset();
    }
};

void BM_PortFrameStill(benchmark::State& state) {
    PortFrame f;
    if (!f.Start()) return state.SkipWithError("no offscreen context or no dock");
    for (auto _ : state) f.Frame();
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
    for (auto _ : state) {
        // Pans up the quay over floors 1 to 6 and back.
        x = x > 90 ? 0 : x + 0.5f;
        cam.targetPos = {start.x + x, start.y, start.z};
        f.Frame();
    }
}
BENCHMARK(BM_PortFrameCameraMoving)->Unit(benchmark::kMillisecond);

}  // namespace
