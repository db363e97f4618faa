#pragma once
// Tween: the handle of a running tween, as the factories of Tweens return it.
// Settings chain on the handle:
//
//   Tweens::LocalMove(go, {0, 0, 0}, 0.3f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([] { ... });
//
// A handle stays valid to hold after its tween ends; then every call does
// nothing and IsActive() is false. Settings apply from the next update, so
// chain them right after creating the tween.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType { Restart = 0, Yoyo = 1 };

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : m_id(id) {}

    uint64_t id() const { return m_id; }
    // Still running (also while waiting for its delay or paused).
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; start values are read when it starts.
    Tween& SetDelay(float seconds);
    // true: runs on unscaled (real) time, so it plays while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // -1 loops forever (never completes); Yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Links the tween to an object: killed with it, and by Tweens::Kill(target).
    Tween& SetTarget(GameObject* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops the tween where it is; with `complete` it first jumps to its end
    // and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    float duration() const;
    // Seconds played in the current loop (after the delay).
    float elapsed() const;

private:
    uint64_t m_id = 0;
};

}  // namespace engine
