#pragma once
// VqMsgTipWindow: a second toast, looking and behaving like MsgTipWindow,
// that carries the advertising messages.
#include "game/ui/ToastWindow.h"

class VqMsgTipWindow : public ToastWindow<VqMsgTipWindow> {};
