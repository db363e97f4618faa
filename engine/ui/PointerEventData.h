#pragma once
// PointerEventData: what the event system knows about one pointer (a touch,
// the mouse, or a test's tap) while it is pressed; handed to every pointer
// handler. Object pointers are valid during the call that receives them.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class PointerEventType {
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                             // screen point now
    Vector2 delta;                                // movement since the previous event of this pointer
    Vector2 pressPosition;                        // screen point of the press
    GameObject* pointerCurrentRaycast = nullptr;  // top-most raycast target under the pointer now
    GameObject* pointerPressRaycast = nullptr;    // top-most target at the press
    GameObject* pointerPress = nullptr;           // the object that took the press (handles down or click)
    GameObject* pointerDrag = nullptr;            // the object that handles dragging, if any
    bool eligibleForClick = false;                // still a tap: not moved beyond the drag threshold
    bool dragging = false;
};

}  // namespace engine
