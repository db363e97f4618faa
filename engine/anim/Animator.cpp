// Animator: bindings, the clock, events, transitions and parameters.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// The old state pointer belongs to the old controller, so it is dropped along with the bindings.
// Parameters are reset here too, so that they can be set before Awake has run. A null controller
// leaves the Animator idle. Listeners added by event name are kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_state = nullptr;
    m_bound = false;
    m_time = 0;
    ResetParameters();
    // Once awake the children exist and can be bound now; during a template
    // build this waits for Awake.
    if (m_controller && gameObject() && gameObject()->activeInHierarchy()) Rebind();
}

// Rebind starts over, so a state played or a parameter set before this point returns to its
// default.
void Animator::Awake() {
    if (m_controller) Rebind();
}

void Animator::Update() {
    Step(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// ----------------------------------------------------------------- bindings

void Animator::Bind() {
    // Bindings cover the curves of all clips at once, so changing state needs no new lookups. The
    // bound flag is set even if paths are missing, which keeps Step from searching and warning
    // again every frame; children created later are found only by another Rebind.
    m_bindings.clear();
    m_bound = true;
    if (!m_controller || !gameObject()) return;
    for (const AnimationClip& clip : m_controller->clips)
        for (const AnimationCurve& curve : clip.curves) {
            GameObject* target = curve.path.empty() ? gameObject() : gameObject()->Find(curve.path);
            if (!target) {
                Log::Warning("Animator on \"" + gameObject()->name + "\": clip \"" + clip.name +
                             "\" animates \"" + curve.path + "\", which does not exist");
                continue;
            }
            // The object is held by id, not by pointer, because it may be destroyed while bound.
            // The curve pointer is good only as long as this controller's curves stay in place.
            m_bindings.push_back({&curve, target->instanceId()});
        }
}

// Null when there is no state, when the state names no clip, or when FindClip does not find the
// name.
const AnimationClip* Animator::currentClip() const {
    return m_state && m_controller && !m_state->clip.empty() ? m_controller->FindClip(m_state->clip)
                                                             : nullptr;
}

void Animator::ApplyPose(float clipTime) {
    const AnimationClip* clip = currentClip();
    if (!clip) return;
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return;
    for (const Binding& b : m_bindings) {
        // Picks out the current clip's bindings by checking whether the curve lies inside that
        // clip's own array.
        if (b.curve < clip->curves.data() || b.curve >= clip->curves.data() + clip->curves.size()) continue;
        GameObject* go = scene->FindById(b.objectId);
        if (!go || go->destroyed()) continue;
        const Vector3 v = b.curve->Evaluate(clipTime);
        Transform& t = go->transform();
        switch (b.curve->property) {
            case AnimProperty::LocalPosition:
                t.SetLocalPosition(v);
                break;
            case AnimProperty::LocalRotation:
                t.SetLocalEulerAngles(v);
                break;
            case AnimProperty::LocalScale:
                t.SetLocalScale(v);
                break;
        }
    }
}

// -------------------------------------------------------------------- clock

float Animator::GetCurrentClipLength() const {
    const AnimationClip* clip = currentClip();
    return clip ? clip->length : 0.0f;
}

float Animator::GetClipLength(std::string_view clipName) const {
    const AnimationClip* clip = m_controller ? m_controller->FindClip(clipName) : nullptr;
    return clip ? clip->length : 0.0f;
}

// Keeps counting past 1 in a looping state: 5 seconds into a 2 second clip is 2.5. ExitTimeReached
// relies on this to tell the loops apart.
float Animator::normalizedTime() const {
    const AnimationClip* clip = currentClip();
    const float length = clip ? clip->length : 1.0f;  // a state without a clip counts one second
    return length > 0 ? m_time / length : 0.0f;
}

// Starts a state and poses it at once, without firing events. In a 2 second clip, a normalized
// time of 2.5 becomes 5 seconds and is posed at 1 second if the state loops, or is held at 2 if it
// does not. A null state is allowed and leaves nothing playing.
void Animator::Enter(const AnimatorState* state, float normalizedTime) {
    m_state = state;
    const AnimationClip* clip = currentClip();
    const float length = clip ? clip->length : 1.0f;
    m_time = std::max(0.0f, normalizedTime) * length;
    if (clip && !state->loop) m_time = std::min(m_time, length);
    ApplyPose(clip && state->loop ? std::fmod(m_time, length) : m_time);
}

void Animator::Step(float dt) {
    if (!m_controller) return;
    if (!m_bound) Bind();
    if (!m_state) Enter(m_controller->DefaultState(), 0);
    if (!m_state) return;
    const AnimatorState* state = m_state;
    const AnimationClip* clip = currentClip();
    const float prevNormalized = normalizedTime();
    const float from = m_time;
    // Negative factors count as zero, so time never runs backwards here; FireEvents expects a
    // forward interval.
    m_time += std::max(0.0f, dt) * std::max(0.0f, speed) * std::max(0.0f, state->speed);
    if (clip) {
        if (!state->loop) m_time = std::min(m_time, clip->length);
        // The pose comes before the events, so listeners see the objects where this step put them.
        ApplyPose(state->loop ? std::fmod(m_time, clip->length) : m_time);
        // Fired events are counted from where the state entered: an event at
        // the very start fires on its first step.
        FireEvents(*clip, from == 0 ? -1e-6f : from, m_time);
        // The new state has its own clock, so prevNormalized no longer applies to it.
        if (m_state != state) return;  // an event switched the state
    }
    TryTransition(prevNormalized);
}

// Fires the events in the interval after fromTime up to and including toTime, so one on the
// boundary between two steps fires once. A non-looping state held at its end has an empty interval
// and fires nothing more.
void Animator::FireEvents(const AnimationClip& clip, float fromTime, float toTime) {
    if (toTime <= fromTime || clip.events.empty() || clip.length <= 0) return;
    const AnimatorState* state = m_state;
    const float len = clip.length;
    // A long step may span several loops. With a 2 second clip going from 3.9 to 4.6, loops 1 and
    // 2 are checked, and an event at 0.25 fires for loop 2, at 4.5 seconds.
    const long long firstLoop =
        state->loop ? static_cast<long long>(std::floor(std::max(0.0f, fromTime) / len)) : 0;
    const long long lastLoop = state->loop ? static_cast<long long>(std::floor(toTime / len)) : 0;
    for (long long k = firstLoop; k <= lastLoop; ++k)
        for (const AnimationEvent& ev : clip.events) {
            const float at = static_cast<float>(k) * len + ev.normalizedTime * len;
            if (at <= fromTime || at > toTime) continue;
            const std::string name = ev.name;  // the controller may be swapped by a listener
            onEvent.Invoke(name);
            if (auto it = m_eventListeners.find(name); it != m_eventListeners.end()) it->second.Invoke();
            // A listener that switched the state ends the old state's remaining events.
            if (m_state != state) return;
        }
}

// -------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list always does. A parameter that is not declared
    // fails the transition.
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = m_controller->FindParameter(c.parameter);
        auto it = m_params.find(c.parameter);
        if (!p || it == m_params.end()) return false;
        // A trigger only needs to be set; the condition's value is ignored for it.
        if (p->type == AnimatorParameterType::Trigger ? !it->second : it->second != c.value) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float prevNormalized, float normalized) const {
    // Without a loop the exit time stays reached once passed, so a condition that comes true later
    // can still take the transition. In a loop it counts only in the step that crosses it.
    if (!m_state->loop || !currentClip()) return normalized >= t.exitTime;
    // In every loop: passed k + exitTime for some loop k during this step.
    const float first = std::ceil(prevNormalized - t.exitTime);
    // With exitTime 0.75, a step from 1.7 to 1.8 gives k = 1 and crosses 1.75. The clamp matters
    // for exit times above 1: with 1.5, a step from 0.1 would otherwise look for a crossing at
    // 0.5.
    const float k = std::max(0.0f, first);
    const float at = k + t.exitTime;
    return at > prevNormalized && at <= normalized;
}

// Takes at most one transition per step. Any-state transitions are tried first, then those leaving
// the current state, each group in the controller's order.
bool Animator::TryTransition(float prevNormalized) {
    const float now = normalizedTime();
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : m_controller->transitions) {
            const bool fromAny = t.from.empty();
            if (pass == 0 ? !fromAny : (fromAny || t.from != m_state->name)) continue;
            if (fromAny && t.to == m_state->name) continue;  // any-state never restarts the state it is in
            if (!ConditionsHold(t)) continue;
            if (t.hasExitTime && !ExitTimeReached(t, prevNormalized, now)) continue;
            // Triggers are used up only by the transition that is taken; one that fails its
            // conditions or exit time leaves them set for later steps.
            for (const AnimatorCondition& c : t.conditions)
                if (const AnimatorParameter* p = m_controller->FindParameter(c.parameter);
                    p && p->type == AnimatorParameterType::Trigger)
                    m_params[c.parameter] = false;
            if (const AnimatorState* to = m_controller->FindState(t.to)) Enter(to, 0);
            return true;
        }
    return false;
}

// Jumps straight to a state, ignoring transitions and leaving parameters as they are. Playing the
// current state again restarts it at the given time. An unknown name warns and changes nothing.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!m_controller) {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) +
                     "\": no controller to play \"" + std::string(stateName) + "\"");
        return false;
    }
    const AnimatorState* state = m_controller->FindState(stateName);
    if (!state) {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) +
                     "\": no state \"" + std::string(stateName) + "\"");
        return false;
    }
    if (!m_bound) Bind();
    Enter(state, normalizedTime);
    return true;
}

// Binding must come before Enter, which poses the objects through the bindings.
void Animator::Rebind() {
    ResetParameters();
    Bind();
    m_state = nullptr;
    if (m_controller) Enter(m_controller->DefaultState(), 0);
}

// --------------------------------------------------------------- parameters

void Animator::ResetParameters() {
    m_params.clear();
    if (!m_controller) return;
    // Triggers start unset whatever default the controller declares.
    for (const AnimatorParameter& p : m_controller->parameters)
        m_params[p.name] = p.type == AnimatorParameterType::Bool ? p.defaultValue : false;
}

namespace {

// Looks up a parameter that must have the given type; a wrong name or type logs a warning and
// returns null, so the setters below never add an undeclared entry to m_params.
const AnimatorParameter* Param(const AnimatorController* c, std::string_view name, AnimatorParameterType type,
                               const GameObject* go) {
    const AnimatorParameter* p = c ? c->FindParameter(name) : nullptr;
    if (!p || p->type != type)
        Log::Warning("Animator on \"" + (go ? go->name : std::string()) + "\": no " +
                     (type == AnimatorParameterType::Bool ? "bool" : "trigger") + " parameter \"" +
                     std::string(name) + "\"");
    return p && p->type == type ? p : nullptr;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    if (Param(m_controller.get(), name, AnimatorParameterType::Bool, gameObject()))
        m_params[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    // Reads the stored flag without checking its type, so a set trigger also reads as true;
    // unknown names read as false with no warning.
    auto it = m_params.find(name);
    return it != m_params.end() && it->second;
}

// The trigger stays set until a transition consumes it, ResetTrigger clears it or the parameters
// are reset.
void Animator::SetTrigger(std::string_view name) {
    if (Param(m_controller.get(), name, AnimatorParameterType::Trigger, gameObject()))
        m_params[std::string(name)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param(m_controller.get(), name, AnimatorParameterType::Trigger, gameObject()))
        m_params[std::string(name)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorParameter* p = m_controller ? m_controller->FindParameter(name) : nullptr;
    return p && p->type == AnimatorParameterType::Trigger && GetBool(name);
}

// The name is not checked against the clips, so a listener may be added before the controller that
// fires it is set.
ListenerId Animator::AddEventListener(const std::string& eventName, std::function<void()> callback,
                                      const void* owner) {
    return m_eventListeners[eventName].AddListener(std::move(callback), owner);
}

bool Animator::RemoveEventListener(const std::string& eventName, ListenerId id) {
    // Uses find rather than the index operator, so an unknown name returns false without creating
    // an empty entry.
    auto it = m_eventListeners.find(eventName);
    return it != m_eventListeners.end() && it->second.RemoveListener(id);
}

}  // namespace engine
