// EventSystem: hit testing, pointer routing, taps from code.
//
//   handlers     - finding and calling PointerHandler components
//   hit testing  - RaycastAll, Raycast, RaycastWorld, IsPointerOverUI
//   routing      - Process, PointerDown/Move/Up/Cancel
//   taps         - Tap, TapObject, TapPath, FindByPath
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// ----------------------------------------------------------------- handlers

bool Usable(const GameObject* go) {
    return go && !go->destroyed() && go->activeInHierarchy();
}

// PointerHandler is not a Component type, so each active component is cast to find it. Null,
// destroyed and inactive objects give an empty list, which lets callers pass the result of a
// failed lookup straight in.
std::vector<PointerHandler*> HandlersOn(GameObject* go, PointerEventType type) {
    std::vector<PointerHandler*> out;
    if (!Usable(go)) return out;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->Handles(type)) out.push_back(h);
    }
    return out;
}

// Returns the nearest object, `go` itself included, with an active handler for `type`. Events do
// not bubble beyond it: Execute calls the handlers of that one object.
GameObject* HandlerUpwards(GameObject* go, PointerEventType type) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn(t->gameObject(), type).empty()) return t->gameObject();
    return nullptr;
}

// The handlers are gathered into a list before the first call. Handlers may call back into the
// event system and end or restart the pointer, so code that goes on using an entry of m_pointers
// after Execute must look it up again.
void Execute(GameObject* go, PointerEventType type, PointerEventData& data) {
    for (PointerHandler* h : HandlersOn(go, type)) {
        switch (type) {
            case PointerEventType::PointerDown:
                h->OnPointerDown(data);
                break;
            case PointerEventType::PointerUp:
                h->OnPointerUp(data);
                break;
            case PointerEventType::PointerClick:
                h->OnPointerClick(data);
                break;
            case PointerEventType::InitializePotentialDrag:
                h->OnInitializePotentialDrag(data);
                break;
            case PointerEventType::BeginDrag:
                h->OnBeginDrag(data);
                break;
            case PointerEventType::Drag:
                h->OnDrag(data);
                break;
            case PointerEventType::EndDrag:
                h->OnEndDrag(data);
                break;
        }
    }
}

// 0 stands for no object, and Alive turns it back into null.
uint64_t IdOf(const GameObject* go) {
    return go ? go->instanceId() : 0;
}

// -------------------------------------------------------------- hit testing

bool FiltersPass(const GameObject* go, Vector2 sp) {
    // Every enabled filter on the object has to accept the point; filters on its ancestors are not
    // asked.
    for (RaycastFilter* f : go->GetComponents<RaycastFilter>())
        if (f->enabled() && !f->IsRaycastLocationValid(sp)) return false;
    return true;
}

// Walks one sorting group parent first, in the order DrawNode draws it, so later hits lie on top
// of earlier ones. Nested sorting groups are skipped because RaycastAll visits them on their own.
void Collect(GameObject* go, Canvas* group, Vector2 sp, bool blocks, std::vector<RaycastResult>& hits) {
    if (!Usable(go)) return;
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c != group && c->sortingGroup() == c) return;
    // Blocking is handed down like alpha in GroupAlphaStep. With `blocks` false from above, a
    // group that ignores its parents and blocks raycasts makes it true again, so the walk goes on
    // below a non-blocking group instead of returning.
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->enabled()) blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    Vector2 local;
    bool haveLocal = false;
    if (rt) {
        const Mask* mask = go->GetComponent<Mask>();
        const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
        if ((mask && mask->enabled()) || (rectMask && rectMask->enabled())) {
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, sp, local) ||
                !rt->rect().Contains(local))
                return;  // nothing below a mask is hit outside it
            haveLocal = true;
        }
        if (blocks) {
            for (Graphic* g : go->GetComponents<Graphic>()) {
                if (!g->enabled() || !g->raycastTarget) continue;
                // The mask test above may already have found the local point; otherwise it is
                // worked out for the first raycast target and kept for the other graphics of this
                // object.
                if (!haveLocal)
                    haveLocal = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, sp, local);
                if (haveLocal && g->Raycast(local) && FiltersPass(go, sp)) hits.push_back({go, g, group});
            }
        }
    }
    // Walks a copy, so a filter that changes this child list during the walk does not disturb the
    // loop.
    const std::vector<Transform*> children = go->transform().children();
    for (Transform* child : children) Collect(child->gameObject(), group, sp, blocks, hits);
}

}  // namespace

EventSystem& EventSystem::Current() {
    return EngineContext::Current().events();
}

// Returns the hits topmost first. Groups come bottom to top and hits in drawing order, so both are
// reversed: group A with a1, a2 below group B with b1 gives b1, a2, a1.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 sp) {
    Canvas::UpdateAllLayouts();
    const RectTransform::LaidOut laidOut;  // once for all the elements tested below
    std::vector<RaycastResult> all;
    std::vector<Canvas*> groups = Canvas::SortingGroupsInDrawOrder();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        Canvas* group = *it;
        const Transform* parent = group->gameObject()->transform().parent();
        // Collect starts at the group's own object, so the CanvasGroups above a nested sorting
        // group have to be taken into account here.
        const bool blocks = !parent || CanvasGroup::AllowsRaycasts(parent->gameObject());
        std::vector<RaycastResult> hits;
        Collect(group->gameObject(), group, sp, blocks, hits);
        // Drawn last is on top.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

GameObject* EventSystem::Raycast(Vector2 sp) {
    const std::vector<RaycastResult> hits = RaycastAll(sp);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::RaycastWorld(Vector2 sp) {
    // Without colliders there is nothing to hit, which spares the camera lookup and the ray.
    if (Physics::ColliderCount() == 0) return nullptr;
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(Physics::ScreenPointToRay(*camera, sp), hit, camera->farClip, worldEventMask))
        return nullptr;
    return hit.collider->gameObject();
}

// The interface wins over the world: colliders are tried only when no element was hit. `world` may
// be null, and is set to true only for a collider, not when nothing was hit.
GameObject* EventSystem::HitAt(Vector2 sp, bool* world) {
    GameObject* hit = Raycast(sp);
    if (world) *world = false;
    if (hit) return hit;
    hit = RaycastWorld(sp);
    if (world) *world = hit != nullptr;
    return hit;
}

// Only the first touch that is not synthetic is looked at. If a second finger releases a world
// press while the first rests on a button, the answer is true and the world object is not told.
bool EventSystem::InterfaceInTheWay(Vector2 sp, bool overInterface) {
    if (overInterface) return true;
    // The first touch is usually the one at `sp`, already known to be clear.
    for (const Touch& t : Input::touches())
        if (!t.synthetic) return t.position != sp && IsPointerOverUI(t.position);
    return false;
}

bool EventSystem::IsPointerOverUI(Vector2 sp) {
    return Raycast(sp) != nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    const Touch* t = Input::FindTouch(fingerId);
    return t && IsPointerOverUI(t->position);
}

// The first real touch decides alone; the mouse position counts only when there is no such touch.
bool EventSystem::IsPointerOverUI() {
    for (const Touch& t : Input::touches())
        if (!t.synthetic) return IsPointerOverUI(t.position);
    return Input::mousePresent() && IsPointerOverUI(Input::mousePosition());
}

// ------------------------------------------------------------------ routing

GameObject* EventSystem::Alive(uint64_t id) const {
    // Pointers remember objects by id between events. One destroyed or deactivated since then
    // resolves to null here and gets no further events.
    if (id == 0) return nullptr;
    GameObject* go = Scene::Current().FindById(id);
    return Usable(go) ? go : nullptr;
}

// Renews the object pointers in the event data from the stored ids. It has to run before handlers
// are given the data, since earlier handlers or frames may have removed those objects.
void EventSystem::Sync(Pointer& p) {
    p.data.pointerPress = Alive(p.pressId);
    p.data.pointerDrag = Alive(p.dragId);
    p.data.pointerPressRaycast = Alive(p.pressRaycastId);
}

void EventSystem::Process() {
    // Pointers of touches that vanished without an end (Input was reset) are cancelled.
    std::vector<int> stale;
    // Ids are gathered first because PointerCancel erases from m_pointers, which this loop is
    // walking. Negative ids belong to no touch, such as the one Tap uses, and are left alone.
    for (const auto& [id, p] : m_pointers)
        if (id >= 0 && !Input::FindTouch(id)) stale.push_back(id);
    for (int id : stale) PointerCancel(id);

    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.synthetic) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.startPosition);
                // A touch can begin and move within one frame. Pressing at the start and then
                // moving keeps the drag distance measured from where the finger landed.
                if (t.position != t.startPosition) PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
            // A resting finger sends nothing, so Drag arrives only for touches that moved.
            case TouchPhase::Stationary:
                break;
        }
    }
}

void EventSystem::PointerDown(int pointerId, Vector2 sp) {
    // A press for an id that is still down ends the old press first, so its handlers get their
    // PointerUp and EndDrag.
    if (m_pointers.count(pointerId)) PointerCancel(pointerId);
    Pointer p;
    PointerEventData& d = p.data;
    d.pointerId = pointerId;
    d.position = d.pressPosition = sp;
    d.eligibleForClick = true;
    GameObject* hit = HitAt(sp, &p.world);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
    p.pressRaycastId = IdOf(hit);
    GameObject* pressed = HandlerUpwards(hit, PointerEventType::PointerDown);
    // The press belongs to the nearest PointerDown handler, or failing that the nearest click
    // handler. In the second case no PointerDown is sent, but the object still gets PointerUp and
    // can be clicked.
    GameObject* clickable = pressed ? pressed : HandlerUpwards(hit, PointerEventType::PointerClick);
    GameObject* drag = HandlerUpwards(hit, PointerEventType::Drag);
    p.pressId = IdOf(clickable);
    p.dragId = IdOf(drag);
    // Stored before any handler runs, so a handler that cancels or restarts this pointer finds it
    // in the map.
    m_pointers[pointerId] = p;
    Pointer& live = m_pointers[pointerId];
    if (pressed) {
        Sync(live);
        Execute(pressed, PointerEventType::PointerDown, live.data);
    }
    // The PointerDown handler may have removed the pointer, hence the new lookup. The drag target
    // is resolved by id again too, and Execute does nothing if it is gone.
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end() || !drag) return;
    Sync(it->second);
    Execute(Alive(it->second.dragId), PointerEventType::InitializePotentialDrag, it->second.data);
}

void EventSystem::PointerMove(int pointerId, Vector2 sp) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    {
        PointerEventData& d = it->second.data;
        d.delta = sp - d.position;
        d.position = sp;
        d.pointerCurrentRaycast = HitAt(sp);
        // Once lost, the click does not come back: with a threshold of 10, moving 12 pixels away
        // and returning to the start is still no click. World presses ignore this flag and compare
        // distances at release.
        if (Vector2::Distance(sp, d.pressPosition) >= dragThreshold) d.eligibleForClick = false;
    }
    Pointer& p = it->second;
    GameObject* drag = Alive(p.dragId);
    // A drag begins on the move that gives up the click, and `dragging` keeps BeginDrag from being
    // sent twice.
    if (drag && !p.data.dragging && !p.data.eligibleForClick) {
        Sync(p);
        Execute(drag, PointerEventType::BeginDrag, p.data);
        it = m_pointers.find(pointerId);
        if (it == m_pointers.end()) return;
        // Set after the call, so BeginDrag handlers still see `dragging` as false.
        it->second.data.dragging = true;
        GameObject* press = Alive(it->second.pressId);
        // When another object takes the drag, such as a list around a button, the pressed one is
        // released now and forgotten, so it gets neither a second PointerUp nor a click. An object
        // that is both keeps its press until the finger lifts.
        if (press && press != drag) {
            Sync(it->second);
            Execute(press, PointerEventType::PointerUp, it->second.data);
            it = m_pointers.find(pointerId);
            if (it == m_pointers.end()) return;
            it->second.pressId = 0;
        }
    }
    // Looked up again because the handlers above may have removed the object. The move that starts
    // a drag also delivers its first Drag.
    drag = Alive(it->second.dragId);
    if (drag && it->second.data.dragging) {
        Sync(it->second);
        Execute(drag, PointerEventType::Drag, it->second.data);
    }
}

void EventSystem::PointerUp(int pointerId, Vector2 sp) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    // A release away from the last known position counts as a move first, so it can still cross
    // the drag threshold, begin a drag and rule out the click.
    if (sp != it->second.data.position) PointerMove(pointerId, sp);
    it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    // Taken out first: handlers may start new presses of the same pointer.
    Pointer p = it->second;
    m_pointers.erase(it);
    Sync(p);
    p.data.position = sp;
    bool currentIsWorld = false;
    // Hit tested after that last move, since its handlers may have changed what lies under the
    // point.
    GameObject* current = HitAt(sp, &currentIsWorld);
    p.data.pointerCurrentRaycast = current;
    GameObject* press = p.data.pointerPress;
    if (p.world) {
        // A world press hears its release only away from the interface, and
        // is a tap when it ends near where it began.
        if (press && !InterfaceInTheWay(sp, current && !currentIsWorld)) {
            Execute(press, PointerEventType::PointerUp, p.data);
            // The object is checked again because its PointerUp handler may have deactivated it.
            if (Vector2::Distance(sp, p.data.pressPosition) < worldClickPixels && Usable(press))
                Execute(press, PointerEventType::PointerClick, p.data);
        }
    } else {
        if (press) Execute(press, PointerEventType::PointerUp, p.data);
        // A click needs the release to lead up to the same object as the press. Sliding from a
        // button's icon to its label still clicks; ending on another button does not.
        GameObject* clickHandler = HandlerUpwards(current, PointerEventType::PointerClick);
        if (press && p.data.eligibleForClick && clickHandler == press && Usable(press))
            Execute(press, PointerEventType::PointerClick, p.data);
    }
    // EndDrag comes after PointerUp and the click, and the target is resolved anew because those
    // handlers may have removed it.
    GameObject* drag = Alive(p.dragId);
    if (drag && p.data.dragging) Execute(drag, PointerEventType::EndDrag, p.data);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    Pointer p = it->second;
    m_pointers.erase(it);
    Sync(p);
    // Cleared before PointerUp, so handlers can tell from the data that no click will follow;
    // PointerClick is not sent from here.
    p.data.eligibleForClick = false;
    // A world press ends silently (see the header).
    if (GameObject* press = p.data.pointerPress; press && !p.world)
        Execute(press, PointerEventType::PointerUp, p.data);
    if (GameObject* drag = p.data.pointerDrag; drag && p.data.dragging)
        Execute(drag, PointerEventType::EndDrag, p.data);
}

// --------------------------------------------------------------------- taps

GameObject* EventSystem::Tap(Vector2 sp) {
    // Negative, so Process does not take it for a vanished touch and cancel it.
    constexpr int kTapPointer = -1;
    // Taken before the press, because the handlers may close or move what was under the point.
    GameObject* hit = HitAt(sp);
    PointerDown(kTapPointer, sp);
    PointerUp(kTapPointer, sp);
    return hit;
}

namespace {

std::string Describe(const GameObject* go) {
    if (!go) return "nothing";
    std::string path = go->name;
    for (const Transform* t = go->transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return "\"" + path + "\"";
}

// Depth first, parents before children. Inactive objects are included, so FindByPath can fall back
// on them.
void FindNamed(Transform* t, std::string_view name, std::vector<GameObject*>& out) {
    if (t->gameObject()->name == name && !t->gameObject()->destroyed()) out.push_back(t->gameObject());
    for (Transform* c : t->children()) FindNamed(c, name, out);
}

}  // namespace

bool EventSystem::TapObject(GameObject* target) {
    if (!target) {
        Log::Warning("Tap: no such object");
        return false;
    }
    if (!Usable(target)) {
        Log::Warning("Tap on " + Describe(target) + ": the object is not active");
        return false;
    }
    const RectTransform* rt = target->GetComponent<RectTransform>();
    Vector2 sp;
    // The centre below is read from laid-out rectangles, so objects created or moved since the
    // last pass need this one first.
    Canvas::UpdateAllLayouts();
    if (!rt || !RectTransformUtility::ElementCenterOnScreen(*rt, sp)) {
        Log::Warning("Tap on " + Describe(target) + ": not an element of a canvas on screen");
        return false;
    }
    // The tap is sent before the result is checked: if something covers the target, that object
    // receives the press and this returns false. A hit on a child, such as a button's label,
    // counts as the target.
    GameObject* hit = Tap(sp);
    if (!hit || !hit->transform().IsChildOf(&target->transform())) {
        char at[64];
        std::snprintf(at, sizeof at, " at (%.1f, %.1f)", sp.x, sp.y);
        Log::Warning("Tap on " + Describe(target) + at + " hit " + Describe(hit) + " instead");
        return false;
    }
    return true;
}

// Tries the path as the scene resolves it, then lets its first name match at any depth: "Shop/Buy"
// looks for Buy under every object named Shop. Without a slash the whole path is that name and
// `rest` is empty.
GameObject* EventSystem::FindByPath(std::string_view path) {
    Scene& scene = Scene::Current();
    if (GameObject* go = scene.Find(path)) return go;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::vector<GameObject*> named;
    for (Transform* root : scene.roots()) FindNamed(root, first, named);
    GameObject* fallback = nullptr;
    for (GameObject* start : named) {
        GameObject* go = rest.empty() ? start : start->Find(rest);
        if (!go) continue;
        // Among these matches an active object wins over earlier inactive ones. The first inactive
        // one is kept as fallback, so TapObject can report it as not active.
        if (go->activeInHierarchy()) return go;
        if (!fallback) fallback = go;
    }
    return fallback;
}

bool EventSystem::TapPath(std::string_view path) {
    GameObject* go = FindByPath(path);
    // Reported here because TapObject, given null, could not name the path.
    if (!go) {
        Log::Warning("Tap on \"" + std::string(path) + "\": no such object");
        return false;
    }
    return TapObject(go);
}

}  // namespace engine
