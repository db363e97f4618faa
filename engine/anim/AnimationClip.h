#pragma once
// AnimationClip: keyframed local position, rotation (Euler degrees) and
// scale of named children of the animated object, over `length` seconds,
// with timed events.
//
// Keys are interpolated linearly; before the first key a curve holds the
// first value and after the last key the last value. Rotations are
// interpolated as Euler angles, so a key of 360 turns a full circle. Events
// fire when playback passes their normalized time (0..1 of the clip).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class AnimProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };

struct Keyframe {
    float time = 0;  // seconds
    Vector3 value;
};

struct AnimationCurve {
    std::string path;  // child path from the animated object ("" is the object itself)
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<Keyframe> keys;  // sorted by time

    Vector3 Evaluate(float time) const;
};

struct AnimationEvent {
    float normalizedTime = 0;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    AnimationCurve& AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    void AddEvent(float normalizedTime, std::string eventName);
};

}  // namespace engine
