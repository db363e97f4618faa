#include "game/core/Launch.h"

#include <locale>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/LanguageMgr.h"
#include "game/data/RefDataMgr.h"
#include "game/data/SettingsMgr.h"
#include "game/data/SoundMgr.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/GradeMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/logistics/CarMgr.h"
#include "game/save/LocalSave.h"
#include "game/save/SaveMgr.h"
#include "game/ui/GameUiComponents.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/FactoryViewMgr.h"

void Launch::Awake() {
    engine::Log::Info("Launch Awake");
    engine::Log::Info(std::string(" Factory Version:") + kVersion);
    // Numbers and dates are written and read in one fixed form ("." decimals,
    // no grouping) whatever the player's locale.
    std::locale::global(std::locale::classic());
    if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
    if (!gameObject()->GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
    engine::Application::SetScreenNeverSleeps(true);
    engine::Application::SetVSyncCount(1);
}

void Launch::Start() {
    CoDelegator::Coroutine(InitClient(), "InitClient");
}

engine::Routine Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    const engine::RoutineHandle tables =
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    co_yield engine::WaitRoutine{tables};
    if (!RefDataMgr::Instance().Complete()) {
        // A required table has no rows (reported by RefDataMgr): no manager is
        // started, nothing is saved over, and the game closes.
        engine::Log::Error("Start-up stopped: the content is damaged");
        engine::Application::RequestQuit();
        co_return;
    }
    InitLogic();
}

std::span<const Launch::InitStep> Launch::InitSteps() {
    // The binding order: offline income (reached through Main) is computed only
    // after every manager has restored its state, and the views are built only
    // after all models exist.
    static constexpr InitStep steps[] = {
        {"LanguageMgr", [] { LanguageMgr::Instance().Init(); }},      // 1
        {"SettingsMgr", [] { SettingsMgr::Instance().Init(); }},      // 2
        {"ObjectPool", [] { ObjectPool::Instance().Init(); }},        // 3
        {"TimeMgr", [] { TimeMgr::Instance().Init(); }},              // 4
        {"ResetWorldMgr", [] { ResetWorldMgr::Instance().Init(); }},  // 5
        {"BattleMgr", [] { BattleMgr::Instance().Init(); }},          // 6
        {"GradeMgr", [] { GradeMgr::Instance().Init(); }},            // 7
        {"CurrencyMgr", [] { CurrencyMgr::Instance().Init(); }},      // 8
        // 9  MissionMgr: missions come with their own subsystem.
        {"CEOMgr", [] { CEOMgr::Instance().Init(); }},          // 10
        {"UpgradeMgr", [] { UpgradeMgr::Instance().Init(); }},  // 11
        // 12 AchievementMgr.InitDic and InitMsg: achievements come with missions.
        {"BoostMgr", [] { BoostMgr::Instance().Init(); }},  // 13
        // 14 SpinMgr: the spin wheel and shop.
        {"OfflineMgr", [] { OfflineMgr::Instance().Init(); }},  // 15
        {"CarMgr", [] { CarMgr::Instance().Init(); }},          // 16
        {"FactoryMgr", [] { FactoryMgr::Instance().Init(); }},  // 17
        // 18 FarmMgr, 19 RateMgr, 20 TipMgr, 21 NoAdsMgr, 22 MyAdManager,
        // 23 ShopMgr: their subsystems add them here.
    };
    return steps;
}

void Launch::InitLogic() {
    for (const InitStep& step : InitSteps()) {
        step.init();
        m_initOrder.push_back(step.name);
    }

    // Every manager has read DayInterval for its start-up daily reset; record
    // today so the daily cycle (RefreshDaily, the countdown) runs from here.
    TimeMgr::Instance().CommitStartupDay();

    // The windows the economy opens by itself (the offline offer, made on entering Main).
    GameUiComponents::LinkEconomy();
    InitView();  // 24
    // 25 GuideMgr.Init: the tutorial.
    AStartScan();  // 26
    m_started = true;
    GameStateMgr::Instance().SwitchState(GameState::Main);  // 27
}

void Launch::InitView() {
    FactoryViewMgr::Instance().Init();
    CameraViewMgr::Instance().Init();
}

void Launch::AStartScan() {
    // The ground graph of the factory maps now active (the shown one); the
    // agents plan again on the new graph.
    engine::Navigation::Current().Scan(engine::Scene::Current());
}

void Launch::Update() {
    TimeMgr::Instance().Update();
    if (BattleMgr::Instance().state != BattleState::Game) return;
    FactoryMgr::Instance().Update();
    BoostMgr::Instance().Update();
    // TipMgr, GuideMgr.m_Update and FarmMgr.m_Update tick here once they exist.
    UpdateView();
}

void Launch::UpdateView() {
    FactoryViewMgr::Instance().m_Update();
    CameraViewMgr::Instance().Update();
}

void Launch::SaveData() {
    if (IsDeleteKey) return;
    Send::SendMsg<SendType::SaveGame>();
}

void Launch::OnApplicationFocus(bool focus) {
    // A wiped store gets nothing back: no leave or return stamp, no records
    // (SaveMgr reads the flag too) and no flush.
    if (!IsDeleteKey) OfflineMgr::Instance().OnPause(!focus);
    if (focus)
        Send::SendMsg<SendType::FocusOn>();
    else
        SaveData();
    // The records are written after the SaveGame handlers have stored their
    // values, so the flush that follows carries both.
    SaveMgr::Instance()->OnApplicationFocus(focus);
}

void Launch::OnApplicationQuit() {
    if (IsDeleteKey) return;
    OfflineMgr::Instance().OnPause(true);
    SaveData();
    LocalSave::SaveAll();
}
