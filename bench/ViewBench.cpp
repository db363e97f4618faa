// The port's views on one core, the whole game booted headless (no GPU):
//
//   BM_PortViewTick     FactoryViewMgr's tick of a dock with ten floors
//                       (panel billboards, hints, cranes), every panel open
//   BM_FullPortFrame    the whole frame of a full dock at the 1/30 s step:
//                       ten floors, 8 forklifts, 6 trucks and the ships
//                       carrying containers (economy, chain, views, UI)
//   BM_FactorySwitch    one switch to the next dock and back (views cached
//                       after the first), as behind the fade
//   BM_CameraTick       CameraViewMgr's tick while the camera glides every
//                       frame (smoothing, the lock panel's visibility)
//   BM_FullPortFrame    one whole frame of a full dock: ten floors, 8
//                       forklifts and 6 trucks of three trailers at work
//                       (agents on the ground graph, trailer chains, stop
//                       volumes), ships and cranes, the engine's tick and all
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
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

std::unique_ptr<HeadlessGame> BootPort() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    HeadlessGame::NewProcess({1767268800, Language::English});
    HeadlessGame::Options options;
    options.startFrames = 0;
    auto game = HeadlessGame::Boot(options);  // with the scene camera
    game->RunUntilStarted(200);
    FactoryMgr::Instance().GetCurrentFactory()->UnlockAll();
    CurrencyMgr::Instance().AddCoin(1e12);
    game->Run(1.0);
    return game;
}

void BM_PortViewTick(benchmark::State& state) {
    auto game = BootPort();
    FactoryView* port = FactoryViewMgr::Instance().currentFactoryView;
    if (!port || port->floorViewDic.size() != 10) return state.SkipWithError("no dock of ten floors");
    for (const auto& [id, floor] : port->floorViewDic) floor->OpenUpgradeUI(true);
    game->Run(0.5);
    for (auto _ : state) FactoryViewMgr::Instance().m_Update();
}
BENCHMARK(BM_PortViewTick)->Unit(benchmark::kMicrosecond);

void BM_FullPortFrame(benchmark::State& state) {
    auto game = BootPort();
    CurrencyMgr::Instance().SetGold(1e30);
    for (CarType type : {CarType::Forklift, CarType::Truck})
        while (CarMgr::Instance().Unlock(type).IsOk()) {
        }
    const auto& ledger = CarMgr::Instance().ledger;
    if (CarMgr::Instance().GetUnlockCount(CarType::Forklift) != 8 ||
        CarMgr::Instance().GetUnlockCount(CarType::Truck) != 6)
        return state.SkipWithError("the fleet did not open");
    game->Run(120.0);  // the chain in full flow: every vehicle out, ships loading and sailing
    if (ledger.delivered == 0) return state.SkipWithError("no container reached a floor");
    const int64_t landed = ledger.delivered;
    for (auto _ : state) game->Frame(HeadlessGame::kStep);
    state.counters["landed/s"] =
        benchmark::Counter(static_cast<double>(ledger.delivered - landed) /
                           (static_cast<double>(state.iterations()) * HeadlessGame::kStep));
}
BENCHMARK(BM_FullPortFrame)->Unit(benchmark::kMicrosecond);

void BM_FactorySwitch(benchmark::State& state) {
    auto game = BootPort();
    FactoryViewMgr& views = FactoryViewMgr::Instance();
    for (auto _ : state) {
        views.NextFactor(true);
        views.NextFactor(false);
    }
    if (FactoryMgr::Instance().CurFactoryID() != 1) state.SkipWithError("the switch did not come back");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FactorySwitch)->Unit(benchmark::kMillisecond);

void BM_CameraTick(benchmark::State& state) {
    auto game = BootPort();
    CameraViewMgr& cam = CameraViewMgr::Instance();
    if (!cam.m_camera) return state.SkipWithError("no camera");
    const engine::Vector3 start = cam.targetPos;
    float z = 0;
    for (auto _ : state) {
        z = z > 100 ? 0 : z + 0.5f;
        cam.targetPos = {start.x, start.y, start.z + z};
        cam.Update();
    }
}
BENCHMARK(BM_CameraTick)->Unit(benchmark::kMicrosecond);

}  // namespace
