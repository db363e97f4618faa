#pragma once
// SwitchWindow: a full-screen fade that hides a scene change. The callback
// runs while the screen is fully covered:
//   fade in 1.2 s -> callback -> 0.8 s -> fade out 1.2 s -> close   (3.2 s)
// The fades run on scaled time. A request while a fade runs is ignored.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseWindowWrapper.h"

class SwitchWindow : public BaseWindowWrapper<SwitchWindow> {
public:
    static constexpr float kFadeTime = 1.2f;
    static constexpr float kHoldTime = 0.8f;

    Control<engine::Image> imgSwitch{this, "Switch"};
    std::function<void()> switchCallBack;

    // Runs `callback` behind the fade; ignored (the callback never runs) while
    // a fade is already running.
    void OpenWindow(std::function<void()> callback);

    void OnPreOpen() override;

private:
    void OnCovered();

    engine::Tween m_fade;
};
