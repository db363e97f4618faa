#include "game/ui/LoadingWindow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/Send.h"

void LoadingWindow::OnPreOpen() {
    progress = 0;
    shown = 0;
    if (imgFill) imgFill->SetFillAmount(0);
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress,
                      BroadcastCallBack::Bind<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress,
                        BroadcastCallBack::Bind<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::SetProgress(float value) {
    // Progress only grows; a NaN or out-of-range value is clamped, never shown.
    if (!(value == value)) return;
    progress = std::max(progress, std::clamp(value, 0.0f, 1.0f));
}

void LoadingWindow::OnLoadingProgress(const MsgArgs& objs) {
    SetProgress(MsgArg<float>(objs, 0, progress));
}

void LoadingWindow::Update() {
    if (shown >= progress) return;
    shown = std::min(progress, shown + kFillSpeed * engine::Time::unscaledDeltaTime());
    if (imgFill) imgFill->SetFillAmount(shown);
}
