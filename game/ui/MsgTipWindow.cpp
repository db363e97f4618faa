#include "game/ui/MsgTipWindow.h"

#include "engine/scene/ComponentRegistry.h"

void MsgTipWindow::Register() {
    engine::ComponentRegistry::Register<MsgTipWindow>("MsgTipWindow");
}

bool MsgTipWindow::ShowRefusal(const ActionResult& result) {
    if (result.IsOk()) return true;
    if (!result.reasonKey.empty())
        if (MsgTipWindow* tip = Instance()) tip->ShowTip(result.reasonKey);
    return false;
}
