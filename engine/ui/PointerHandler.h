#pragma once
// PointerHandler: the interface a component implements to receive pointer
// events from the EventSystem. A component derives from Component and from
// PointerHandler, answers Handles() for the events it wants and overrides
// their methods. The event system looks for a handler on the hit object first
// and then up its parents, so a tap on a button's label reaches the button.
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool Handles(PointerEventType type) const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace engine
