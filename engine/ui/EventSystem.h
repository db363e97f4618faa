#pragma once
// EventSystem: finds what a screen point hits in the interface and routes
// pointer events to it.
//
// Hit testing (Raycast): the sorting groups of the canvases are tried from
// the top (screen space over world space, higher sortingOrder first, later in
// the hierarchy first); inside a group the graphic drawn last wins. A graphic
// counts when it is a raycastTarget, active and enabled, inside the clip of
// every Mask/RectMask2D above it, not below a CanvasGroup that stops taps,
// and accepted by every RaycastFilter on its object.
//
// Routing, per pointer (each touch of Input, or a test's tap):
//   down   PointerDown to the first object from the hit upwards that handles
//          it; that object, or else the first click handler upwards, takes
//          the press. The first drag handler upwards gets InitializePotentialDrag.
//   move   beyond dragThreshold pixels from the press the pointer is no longer
//          a tap; a drag handler gets BeginDrag (the pressed object, if it is
//          another one, gets PointerUp and loses the press), then Drag.
//   up     PointerUp to the pressed object; PointerClick when it is still a
//          tap and the click handler under the release is the pressed object;
//          EndDrag when dragging.
// Objects that died or went inactive meanwhile are skipped.
//
// The world: a press that hits no interface element goes to the nearest
// collider under it (Physics::Raycast through Camera::Main, on the layers of
// worldEventMask), and its handlers are found the same way, from the
// collider's object upwards. A touch over an interface element never reaches
// the world. The world hears a press, then its release only when neither the
// release point nor the first touch is over the interface, and a click when
// that release is less than worldClickPixels from the press (however far the
// finger went between: a drag of the camera that comes back is still a tap).
// A release over the interface, or a cancelled touch, ends a world press
// silently.
//
// The event system runs at the input stage of every frame, right after
// Input's BeginFrame (Engine::Tick); synthetic pinch touches (wheel,
// trackpad) are gestures and are not routed.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // sorting group
};

class EventSystem {
public:
    // The event system of the current engine context.
    static EventSystem& Current();

    float dragThreshold = 10.0f;            // pixels
    float worldClickPixels = 15.0f;         // a world press released this far from where it began is no tap
    uint32_t worldEventMask = 0xffffffffu;  // layers whose colliders take pointer events

    // Everything under the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The top-most raycast target under the point, nullptr if none.
    GameObject* Raycast(Vector2 screenPoint);
    // The object of the nearest collider under the point on the layers of
    // worldEventMask, seen through the main camera; nullptr if none (or no
    // camera). The interface is not looked at.
    GameObject* RaycastWorld(Vector2 screenPoint);

    // Whether the first touch (or, with no touch, the mouse pointer if there
    // is a mouse) is over an interface element that catches taps.
    bool IsPointerOverUI();
    bool IsPointerOverUI(int fingerId);
    bool IsPointerOverUI(Vector2 screenPoint);

    // Routes this frame's touches (see above). Called at the input stage of every frame.
    void Process();

    // Pointer events from code, routed like a touch; `pointerId` must not be
    // one a touch uses (taps use -1).
    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    void PointerUp(int pointerId, Vector2 screenPoint);
    void PointerCancel(int pointerId);

    // A tap (down and up at once) at a screen point; the object hit (an
    // interface element, else a collider's object), nullptr when nothing was.
    GameObject* Tap(Vector2 screenPoint);
    // A tap at the centre of `target` on screen. True when the tap landed on
    // `target` or one of its children; false (logged) when the object is
    // missing, inactive, off any canvas or covered by something else.
    bool TapObject(GameObject* target);
    // TapObject of the object at `path`: a path from a scene root, or a path
    // whose first step names an object anywhere ("Win_SettingWindow/Root/BG/btnLanguage").
    bool TapPath(std::string_view path);
    static GameObject* FindByPath(std::string_view path);

    bool IsPointerPressed(int pointerId) const { return m_pointers.count(pointerId) != 0; }
    // Forgets every pressed pointer (tests).
    void Reset() { m_pointers.clear(); }

private:
    struct Pointer {
        PointerEventData data;
        uint64_t pressId = 0, dragId = 0, pressRaycastId = 0;
        bool world = false;  // the press landed on a collider, not on the interface
    };
    // What a pointer at the point is over: the interface, else the world.
    GameObject* HitAt(Vector2 screenPoint, bool* world = nullptr);
    // Whether the point (`overInterface`: known to be) or the first touch is over the interface.
    bool InterfaceInTheWay(Vector2 screenPoint, bool overInterface);
    GameObject* Alive(uint64_t id) const;
    void Sync(Pointer& p);

    std::map<int, Pointer> m_pointers;
};

}  // namespace engine
