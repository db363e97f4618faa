#pragma once
// ClickSpeedUpProxy: tap to speed up. It sits on an object with a collider (a
// vehicle, a truck's "Click" areas, the harbour's ship lane); a press on it
// turns the speed-up on (the action hears true, once) and restarts a 2 s
// timer; 2 s after the last press it turns off (the action hears false).
// The timer runs on game time.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

class ClickSpeedUpProxy : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float SPEED_UP_TIME = 2.0f;

    bool isSpeedUp = false;
    float speedUpTimer = 0;
    float speedUpTime = SPEED_UP_TIME;
    std::function<void(bool)> speedUpAction;

    // Stores the action (null: none) and resets to off without calling it.
    void SetData(std::function<void(bool)> action);
    // Changes the state; the action hears only a change.
    void SpeedUp(bool flag);
    // A press: on, and the 2 s start again.
    void Touch();

    bool Handles(engine::PointerEventType type) const override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void Update() override;

    static void Register();
};
