#pragma once
// InputState: what Input keeps between frames (the queue of raw events and
// this frame's touches, keys and pinch). Each engine context owns one; only
// Input.cpp reads or writes it.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

struct RawInputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, Wheel, Pinch, Key, FocusLost };
    RawInputEvent(Kind k, int64_t d = 0, Vector2 p = {}) : kind(k), device(d), position(p) {}
    Kind kind;
    int64_t device = 0;
    Vector2 position;
    float value = 0;
    KeyCode key = KeyCode::None;
    bool down = false;
};

struct InputState {
    static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

    std::deque<RawInputEvent> queue;
    std::vector<Touch> touches;  // sorted by fingerId
    std::map<int64_t, int> deviceToFinger;
    bool held[kKeyCount] = {};
    bool pressed[kKeyCount] = {};
    bool released[kKeyCount] = {};
    Vector2 pointer{360, 640};
    bool mouseHeld = false;
    bool mouseSeen = false;

    bool pinchActive = false;
    Vector2 pinchCenter;
    float pinchDistance = 0;
    float pinchIdle = 0;
    float pinchDeltaFrame = 0;
    bool pinchEventThisFrame = false;

    long long lastFrame = -1;
    // Touch ids that began during the frame being built.
    std::vector<int> beganThisFrame;
};

}  // namespace engine
