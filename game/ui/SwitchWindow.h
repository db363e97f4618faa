#pragma once
// SwitchWindow: a full-screen fade that hides a scene change. The callback
// runs while the screen is fully covered:
//   fade in 1.2 s -> callback -> 0.8 s -> fade out 1.2 s -> close   (3.2 s)
// The fades run on scaled time. A request while a fade runs is ignored.
#include <functional>

#include "engine/tween/Tween.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
inline namespace widgets {
class Image;
}
}  // namespace engine

class TimeDelayProxy;

class SwitchWindow : public BaseWindowWrapper<SwitchWindow> {
public:
    static constexpr const char* kImgSwitch = "Switch";
    static constexpr float kFadeTime = 1.2f;
    static constexpr float kHoldTime = 0.8f;

    engine::Image* imgSwitch = nullptr;
    std::function<void()> switchCallBack;

    // Runs `callback` behind the fade; ignored (the callback never runs) while
    // a fade is already running.
    void OpenWindow(std::function<void()> callback);

    void InitCtrl() override;
    void OnPreOpen() override;

    static void Register();

private:
    void OnCovered();

    engine::Tween m_fade;
};
