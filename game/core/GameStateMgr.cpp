/*
 * Moves the game between its top-level states and swaps the windows to match. A switch records the
 * old and new state, closes the window groups, then opens what the new state shows; entering Main
 * also starts play through BattleMgr. Scene loading is two such switches in a row, first to
 * Loading and then to the target state.
 */
#include "game/core/GameStateMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/economy/OfflineMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/ui/BattleWindow.h"
#include "game/ui/GameOverWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowMgr.h"

std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Main:
            return "Main";
        case GameState::Battle:
            return "Battle";
        case GameState::GameOver:
            return "GameOver";
    }
    return std::to_string(static_cast<int32_t>(state));
}

// A repeated state is logged but still carried out: the windows close and open again, and preState
// ends up equal to curState.
void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    // One window group per game state, counted from the enumeration: None..GameOver.
    for (int group = 0; group <= 4; ++group) WindowMgr::Instance().CloseGroupWindow(group);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            WindowMgr::Instance().OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            WindowMgr::Instance().OpenWindow<MainWindow>();
            WindowMgr::Instance().OpenWindow<TopDataWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::Battle:
            WindowMgr::Instance().OpenWindow<BattleWindow>();
            break;
        case GameState::GameOver:
            WindowMgr::Instance().OpenWindow<GameOverWindow>();
            break;
        default:
            // A value outside the enumeration, such as 7, is logged as "Undefined:7"; the groups
            // are already closed by then.
            engine::Log::Error("Undefined:" + GameStateName(state));
            break;
    }
}

void BattleMgr::StartBattle() {
    OfflineMgr::Instance().OnPause(false);
    ResetWorldMgr::Instance().StartBattle();
    // Launch::Update ticks the economy only in Game, so the two steps above are done before its
    // first tick.
    state = BattleState::Game;
}

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // Scenes are templates instantiated in one step, so the background load
    // reports its progress once and completes in the same frame.
    if (!syn) Send::SendMsg<SendType::LoadingProgress>(0.0f);
    // Both switches happen within this call, so going from Main to Battle leaves preState at
    // Loading, not Main.
    LoadSceneSyn(sceneName, nextState);
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    engine::Log::Info("LoadScene " + sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}
