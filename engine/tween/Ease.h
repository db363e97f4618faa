#pragma once
// Ease: the shape of a tween's progress. Easing::Evaluate maps the linear
// progress t (0..1) to the eased progress: 0 at t = 0, 1 at t = 1; the Back
// eases overshoot (OutBack passes 1 and settles, InBack dips below 0 first).
// OutQuad is the default of every tween.
namespace engine {

enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack
};

class Easing {
public:
    static constexpr float kBackOvershoot = 1.70158f;
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
