/*
 * Remembers where the pointer went down and came up, and runs the stored callback on the event
 * that clickType selects.
 */
#include "game/view/ClickObjectProxy.h"

#include "engine/scene/ComponentRegistry.h"

void ClickObjectProxy::SetData(std::function<void()> _callBack, ClickType _clickType) {
    callBack = std::move(_callBack);
    clickType = _clickType;
}

bool ClickObjectProxy::Handles(engine::PointerEventType type) const {
    return type == engine::PointerEventType::PointerDown || type == engine::PointerEventType::PointerUp;
}

void ClickObjectProxy::OnPointerDown(engine::PointerEventData& data) {
    // Stored for every click type, because the Click test on release measures from here.
    downPos = {data.position.x, data.position.y, 0};
    if (clickType == ClickType::Down) Invoke();
}

void ClickObjectProxy::OnPointerUp(engine::PointerEventData& data) {
    upPos = {data.position.x, data.position.y, 0};
    switch (clickType) {
        case ClickType::Up:
            Invoke();
            break;
        case ClickType::Click:
            // Strictly less: a press at (100, 100) released at (109, 112) is exactly 15 pixels
            // away and does not count.
            if (engine::Vector3::Distance(downPos, upPos) < CLICK_DISTANCE) Invoke();
            break;
        case ClickType::Down:
            break;
    }
}

void ClickObjectProxy::Invoke() {
    // A copy: the callback may replace or drop this proxy's callback.
    if (auto cb = callBack) cb();
}

void ClickObjectProxy::Register() {
    engine::ComponentRegistry::Register<ClickObjectProxy>("ClickObjectProxy");
}
