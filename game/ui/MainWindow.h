#pragma once
// MainWindow: the resident window of the main screen, under the top strip.
// Its panels (top actions, bottom bar, flying rewards, hints) join it with
// the main screen; for now it is an empty full-screen window.
#include "game/ui/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {};
