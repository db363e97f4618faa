#pragma once
// The top-level game state; switching it closes the window groups and opens
// the windows of the new state.
#include <cstdint>
#include <string>

#include "game/core/Singleton.h"

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
std::string GameStateName(GameState state);

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};

enum class BattleState : int32_t { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

// Play state: Wait until the game first reaches Main, then Game for good.
// The economy only ticks in Game.
class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // Announces the income earned while the game was closed, starts the world, enters Game.
    void StartBattle();
};

// Scene loading through the loading window. The game's own start-up does not
// use it; the start-up scene stays loaded for the whole process.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
};
