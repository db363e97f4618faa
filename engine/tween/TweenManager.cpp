// TweenManager: the update loop, completion and killing.
#include "engine/tween/TweenManager.h"

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

TweenManager& TweenManager::Get() {
    return EngineContext::Current().tweens();
}

Tween TweenManager::Add(std::unique_ptr<Entry> entry) {
    // Ids count up from 1, which leaves 0 to mean "no tween" and makes the map's key order the
    // creation order.
    entry->id = m_nextId++;
    entry->createdFrame = Time::frameCount();
    const uint64_t id = entry->id;
    m_entries.emplace(id, std::move(entry));
    return Tween(id);
}

TweenManager::Entry* TweenManager::Find(uint64_t id) {
    auto it = m_entries.find(id);
    // A killed entry can stay in the map until the update ends; to callers it is already gone.
    return it == m_entries.end() || it->second->killed ? nullptr : it->second.get();
}

bool TweenManager::TargetAlive(const Entry& e) const {
    if (e.targetId == 0) return true;
    const GameObject* go = Scene::Current().FindById(e.targetId);
    if (!go || go->destroyed()) return false;
    if (!e.component) return true;
    // The stored pointer is only compared with the object's present components, and not followed,
    // because the component may have been freed.
    for (int i = 0; i < go->componentCount(); ++i)
        if (const Component* c = go->GetComponentAt(i); c == e.component) return !c->destroyed();
    return false;
}

void TweenManager::Finish(Entry& e) {
    if (e.killed) return;
    e.killed = true;  // before the callbacks: OnComplete may kill or complete it again
    if (!TargetAlive(e)) return;
    // Completing a tween that is still in its delay must read the start values first, since apply
    // interpolates from them.
    if (!e.started) {
        e.started = true;
        if (e.begin) e.begin();
    }
    // A yoyo that ends on a backward loop ends where it started.
    const int lastLoop = e.loops < 0 ? e.loopsDone : e.loops - 1;
    // Two yoyo loops give lastLoop = 1, which is odd, so the tween ends at progress 0. An endless
    // tween uses the loop it is in. The 0 or 1 goes to apply without easing.
    const bool backwards = e.loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    if (e.apply) e.apply(backwards ? 0.0f : 1.0f);
    if (e.onUpdate) e.onUpdate();
    if (e.onComplete) e.onComplete();
}

void TweenManager::Update(float dt, float unscaledDt) {
    // While this is above 0, Kill and KillAll only mark entries, so a callback can end its own
    // tween without destroying the function being run. A count, unlike a flag, also covers an
    // update started inside a callback.
    ++m_updating;
    const long long frame = Time::frameCount();
    // Callbacks may add or kill tweens, so the loop walks a copy of the ids and looks each one up
    // again.
    std::vector<uint64_t> ids;
    ids.reserve(m_entries.size());
    for (const auto& [id, e] : m_entries) ids.push_back(id);
    for (uint64_t id : ids) {
        Entry* e = Find(id);
        if (!e || e->createdFrame == frame) continue;
        if (!TargetAlive(*e)) {
            e->killed = true;  // dies with its target, without completing
            continue;
        }
        if (e->paused) continue;
        float step = e->unscaled ? unscaledDt : dt;
        if (e->delayElapsed < e->delay) {
            e->delayElapsed += step;
            if (e->delayElapsed < e->delay) continue;
            // The time left over after the delay goes to the tween: delay 0.5 with 0.53 elapsed
            // leaves a step of 0.03.
            step = e->delayElapsed - e->delay;
            e->delayElapsed = e->delay;
        }
        if (!e->started) {
            e->started = true;
            if (e->begin) e->begin();
        }
        if (e->duration <= 0) {
            // An endless tween without duration would never leave the loop below, as subtracting 0
            // changes nothing. It writes its end value each frame instead.
            if (e->loops < 0) {
                if (e->apply) e->apply(1.0f);
                if (e->onUpdate) e->onUpdate();
            } else {
                Finish(*e);
            }
            continue;
        }
        e->elapsed += step;
        bool done = false;
        // A long step can cross several loops: duration 1, 3 loops and elapsed 2.5 gives loopsDone
        // 2 and elapsed 0.5.
        while (e->elapsed >= e->duration) {
            if (e->loops >= 0 && e->loopsDone + 1 >= e->loops) {
                done = true;
                break;
            }
            e->elapsed -= e->duration;
            ++e->loopsDone;
        }
        if (done) {
            Finish(*e);
            continue;
        }
        float t = e->elapsed / e->duration;
        // Time is mirrored before easing, so the way back retraces the same curve.
        if (e->loopType == LoopType::Yoyo && e->loopsDone % 2 == 1) t = 1 - t;
        if (e->apply) e->apply(Easing::Evaluate(e->ease, t));
        if (e->onUpdate) e->onUpdate();
    }
    --m_updating;
    if (m_updating == 0) std::erase_if(m_entries, [](const auto& kv) { return kv.second->killed; });
}

bool TweenManager::Kill(uint64_t id, bool complete) {
    Entry* e = Find(id);
    if (!e) return false;
    if (complete)
        Finish(*e);
    else
        e->killed = true;
    if (m_updating == 0) m_entries.erase(id);
    return true;
}

int TweenManager::KillTarget(const GameObject* target, bool complete) {
    if (!target) return 0;
    const uint64_t targetId = target->instanceId();
    // Collected first because Kill can erase from the map. A tween that an earlier one's callback
    // already ended is not counted.
    std::vector<uint64_t> ids;
    for (const auto& [id, e] : m_entries)
        if (!e->killed && e->targetId == targetId) ids.push_back(id);
    int n = 0;
    for (uint64_t id : ids) n += Kill(id, complete) ? 1 : 0;
    return n;
}

void TweenManager::KillAll() {
    for (auto& [id, e] : m_entries) e->killed = true;
    if (m_updating == 0) m_entries.clear();
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto& [id, e] : m_entries) n += e->killed ? 0 : 1;
    return n;
}

int TweenManager::CountFor(const GameObject* target) const {
    if (!target) return 0;
    int n = 0;
    for (const auto& [id, e] : m_entries)
        if (!e->killed && e->targetId == target->instanceId() && TargetAlive(*e)) ++n;
    return n;
}

}  // namespace engine
