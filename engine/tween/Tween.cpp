/*
 * A handle holds just an id and looks its entry up in the current TweenManager on every call, so
 * it never keeps a pointer that could outlive the tween. Setters write straight into the entry and
 * return the handle for chaining; when the lookup finds nothing they change nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

TweenManager::Entry* EntryOf(uint64_t id) {
    return id ? TweenManager::Get().Find(id) : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    return EntryOf(m_id) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenManager::Entry* e = EntryOf(m_id);
    return e && !e->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = EntryOf(m_id)) e->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once the tween has started its delay has been used up, so a later call is ignored. Negative
    // delays become 0.
    if (auto* e = EntryOf(m_id); e && !e->started) e->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* e = EntryOf(m_id)) e->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* e = EntryOf(m_id)) {
        // Any negative count means endless, and 0 is raised to 1: a tween plays at least once.
        e->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        e->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
    if (auto* e = EntryOf(m_id)) {
        const uint64_t id = target ? target->instanceId() : 0;
        if (id != e->targetId) e->component = nullptr;  // the component check belongs to the old target
        e->targetId = id;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* e = EntryOf(m_id)) e->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* e = EntryOf(m_id)) e->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (auto* e = EntryOf(m_id)) e->paused = true;
}

void Tween::Play() {
    if (auto* e = EntryOf(m_id)) e->paused = false;
}

void Tween::Kill(bool complete) {
    // Goes through the manager, which knows whether the entry can be erased now or must wait for a
    // running update.
    if (m_id) TweenManager::Get().Kill(m_id, complete);
}

float Tween::duration() const {
    const auto* e = EntryOf(m_id);
    return e ? e->duration : 0.0f;
}

float Tween::elapsed() const {
    const auto* e = EntryOf(m_id);
    return e ? e->elapsed : 0.0f;
}

}  // namespace engine
