// Input: the event queue, the per-frame touch and key state, and the
// synthetic pinch made from wheel and trackpad events.
//
//   state        - the InputState of the current engine context
//   queue        - Feed... functions
//   frame        - BeginFrame and the Apply step of each event kind
//   queries      - touches, keys, pointer, pinch
#include "engine/input/Input.h"

#include <algorithm>
#include <limits>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

// The mouse shares deviceToFinger with the platform's finger ids, so it needs a key of its own;
// the lowest int64 value keeps it apart unless a platform finger uses that same id.
constexpr int64_t kMouseDevice = std::numeric_limits<int64_t>::min();

// ------------------------------------------------------------------ state

using RawEvent = RawInputEvent;
constexpr int kKeyCount = InputState::kKeyCount;

// The input of the current engine context.
InputState& S() {
    return EngineContext::Current().input();
}

// Feeding only queues. The queries keep returning the old state until BeginFrame applies the
// event.
void Push(RawEvent e) {
    S().queue.push_back(e);
}

Touch* FindMutable(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Tries ids upward from 0 against the listed touches. A touch that ended this frame is still
// listed and still blocks its id: with 0 just ended and 1 held, a new press gets 2.
int LowestFreeFingerId() {
    for (int id = 0;; ++id) {
        if (id == Input::kPinchFingerA || id == Input::kPinchFingerB) continue;
        if (!FindMutable(id)) return id;
    }
}

// Inserting in id order keeps GetTouch's index order valid. The insertion can move the vector's
// elements, so a Touch pointer taken earlier must not be used afterwards.
void InsertTouch(const Touch& t) {
    auto& list = S().touches;
    auto it = std::lower_bound(list.begin(), list.end(), t.fingerId,
                               [](const Touch& a, int id) { return a.fingerId < id; });
    list.insert(it, t);
}

bool BeganThisFrame(int fingerId) {
    const auto& b = S().beganThisFrame;
    return std::find(b.begin(), b.end(), fingerId) != b.end();
}

// Deltas add up over all moves of one frame: from x 10 to 14 and then 17 gives 7. A touch in phase
// Began keeps that phase, so its first frame is still seen as a beginning.
void MoveTouch(Touch& t, Vector2 position) {
    const Vector2 delta = position - t.position;
    if (delta == Vector2::zero()) return;
    t.deltaPosition += delta;
    t.position = position;
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

// ------------------------------------------------------------------ frame

bool ApplyTouchDown(const RawEvent& e) {
    InputState& s = S();
    s.pointer = e.position;
    s.mouseSeen = s.mouseSeen || e.device == kMouseDevice;
    if (e.device == kMouseDevice) s.mouseHeld = true;
    if (auto it = s.deviceToFinger.find(e.device); it != s.deviceToFinger.end()) {
        // A second press of a finger we think is down: its release was lost.
        if (Touch* t = FindMutable(it->second)) MoveTouch(*t, e.position);
        return true;
    }
    Touch t;
    t.fingerId = LowestFreeFingerId();
    t.phase = TouchPhase::Began;
    t.position = t.startPosition = e.position;
    t.fromMouse = e.device == kMouseDevice;
    InsertTouch(t);
    s.deviceToFinger[e.device] = t.fingerId;
    // ApplyTouchEnd looks the id up here to hold back a release that arrives in the same frame.
    s.beganThisFrame.push_back(t.fingerId);
    return true;
}

bool ApplyTouchMove(const RawEvent& e) {
    InputState& s = S();
    s.pointer = e.position;
    s.mouseSeen = s.mouseSeen || e.device == kMouseDevice;
    auto it = s.deviceToFinger.find(e.device);
    // A device without a touch, such as a mouse moving with its button up, has only updated the
    // pointer by now.
    if (it == s.deviceToFinger.end()) return true;
    if (Touch* t = FindMutable(it->second)) MoveTouch(*t, e.position);
    return true;
}

bool ApplyTouchEnd(const RawEvent& e, TouchPhase phase) {
    InputState& s = S();
    auto it = s.deviceToFinger.find(e.device);
    // Reached when the touch is already gone, for example when a release arrives after focus loss
    // cleared the map. The event counts as consumed, since waiting would block the queue for good.
    if (it == s.deviceToFinger.end()) {
        if (e.device == kMouseDevice) s.mouseHeld = false;
        return true;
    }
    // One phase change per frame: a touch that began in this frame ends in the next.
    if (BeganThisFrame(it->second)) return false;
    // A cancel event carries only a default position, so neither the pointer nor the touch may be
    // moved to it.
    if (phase == TouchPhase::Ended) s.pointer = e.position;
    if (e.device == kMouseDevice) s.mouseHeld = false;
    if (Touch* t = FindMutable(it->second)) {
        if (phase == TouchPhase::Ended) MoveTouch(*t, e.position);
        t->phase = phase;
    }
    // The device is free again at once, while its touch stays listed until the next frame. If the
    // device presses again in this frame, it becomes a new touch with another id. The erase comes
    // last because the iterator is read above.
    s.deviceToFinger.erase(it);
    return true;
}

// Puts the two fingers on a horizontal line around the centre: centre x 360 and distance 200 give
// x 260 and 460.
void PlacePinchTouches() {
    InputState& s = S();
    const Vector2 half{s.pinchDistance * 0.5f, 0};
    if (Touch* a = FindMutable(Input::kPinchFingerA)) MoveTouch(*a, s.pinchCenter - half);
    if (Touch* b = FindMutable(Input::kPinchFingerB)) MoveTouch(*b, s.pinchCenter + half);
}

bool ApplyPinch(float distanceDelta) {
    InputState& s = S();
    if (!s.pinchActive) {
        // The touches of the previous pinch may still be listed as Ended this frame.
        if (FindMutable(Input::kPinchFingerA) || FindMutable(Input::kPinchFingerB)) return false;
        s.pinchActive = true;
        // The centre is taken once, at the start, so later pointer movement does not drag a
        // running pinch along.
        s.pinchCenter = s.pointer;
        s.pinchDistance = Input::kPinchStartDistance;
        for (int id : {Input::kPinchFingerA, Input::kPinchFingerB}) {
            Touch t;
            t.fingerId = id;
            t.phase = TouchPhase::Began;
            t.synthetic = true;
            const float side = id == Input::kPinchFingerA ? -0.5f : 0.5f;
            // Both fingers start at the starting distance, before this event's own change is
            // applied below. A first notch of 40 pixels thus leaves startPosition 100 pixels from
            // the centre and position 120, with the phase still Began.
            t.position = t.startPosition = s.pinchCenter + Vector2{s.pinchDistance * side, 0};
            InsertTouch(t);
            s.beganThisFrame.push_back(id);
        }
    }
    // The frame's delta counts what is left after the lower limit, not what was asked for: at
    // distance 40, a change of -40 stops at 20 and adds only -20.
    const float next = std::max(Input::kPinchMinDistance, s.pinchDistance + distanceDelta);
    s.pinchDeltaFrame += next - s.pinchDistance;
    s.pinchDistance = next;
    s.pinchIdle = 0;
    s.pinchEventThisFrame = true;
    PlacePinchTouches();
    return true;
}

bool ApplyKey(const RawEvent& e) {
    InputState& s = S();
    const int k = static_cast<int>(e.key);
    // None and values outside the table are consumed without effect, which keeps the array
    // accesses below in range.
    if (k <= 0 || k >= kKeyCount) return true;
    if (e.down) {
        if (s.held[k]) return true;  // key repeat
        // A press after a release in the same frame waits. Down, up, down queued together
        // therefore take three frames, one change in each.
        if (s.released[k]) return false;
        s.held[k] = s.pressed[k] = true;
    } else {
        // The key is already up, for example because focus loss released it before the real
        // release arrived.
        if (!s.held[k]) return true;
        if (s.pressed[k]) return false;
        s.held[k] = false;
        s.released[k] = true;
    }
    return true;
}

// Only marks the two touches; they stay listed for the rest of this frame, and the next BeginFrame
// removes them.
void EndPinch(TouchPhase phase) {
    InputState& s = S();
    if (!s.pinchActive) return;
    s.pinchActive = false;
    for (int id : {Input::kPinchFingerA, Input::kPinchFingerB})
        if (Touch* t = FindMutable(id)) t->phase = phase;
}

// Does not wait as a normal release does: a touch that began this frame goes straight to Canceled,
// and a key pressed this frame reports both pressed and released. The synthetic touches are in the
// same list, so the loop cancels them too and only the pinch flag is left to clear.
bool ApplyFocusLost() {
    InputState& s = S();
    for (Touch& t : s.touches)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    s.deviceToFinger.clear();
    s.mouseHeld = false;
    s.pinchActive = false;
    for (int k = 0; k < kKeyCount; ++k)
        if (s.held[k]) {
            s.held[k] = false;
            s.released[k] = true;
        }
    return true;
}

// Returns true when the event is used up, even if it had no effect, and false when it must wait
// for the next frame. A handler has to decide to wait before it changes any state, because the
// same event is applied again.
bool Apply(const RawEvent& e) {
    switch (e.kind) {
        case RawEvent::Kind::TouchDown:
            return ApplyTouchDown(e);
        case RawEvent::Kind::TouchMove:
            return ApplyTouchMove(e);
        case RawEvent::Kind::TouchUp:
            return ApplyTouchEnd(e, TouchPhase::Ended);
        case RawEvent::Kind::TouchCancel:
            return ApplyTouchEnd(e, TouchPhase::Canceled);
        case RawEvent::Kind::Wheel:
            return ApplyPinch(e.value * Input::kWheelNotchPixels);
        case RawEvent::Kind::Pinch:
            return ApplyPinch(e.value);
        case RawEvent::Kind::Key:
            return ApplyKey(e);
        case RawEvent::Kind::FocusLost:
            return ApplyFocusLost();
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ queue

void Input::FeedTouchDown(int64_t id, Vector2 p) {
    Push({RawEvent::Kind::TouchDown, id, p});
}
void Input::FeedTouchMove(int64_t id, Vector2 p) {
    Push({RawEvent::Kind::TouchMove, id, p});
}
void Input::FeedTouchUp(int64_t id, Vector2 p) {
    Push({RawEvent::Kind::TouchUp, id, p});
}
void Input::FeedTouchCancel(int64_t id) {
    Push({RawEvent::Kind::TouchCancel, id, {}});
}
void Input::FeedMouseButton(bool down, Vector2 p) {
    Push({down ? RawEvent::Kind::TouchDown : RawEvent::Kind::TouchUp, kMouseDevice, p});
}
void Input::FeedMouseMove(Vector2 p) {
    // While the button is held the mouse is a touch and moves it; otherwise
    // only the pointer position changes.
    Push({RawEvent::Kind::TouchMove, kMouseDevice, p});
}
void Input::FeedWheel(float notches) {
    RawEvent e{RawEvent::Kind::Wheel};
    e.value = notches;
    Push(e);
}
void Input::FeedPinch(float distanceDelta) {
    RawEvent e{RawEvent::Kind::Pinch};
    e.value = distanceDelta;
    Push(e);
}
void Input::FeedKey(KeyCode key, bool down) {
    RawEvent e{RawEvent::Kind::Key};
    e.key = key;
    e.down = down;
    Push(e);
}
void Input::FeedFocusLost() {
    Push({RawEvent::Kind::FocusLost});
}

// ------------------------------------------------------------------ frame

void Input::BeginFrame() {
    InputState& s = S();
    const long long frame = Time::frameCount();
    // A second run in one frame would clear pressed and released before their readers saw them.
    // The initial lastFrame of -1 lets frame 0 through.
    if (frame == s.lastFrame) return;
    s.lastFrame = frame;

    // What ended last frame is gone now; the rest stands still until moved.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    std::fill(std::begin(s.pressed), std::end(s.pressed), false);
    std::fill(std::begin(s.released), std::end(s.released), false);
    s.beganThisFrame.clear();
    s.pinchDeltaFrame = 0;
    s.pinchEventThisFrame = false;

    while (!s.queue.empty()) {
        // The event is popped only after it was accepted: the handlers hold a reference into the
        // queue, and a refused event has to stay at the front.
        if (!Apply(s.queue.front())) break;
        s.queue.pop_front();
    }

    // Runs after the queue so that an event of this frame keeps the pinch alive. ApplyPinch sets
    // the idle time back to 0; with frames of 0.1 s the pinch ends in the second frame without an
    // event.
    if (s.pinchActive && !s.pinchEventThisFrame) {
        s.pinchIdle += Time::unscaledDeltaTime();
        if (s.pinchIdle >= kPinchIdleSeconds) EndPinch(TouchPhase::Ended);
    }
}

// ------------------------------------------------------------------ queries

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& list = S().touches;
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[index];
}

// This is the live list, not a copy; the next BeginFrame changes it.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

// Points into the touch list, so don't keep the pointer across a BeginFrame or Reset.
const Touch* Input::FindTouch(int fingerId) {
    return FindMutable(fingerId);
}

bool Input::GetKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && S().held[k];
}
bool Input::GetKeyDown(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && S().pressed[k];
}
bool Input::GetKeyUp(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && S().released[k];
}

Vector2 Input::mousePosition() {
    return S().pointer;
}
bool Input::mousePresent() {
    return S().mouseSeen;
}
bool Input::GetMouseButton() {
    return S().mouseHeld;
}

// Without a synthetic pinch, exactly two real touches that are still down count; a third finger
// makes this false.
bool Input::pinching() {
    if (S().pinchActive) return true;
    int real = 0;
    for (const Touch& t : S().touches)
        if (!t.synthetic && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ++real;
    return real == 2;
}

float Input::pinchDelta() {
    InputState& s = S();
    // The synthetic pinch takes precedence over real fingers. The second test keeps this frame's
    // change when focus loss ended the pinch after it was applied.
    if (s.pinchActive || s.pinchDeltaFrame != 0) return s.pinchDeltaFrame;
    // Two real fingers: how much farther apart they are than a frame ago.
    const Touch* two[2] = {nullptr, nullptr};
    int n = 0;
    for (const Touch& t : s.touches) {
        if (t.synthetic) continue;
        if (n == 2) return 0;
        two[n++] = &t;
    }
    // A touch that has just begun has no earlier frame to compare with. Ended touches do count
    // here, unlike in pinching(), so the last movement before a finger lifts is still reported.
    if (n != 2 || two[0]->phase == TouchPhase::Began || two[1]->phase == TouchPhase::Began) return 0;
    const float now = Vector2::Distance(two[0]->position, two[1]->position);
    // Subtracting each delta gives last frame's positions. Fingers going from x 100 and 300 to 90
    // and 320 were 200 apart and are now 230, so the result is 30.
    const float before =
        Vector2::Distance(two[0]->position - two[0]->deltaPosition, two[1]->position - two[1]->deltaPosition);
    return now - before;
}

// Also sets lastFrame back to -1, so BeginFrame can run again within the same frame.
void Input::Reset() {
    S() = InputState{};
}

}  // namespace engine
