#include "game/core/GameApp.h"

#include "engine/core/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "game/core/Launch.h"
#include "game/core/LocalAssetMgr.h"
#include "game/save/JsonDic.h"
#include "game/view/ViewComponents.h"

namespace {
uint64_t g_bootCount = 0;
}

uint64_t GameApp::BootCount() {
    return g_bootCount;
}

Launch* GameApp::Boot(const BootOptions& options) {
    ++g_bootCount;
    // Without a data folder the store already installed is used (in memory
    // unless the caller put another there).
    if (!options.dataDir.empty()) {
        engine::Prefs::Set(std::make_unique<engine::FilePreferenceStore>(options.dataDir));
        engine::Analytics::SetPath(options.dataDir);
    }
    if (options.seed) engine::Random::Seed(*options.seed);
    // Component types templates may name: the 3D world's and the views' (the
    // interface's also register themselves with the window manager).
    ViewComponents::Register();
    // The start-up scene: the camera the port is seen through, there before
    // the camera's controller looks for it (and in every headless run too).
    if (const engine::Template* scene = LocalAssetMgr::Load_Prefab(kSceneTemplate))
        scene->Instantiate(nullptr);
    auto* go = engine::Scene::Current().CreateGameObject("Launch");
    return go->AddComponent<Launch>();
}

void GameApp::Frame(float unscaledSeconds) {
    engine::Engine::Get().Tick(unscaledSeconds);
}

// The three below only ask for the start-up object: before Boot (or after
// Shutdown) there is none, and asking must not make one.
void GameApp::FocusChanged(bool focus) {
    if (Launch* launch = Launch::TryInstance()) launch->OnApplicationFocus(focus);
}

void GameApp::Quit() {
    if (Launch* launch = Launch::TryInstance()) launch->OnApplicationQuit();
}

void GameApp::Close() {
    FocusChanged(false);
    Quit();
}

void GameApp::FollowPlatformLifecycle() {
    engine::Application::SetLifecycle({[](bool focus) { FocusChanged(focus); }, [] { Close(); }});
}

bool GameApp::Started() {
    const Launch* launch = Launch::TryInstance();
    return launch && launch->Started();
}

void GameApp::CloseStore() {
    const bool wiped = Launch::HasInstance() && Launch::Instance()->IsDeleteKey;
    std::unique_ptr<engine::PreferenceStore> store = engine::Prefs::Release();
    if (store && !wiped) store->Flush();
}

void GameApp::Shutdown() {
    engine::Engine::Get().Reset();
    engine::SingletonRegistry::ResetAll();
    JsonDic::Dic().Clear();
}
