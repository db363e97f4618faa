#include "game/ui/MainWindow.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/Send.h"
#include "game/ui/MsgTipWindow.h"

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
    m_subs.Add(Send::RegisterMsg<SendType::SaveProblem, &MainWindow::OnSaveProblem>(this));
}

void MainWindow::ClearMsg() {
    m_subs.Clear();
}

void MainWindow::OnSaveProblem(int problem) {
    const std::string key = SaveProblemKey(problem);
    if (key.empty()) return;
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(key, {}, kSaveProblemSeconds);
}
