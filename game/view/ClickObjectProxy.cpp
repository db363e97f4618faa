#include "game/view/ClickObjectProxy.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

void ClickObjectProxy::SetData(std::function<void()> _callBack, ClickType _clickType) {
    callBack = std::move(_callBack);
    clickType = _clickType;
}

void ClickObjectProxy::OnPointerDown(engine::Vector2 screenPos) {
    downPos = {screenPos.x, screenPos.y, 0};
    if (clickType == ClickType::Down) Invoke();
}

void ClickObjectProxy::OnPointerUp(engine::Vector2 screenPos) {
    upPos = {screenPos.x, screenPos.y, 0};
    if (engine::Input::touchCount() > 0 &&
        engine::EventSystem::Current().IsPointerOverUI(engine::Input::GetTouch(0).fingerId))
        return;
    switch (clickType) {
        case ClickType::Up:
            Invoke();
            break;
        case ClickType::Click:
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
