#pragma once
// Animator: plays the states of an AnimatorController on its object's
// children (cranes swinging, a toast sliding out).
//
// Every Update the current state's time advances by the frame time x speed x
// the state's speed (scaled time, or real time with UpdateMode::UnscaledTime);
// the pose of the clip at that time is written to the bound transforms, events
// passed on the way fire (once per loop), and then at most one transition is
// taken: transitions from any state first, then those of the current state,
// in the order they were defined. A state that does not loop holds its last
// pose until a transition or Play moves on.
//
// Rebind restarts from the default state with the parameters at their
// defaults and the bindings looked up again.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Transform;

class Animator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    // Called with the event's name for every event that fires.
    UiEvent<const std::string&> onEvent;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    void Awake() override;
    void Update() override;

    // Advances by `dt` seconds of animation time before speeds (Update uses the frame time).
    void Step(float dt);

    // Switches to a state at once, at a normalized time; false (logged) when there is no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0);
    void Rebind();

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Listeners for one event name.
    ListenerId AddEventListener(const std::string& eventName, std::function<void()> callback,
                                const void* owner = nullptr);
    bool RemoveEventListener(const std::string& eventName, ListenerId id);

    const AnimatorState* currentState() const { return m_state; }
    std::string currentStateName() const { return m_state ? m_state->name : std::string(); }
    bool IsInState(std::string_view name) const { return m_state && m_state->name == name; }
    // Length in seconds of the current state's clip (0 without one).
    float GetCurrentClipLength() const;
    // Time in the current state as a fraction of its clip; counts up past 1 while looping.
    float normalizedTime() const;
    // Clip length by clip name (0 when missing).
    float GetClipLength(std::string_view clipName) const;

private:
    struct Binding {
        const AnimationCurve* curve;
        uint64_t objectId;
    };
    void Bind();
    void ApplyPose(float clipTime);
    void FireEvents(const AnimationClip& clip, float fromTime, float toTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float prevNormalized, float normalized) const;
    bool TryTransition(float prevNormalized);
    void Enter(const AnimatorState* state, float normalizedTime);
    const AnimationClip* currentClip() const;
    void ResetParameters();

    std::shared_ptr<const AnimatorController> m_controller;
    const AnimatorState* m_state = nullptr;
    float m_time = 0;  // seconds in the current state, unwrapped
    std::map<std::string, bool, std::less<>> m_params;
    std::vector<Binding> m_bindings;
    std::map<std::string, UiEvent<>, std::less<>> m_eventListeners;
    bool m_bound = false;
};

}  // namespace engine
