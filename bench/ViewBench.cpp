// The port's views on one core, the whole game booted headless (no GPU):
//
//   BM_PortViewTick     FactoryViewMgr's tick of a dock with ten floors
//                       (panel billboards, hints, cranes), every panel open
//   BM_FactorySwitch    one switch to the next dock and back (views cached
//                       after the first), as behind the fade
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "game/core/HeadlessGame.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"

namespace {

std::unique_ptr<HeadlessGame> BootPort() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    HeadlessGame::NewProcess({1767268800, Language::English});
    HeadlessGame::Options options;
    options.startFrames = 0;
    auto game = HeadlessGame::Boot(options);
    if (const engine::Template* t = engine::Template::Load("Prefab/Scene/PortBackdrop"))
        t->Instantiate(nullptr);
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

}  // namespace
