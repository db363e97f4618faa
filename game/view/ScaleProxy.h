#pragma once
// ScaleProxy: a gentle pulse. Every frame timer += frame time × Speed and the
// uniform scale is MinScale + (MaxScale − MinScale) × (sin(timer) + 1) / 2.
#include "engine/scene/Component.h"

class ScaleProxy : public engine::Component {
public:
    float Speed = 1;
    float MinScale = 0.9f;
    float MaxScale = 1.1f;
    float timer = 0;  // radians into the pulse

    void Update() override;
};
