#pragma once
// TweenManager: every running tween, advanced once per frame at the tween
// stage of Engine::Tick. Each engine context has its own (Get: the current one's).
//
// Per update a tween first checks its target: a tween whose object was
// destroyed (or whose component was removed) is killed without completing.
// Then it waits out its delay, reads its start values on the first step, and
// writes the eased value; at its end it writes the exact end value, calls
// OnComplete and is removed. A tween made during a frame starts counting in
// the next frame, so it lasts its full duration from when it was made.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class GameObject;

class TweenManager {
public:
    struct Entry {
        uint64_t id = 0;
        uint64_t targetId = 0;                 // GameObject the tween belongs to (0: none)
        const Component* component = nullptr;  // component it writes, checked to still exist
        float duration = 0;
        float delay = 0;
        float delayElapsed = 0;
        float elapsed = 0;
        Ease ease = Ease::OutQuad;
        bool unscaled = false;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int loopsDone = 0;
        bool started = false;
        bool paused = false;
        bool killed = false;
        long long createdFrame = 0;
        std::function<void()> begin;       // reads the start values
        std::function<void(float)> apply;  // writes the value at eased progress
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    static TweenManager& Get();

    // Adds a tween. The entry's id is set here.
    Tween Add(std::unique_ptr<Entry> entry);
    Entry* Find(uint64_t id);

    // One frame: `dt` scaled and `unscaledDt` real seconds.
    void Update(float dt, float unscaledDt);

    bool Kill(uint64_t id, bool complete);
    // Kills every tween linked to `target`; returns how many.
    int KillTarget(const GameObject* target, bool complete);
    void KillAll();
    int activeCount() const;
    // Tweens linked to `target` that are still running.
    int CountFor(const GameObject* target) const;

private:
    bool TargetAlive(const Entry& e) const;
    void Finish(Entry& e);

    std::map<uint64_t, std::unique_ptr<Entry>> m_entries;  // creation order
    uint64_t m_nextId = 1;
    int m_updating = 0;
};

}  // namespace engine
