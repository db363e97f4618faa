/*
 * Keeps an on/off state that a press switches on and Update switches off after a time without
 * presses, reporting changes to the stored action.
 */
#include "game/view/ClickSpeedUpProxy.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

void ClickSpeedUpProxy::SetData(std::function<void(bool)> action) {
    speedUpAction = std::move(action);
    isSpeedUp = false;
    speedUpTimer = 0;
}

void ClickSpeedUpProxy::SpeedUp(bool flag) {
    if (flag == isSpeedUp) return;
    // Set before the action runs, so an action that calls SpeedUp with the same flag returns at
    // the check above.
    isSpeedUp = flag;
    // A copy: the action may replace this proxy's action.
    if (auto action = speedUpAction) action(flag);
}

void ClickSpeedUpProxy::Touch() {
    // Restarts the countdown even when already on, where SpeedUp does nothing.
    speedUpTimer = 0;
    SpeedUp(true);
}

bool ClickSpeedUpProxy::Handles(engine::PointerEventType type) const {
    return type == engine::PointerEventType::PointerDown;
}

void ClickSpeedUpProxy::OnPointerDown(engine::PointerEventData&) {
    Touch();
}

void ClickSpeedUpProxy::Update() {
    if (!isSpeedUp) return;
    speedUpTimer += engine::Time::deltaTime();
    if (speedUpTimer >= speedUpTime) SpeedUp(false);
}

void ClickSpeedUpProxy::Register() {
    // A template can replace the default duration through this field.
    engine::ComponentRegistry::Register<ClickSpeedUpProxy>(
        "ClickSpeedUpProxy",
        [](ClickSpeedUpProxy& p, engine::FieldReader& f) { f.Read("speedUpTime", p.speedUpTime); });
}
