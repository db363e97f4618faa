#pragma once
// BattleWindow: the window of the Battle game state. The port has no battle
// stage of its own; switching to the state opens this empty full-screen
// window, as every state opens its window.
#include "game/ui/BaseWindowWrapper.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {};
