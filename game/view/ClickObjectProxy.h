#pragma once
// ClickObjectProxy: taps on a 3D object. It sits on an object with a collider
// (or above one) and hears the pointer's press and release on it through the
// event system's ray from the camera. With click type Down the callback runs
// on the press, with Up on the release, with Click on a release less than 15
// pixels from the press, so dragging the camera over an object is not a tap.
// The event system never hands the world a release while the first touch or
// the release point is over the interface: a finger on a panel never reaches
// the port behind it.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

enum class ClickType : int32_t { Down = 0, Up = 1, Click = 2 };

class ClickObjectProxy : public engine::Component, public engine::PointerHandler {
public:
    // A press and release this far apart (pixels) or more is a drag, not a click.
    static constexpr float CLICK_DISTANCE = 15.0f;

    engine::Vector3 downPos;
    engine::Vector3 upPos;
    std::function<void()> callBack;
    ClickType clickType = ClickType::Click;

    void SetData(std::function<void()> _callBack, ClickType _clickType);
    // Drops the callback.
    void ClearData() { callBack = nullptr; }

    bool Handles(engine::PointerEventType type) const override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    static void Register();

private:
    void Invoke();
};
