#pragma once
// LoadingWindow: the start-up screen, shown while the reference tables load.
// Its bar follows the LoadingProgress messages (a fraction 0..1) and glides
// to each new value instead of jumping.
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
inline namespace widgets {
class Image;
}
}  // namespace engine

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr const char* kImgFill = "Root/Progress/Fill";
    // Fraction of the bar covered per second while it catches up.
    static constexpr float kFillSpeed = 2.0f;

    engine::Image* imgFill = nullptr;
    // The progress last announced, and the fraction the bar shows.
    float progress = 0;
    float shown = 0;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void SetProgress(float value);
    void OnLoadingProgress(float value);

    static void Register();

private:
    Subscriptions m_subs;
};
