#pragma once
// FlickerProxy: makes the text on its object blink. The timer starts over
// whenever the object is shown; every frame timer += frame time × 1.5 and the
// text's alpha is |sin(timer)|, its colour otherwise unchanged.
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class FlickerProxy : public engine::Component {
public:
    engine::Text* txt = nullptr;  // the text on the same object
    float timer = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
