#pragma once
// GameOverWindow: the window of the GameOver game state. An idle port never
// ends; switching to the state opens this empty full-screen window, as every
// state opens its window.
#include "game/ui/BaseWindowWrapper.h"

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};
