#include "game/ui/MainWindow.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Send.h"
#include "game/ui/MsgTipWindow.h"

void MainWindow::Register() {
    engine::ComponentRegistry::Register<MainWindow>("MainWindow");
}

std::string MainWindow::SaveProblemKey(int problem) {
    switch (static_cast<engine::StoreProblem>(problem)) {
        case engine::StoreProblem::Unreadable:
            return kSaveUnreadable;
        case engine::StoreProblem::Newer:
            return kSaveNewer;
        case engine::StoreProblem::CannotWrite:
            return kSaveFailing;
        case engine::StoreProblem::None:
            break;
    }
    return "";
}

void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::SaveProblem, BroadcastCallBack::Bind<&MainWindow::OnSaveProblem>(this));
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::SaveProblem, BroadcastCallBack::Bind<&MainWindow::OnSaveProblem>(this));
}

void MainWindow::OnSaveProblem(const MsgArgs& args) {
    const std::string key = SaveProblemKey(MsgArg<int>(args, 0));
    if (key.empty()) return;
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(key, {}, kSaveProblemSeconds);
}
