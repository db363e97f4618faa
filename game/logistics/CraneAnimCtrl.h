#pragma once
// CraneAnimCtrl: the clock of a crane's two swings. "Get" reaches for a
// container on the floor's stack, "Put" swings it over a ship. Each has one
// event at 90 % of its clip (AnimEvent); the get event starts the reach, the
// put event drops the container and pays. The clock runs on the animator's
// speed, so the whole loop scales with it; after Get the crane holds until it
// may put (CanPut).
#include <functional>
#include <string>

namespace engine {
class Animator;
}
class CraneView;

// A timed event of one play of a clip: fires once when the clock passes `time`.
struct AnimEvent {
    bool IsOpen = false;
    std::function<void()> action;
    float time = 0;

    void CheckEvent(float timer) {
        if (IsOpen || timer <= time) return;
        IsOpen = true;
        if (action) action();
    }
    void Reset() { IsOpen = false; }
};

class CraneAnimCtrl {
public:
    static constexpr float EVENT_POINT = 0.9f;

    engine::Animator* anim = nullptr;
    CraneView* craneView = nullptr;
    std::string putAnimName;
    std::string getAnimName;
    float getAnimLength = 0;
    float putAnimLength = 0;
    float animTimer = 0;
    std::string curAnimName;
    bool CanPut = false;
    AnimEvent getEvent;
    AnimEvent putEvent;

    // Reads the lengths of the clips whose names contain "Put" and "Get".
    explicit CraneAnimCtrl(engine::Animator* _anim);
    // Binds the crane's two events and starts the get swing.
    void SetView(CraneView* view);
    void PlayGetAnim();
    void PlayPutAnim();
    void SetCanPut(bool flag) { CanPut = flag; }
    void m_Update(float dt);
    // One whole loop (get + put) in seconds at animator speed 1.
    float CycleLength() const { return getAnimLength + putAnimLength; }

private:
    void Play(const std::string& name, AnimEvent& event);
};
