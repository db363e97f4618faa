/*
 * Samples keyframe curves and keeps each clip's keys and events sorted by time, the order
 * Evaluate's binary search depends on.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

Vector3 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above guarantee a key on both sides: for keys at 1 and 3, time 1.5 gives u =
    // 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, u);
}

// Keys sharing a time keep their given order, which makes a jump. The returned reference, like an
// Animator's bindings, is invalidated when curves reallocates.
AnimationCurve& AnimationClip::AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys)});
    return curves.back();
}

void AnimationClip::AddEvent(float normalizedTime, std::string eventName) {
    events.push_back({normalizedTime, std::move(eventName)});
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.normalizedTime < b.normalizedTime;
    });
}

}  // namespace engine
