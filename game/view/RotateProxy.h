#pragma once
// RotateProxy: turns its object about its own axes by `speed` degrees per
// second (a spinning coin, a radar dish), every frame while it is active.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class RotateProxy : public engine::Component {
public:
    engine::Vector3 speed{0, 0, -50};  // degrees per second about x, y, z

    void Update() override;
};
