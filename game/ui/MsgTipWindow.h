#pragma once
// MsgTipWindow: the game's short self-closing tip ("Not much cash").
#include "game/core/ActionResult.h"
#include "game/ui/ToastWindow.h"

class MsgTipWindow : public ToastWindow<MsgTipWindow> {
public:
    // A button's answer to the player: a refused action shows its reason key
    // as the tip; a taken one shows nothing. Returns whether it was taken, so
    // a handler reads `if (!MsgTipWindow::ShowRefusal(floor->TryUpgrade())) return;`.
    static bool ShowRefusal(const ActionResult& result);
};
