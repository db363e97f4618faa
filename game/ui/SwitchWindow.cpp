#include "game/ui/SwitchWindow.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/core/Util.h"

void SwitchWindow::OpenWindow(std::function<void()> callback) {
    if (hasOpen) return;
    switchCallBack = std::move(callback);
    WindowMgr::Instance().OpenWindow<SwitchWindow>();
}

void SwitchWindow::OnPreOpen() {
    m_fade.Kill();
    if (!imgSwitch) {
        // Without the curtain there is nothing to wait for: change at once.
        OnCovered();
        return;
    }
    Util::SetAlpha(imgSwitch, 0);
    m_fade = engine::Tweens::Fade(imgSwitch, 1, kFadeTime).OnComplete([this] { OnCovered(); });
}

void SwitchWindow::OnCovered() {
    // Taken out first, so a callback never runs twice.
    std::function<void()> callback = std::move(switchCallBack);
    switchCallBack = nullptr;
    if (callback) callback();
    const uint64_t id = gameObject()->instanceId();
    TimeDelayCtrl::Instance()->AddDelay(kHoldTime, [this, id] {
        // A window freed meanwhile (a test clearing the scene) is left alone.
        if (!engine::Scene::Current().FindById(id)) return;
        if (!imgSwitch) {
            WindowMgr::Instance().CloseWindow<SwitchWindow>();
            return;
        }
        m_fade = engine::Tweens::Fade(imgSwitch, 0, kFadeTime).OnComplete([] {
            WindowMgr::Instance().CloseWindow<SwitchWindow>();
        });
    });
}
