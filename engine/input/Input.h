#pragma once
// Input: the touches, keys and pinch of the current frame.
//
// The platform layer feeds raw events as they arrive (Feed...); at the input
// stage of every frame BeginFrame turns the queue into this frame's state,
// which the event system, the camera and the window framework read. The
// state belongs to the current engine context (EngineContext).
//
//   touches     - SDL touch fingers, and the left mouse button as one more
//                 touch; ids are the lowest free numbers from 0, so the mouse
//                 (or the first finger) is touch 0
//   pinch       - the mouse wheel and a trackpad pinch become a synthetic
//                 two-touch pinch around the pointer (ids 100 and 101, marked
//                 synthetic) whose finger distance grows with zoom-in; it ends
//                 0.2 s after the last wheel or pinch event. pinchDelta() gives
//                 the change of finger distance of this frame for any pinch.
//   keys        - held, pressed this frame and released this frame
//
// A touch changes phase at most once per frame: when a press and its release
// arrive within one frame, the release is kept for the next frame, so a quick
// tap is never lost and every touch is seen as Began before Ended. Events
// after the one that had to wait stay queued too, so their order is kept.
//
// Screen points are pixels, origin bottom-left, y up (see Screen).
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;   // movement since the previous frame
    Vector2 startPosition;   // where it began
    bool synthetic = false;  // one of the two fingers of a wheel or trackpad pinch
    bool fromMouse = false;
};

enum class KeyCode {
    None = 0,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    // ---- platform side: raw events, applied at the next BeginFrame.
    // `deviceFingerId` is the platform's own id of a finger (SDL's fingerId).
    static void FeedTouchDown(int64_t deviceFingerId, Vector2 position);
    static void FeedTouchMove(int64_t deviceFingerId, Vector2 position);
    static void FeedTouchUp(int64_t deviceFingerId, Vector2 position);
    static void FeedTouchCancel(int64_t deviceFingerId);
    // The left mouse button: one touch while held.
    static void FeedMouseButton(bool down, Vector2 position);
    static void FeedMouseMove(Vector2 position);
    // Wheel notches, positive away from the user (zoom in: fingers apart).
    static void FeedWheel(float notches);
    // Trackpad pinch: change of the distance between the fingers, in pixels
    // (positive: apart). SDL's normalised dDist times the screen diagonal.
    static void FeedPinch(float distanceDelta);
    static void FeedKey(KeyCode key, bool down);
    // Focus lost: every touch is cancelled and every key released.
    static void FeedFocusLost();

    // ---- frame side
    // Applies the queued events. Runs once per frame at the input stage (a
    // second call in the same frame does nothing).
    static void BeginFrame();

    static int touchCount();
    // The i-th touch in order of their ids; a default touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The touch with this id, nullptr if none.
    static const Touch* FindTouch(int fingerId);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Last known pointer position (mouse or latest touch).
    static Vector2 mousePosition();
    // True once the platform has reported a mouse (headless runs have none).
    static bool mousePresent();
    static bool GetMouseButton();

    // Change of the finger distance of a two-touch pinch this frame, pixels
    // (positive: fingers apart). 0 without a pinch.
    static float pinchDelta();
    static bool pinching();

    static constexpr int kPinchFingerA = 100;
    static constexpr int kPinchFingerB = 101;
    static constexpr float kWheelNotchPixels = 40.0f;
    static constexpr float kPinchStartDistance = 200.0f;
    static constexpr float kPinchMinDistance = 20.0f;
    static constexpr float kPinchIdleSeconds = 0.2f;

    // A fresh state with nothing queued (a fresh engine context starts so).
    static void Reset();
};

}  // namespace engine
