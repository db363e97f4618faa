#pragma once
// MsgTipWindow: the game's short self-closing tip ("Not much cash").
#include "game/ui/ToastWindow.h"

class MsgTipWindow : public ToastWindow<MsgTipWindow> {};
