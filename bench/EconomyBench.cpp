// Economy benchmarks on the shipped tables:
//   BM_FactoryMgrFrame ...... one frame of FactoryMgr with every floor of world 100 unlocked
//   BM_RefreshProfitAll ..... RefreshProfit of every floor (research, CEO and achievement inputs)
//   BM_OfflineNineBoosts .... the return from an absence with all nine boost kinds running
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameApp.h"
#include "game/core/HeadlessGame.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefWorld.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"

namespace {

// A fresh economy on the shipped tables with every floor of world 100 unlocked at level 25.
engine::FakeClock* BootEconomy() {
    engine::FakeClock& clock = HeadlessGame::NewProcess({1767225600, std::nullopt});
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    RefDataMgr::LoadAllNow();
    HeadlessGame::InitEconomy();
    auto& factories = FactoryMgr::Instance();
    const RefWorld* world = factories.GetRefWorld();
    for (const auto& factory : factories.FactoryDic())
        if (!world || (factory->FactoryID >= world->StartFactory && factory->FactoryID <= world->EndFactory))
            factory->UnlockAllAndMax();
    return &clock;
}

void BM_FactoryMgrFrame(benchmark::State& state) {
    engine::FakeClock* clock = BootEconomy();
    // Automatic collection and the speed boost run, so the frame does all its work.
    Send::SendMsg<SendType::OpenAutoCollect>();
    Send::SendMsg<SendType::OpenBoost>();
    auto& factories = FactoryMgr::Instance();
    for (auto _ : state) {
        engine::Time::Advance(1.0f / 60.0f);
        clock->AdvanceSeconds(1.0 / 60.0);
        factories.Update();
        // Keep the timed rewards alive across a long run.
        if (!factories.AutoCollect) factories.StartAutoCollect();
        if (!factories.BoostOpen) factories.StartBoost();
    }
    state.SetLabel(std::to_string(factories.FactoryDic().size()) + " factories");
    GameApp::Shutdown();
}
BENCHMARK(BM_FactoryMgrFrame);

void BM_RefreshProfitAll(benchmark::State& state) {
    BootEconomy();
    auto& factories = FactoryMgr::Instance();
    int floors = 0;
    for (const auto& factory : factories.FactoryDic()) floors += static_cast<int>(factory->FloorDic().size());
    for (auto _ : state) {
        for (const auto& factory : factories.FactoryDic()) factory->RefreshProfit();
        benchmark::DoNotOptimize(factories.FactoryDic().front()->FloorDic().front()->gain);
    }
    state.SetLabel(std::to_string(floors) + " floors");
    GameApp::Shutdown();
}
BENCHMARK(BM_RefreshProfitAll);

void BM_OfflineNineBoosts(benchmark::State& state) {
    BootEconomy();
    auto& boosts = BoostMgr::Instance();
    int64_t seconds = 60;
    for (const auto& timer : boosts.TimerList()) {
        timer->AddTime(seconds);
        seconds += 45;
    }
    Send::SendMsg<SendType::SaveGame>();  // the boost time left is measured from the last save
    auto& offline = OfflineMgr::Instance();
    for (auto _ : state) {
        offline.SetOfflineDate(TimeMgr::GetTimeStamp() - 3600);
        offline.OnPause(false);
    }
    state.SetLabel(std::to_string(boosts.GetUseTimeDic().size()) + " boosts");
    GameApp::Shutdown();
}
BENCHMARK(BM_OfflineNineBoosts);

}  // namespace
