/*
 * Shows a refused action's reason as a tip; without a key it stays silent.
 */
#include "game/ui/MsgTipWindow.h"

bool MsgTipWindow::ShowRefusal(const ActionResult& result) {
    if (result.IsOk()) return true;
    if (!result.reasonKey.empty())
        if (MsgTipWindow* tip = Instance()) tip->ShowTip(result.reasonKey);
    return false;
}
