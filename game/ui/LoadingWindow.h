#pragma once
// LoadingWindow: the start-up screen, shown while the reference tables load.
// Its bar follows the LoadingProgress messages (a fraction 0..1) and glides
// to each new value instead of jumping.
#include "engine/ui/Image.h"
#include "game/core/Subscription.h"
#include "game/ui/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    // Fraction of the bar covered per second while it catches up.
    static constexpr float kFillSpeed = 2.0f;

    Control<engine::Image> imgFill{this, "Root/Progress/Fill"};
    // The progress last announced, and the fraction the bar shows.
    float progress = 0;
    float shown = 0;

    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void SetProgress(float value);
    void OnLoadingProgress(float value);

private:
    Subscriptions m_subs;
};
