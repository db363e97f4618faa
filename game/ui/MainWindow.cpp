#include "game/ui/MainWindow.h"

#include "engine/scene/ComponentRegistry.h"

void MainWindow::Register() {
    engine::ComponentRegistry::Register<MainWindow>("MainWindow");
}
