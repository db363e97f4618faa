/*
 * Blinks a text through its alpha, retrying the lookup each frame until one is found.
 */
#include "game/view/FlickerProxy.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void FlickerProxy::Awake() {
    txt = gameObject()->GetComponent<engine::Text>();
}

void FlickerProxy::OnEnable() {
    timer = 0;
}

void FlickerProxy::Update() {
    // The absolute sine repeats every pi, so one blink lasts pi / 1.5, about 2.1 seconds.
    timer += engine::Time::deltaTime() * 1.5f;
    if (!txt) txt = gameObject()->GetComponent<engine::Text>();  // a text added after this component
    if (txt) txt->color.a = std::fabs(std::sin(timer));
}
