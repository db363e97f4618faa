// Start-up and saving costs: the message bus, loading every reference table,
// a whole headless start-up, and a full save (the JSON records plus a flush
// of the file store).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/HeadlessGame.h"
#include "game/core/Send.h"
#include "game/data/RefDataMgr.h"
#include "game/data/SystemLanguage.h"
#include "game/save/JsonDic.h"
#include "game/save/LocalSave.h"

namespace {

struct Counter {
    int64_t hits = 0;
    void OnMsg(double, double gold) { hits += static_cast<int64_t>(gold); }
};

void BM_BusDispatchToTenHandlers(benchmark::State& state) {
    engine::SingletonRegistry::ResetAll();
    Counter counters[10];
    Subscriptions subs;
    for (auto& c : counters) subs.Add(Send::RegisterMsg<SendType::GoldChange, &Counter::OnMsg>(&c));
    for (auto _ : state) Send::SendMsg<SendType::GoldChange>(1.0, 2.0);
    benchmark::DoNotOptimize(counters[9].hits);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusDispatchToTenHandlers);

void BM_LoadAllTables(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        engine::SingletonRegistry::ResetAll();
        RefDataMgr::LoadAllNow();
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// A launch from a fresh process on an in-memory store: the start-up object,
// the tables (a frame each), every manager, the main windows.
void BM_BootToMain(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        HeadlessGame::NewProcess({1767268800, Language::English});
        const auto game = HeadlessGame::Boot({});
        if (!game->Started()) return state.SkipWithError("start-up did not reach Main");
    }
}
BENCHMARK(BM_BootToMain)->Unit(benchmark::kMillisecond);

// A save as the game makes it on focus loss: 200 floor and vehicle records
// into "JsonSave" and 300 plain keys, then the atomic file write with fsync.
void BM_FullSave(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    auto dir = std::filesystem::temp_directory_path() / "quayside-bench-save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Prefs::Set(std::make_unique<engine::FilePreferenceStore>(dir));
    for (int i = 0; i < 300; ++i) LocalSave::SetString("Key_" + std::to_string(i), std::to_string(i * 1e12));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 0; r < 200; ++r)
            JsonDic::AddSaveData(
                "SaveIndex_0_Factory_" + std::to_string(r / 10 + 1) + "_Floor_" + std::to_string(r % 10 + 1),
                "{\"ContainerCount\":" + std::to_string(round % 7) + "}");
        JsonDic::Save();
        LocalSave::SaveAll();
    }
    engine::Prefs::Set(std::make_unique<engine::MemoryPreferenceStore>());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond);

}  // namespace
