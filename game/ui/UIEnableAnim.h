#pragma once
// UIEnableAnim: animates an interface element in each time it becomes
// active: it starts in its start state (Position: anchored at StartPos;
// Scale: scale 0), waits DelayTime, then moves to EndPos or scales to 1 in
// AnimTime. Like the window animations it runs on unscaled time, so elements
// of a window opened during a pause still arrive.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

enum class UIAnimType : int32_t { None = 0, Scale = 1, Position = 2 };

class UIEnableAnim : public engine::Component {
public:
    UIAnimType animType = UIAnimType::None;
    engine::Vector2 StartPos;
    engine::Vector2 EndPos;
    float DelayTime = 0.1f;
    float AnimTime = 0.3f;
    engine::RectTransform* rt = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Register();

private:
    engine::Routine PlayIn();
    engine::RoutineHandle m_routine;
    engine::Tween m_tween;
};
