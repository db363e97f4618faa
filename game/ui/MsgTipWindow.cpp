#include "game/ui/MsgTipWindow.h"

#include "engine/scene/ComponentRegistry.h"

void MsgTipWindow::Register() {
    engine::ComponentRegistry::Register<MsgTipWindow>("MsgTipWindow");
}
