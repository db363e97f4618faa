/*
 * Registers the second toast by name, with no field reader.
 */
#include "game/ui/VqMsgTipWindow.h"

#include "engine/scene/ComponentRegistry.h"

void VqMsgTipWindow::Register() {
    engine::ComponentRegistry::Register<VqMsgTipWindow>("VqMsgTipWindow");
}
