/*
 * Keeps an announced target and a displayed fraction apart: messages raise progress, and Update
 * moves shown towards it each frame.
 */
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
    m_subs.Add(Send::RegisterMsg<SendType::LoadingProgress, &LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
    m_subs.Clear();
}

void LoadingWindow::SetProgress(float value) {
    // Progress only grows; a NaN or out-of-range value is clamped, never shown.
    if (!(value == value)) return;
    progress = std::max(progress, std::clamp(value, 0.0f, 1.0f));
}

void LoadingWindow::OnLoadingProgress(float value) {
    SetProgress(value);
}

void LoadingWindow::Update() {
    if (shown >= progress) return;
    // Capped at the target: from 0.5 with progress 0.6, a 0.1 s frame would add 0.2, but shown
    // stops at 0.6.
    shown = std::min(progress, shown + kFillSpeed * engine::Time::unscaledDeltaTime());
    if (imgFill) imgFill->SetFillAmount(shown);
}
