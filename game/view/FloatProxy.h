#pragma once
// FloatProxy: bobs its object up and down about the height it started at.
// Every frame timer += frame time × FloatSpeed and the local height is
// start_y + FloatMul × sin(timer).
#include "engine/scene/Component.h"

class FloatProxy : public engine::Component {
public:
    float FloatMul = 0.25f;
    float FloatSpeed = 1;
    float timer = 0;    // radians into the bob
    float start_y = 0;  // local height when the object starts

    void Start() override;
    void Update() override;
};
