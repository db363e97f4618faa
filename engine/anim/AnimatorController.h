#pragma once
// AnimatorController: the clips, states, parameters and transitions an
// Animator plays. Built in code or read from JSON content ("anim/Crane" ->
// content/anim/Crane.json, format in docs/ui.md), shared by every animator
// that uses it.
//
// A transition leads from one state (or from any state, `from` empty) to
// another when all its conditions hold: a bool parameter equal to a value, or
// a trigger that is set. With an exit time it also waits until the state's
// normalized time reaches that point (in every loop of a looping state). A
// transition taken consumes the triggers it tested.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool = 0, Trigger = 1 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // clip name; empty: a state that animates nothing
    bool loop = true;
    float speed = 1;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // bools: the value wanted; triggers: always "is set"
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty

    const AnimationClip* FindClip(std::string_view clipName) const;
    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorParameter* FindParameter(std::string_view paramName) const;
    const AnimatorState* DefaultState() const;

    // Reads a controller from JSON found in `file` at JSON pointer `pointer`
    // (both name the place in messages, "anim/Crane.json /states/1/clip: ...").
    // Problems go to `problems` when given, else to the log; broken parts are skipped.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& file,
                                                        std::vector<std::string>* problems = nullptr,
                                                        const std::string& pointer = "");
    // The controller in content file `resourceName`, cached in the current engine context; nullptr
    // (logged) when missing or not JSON.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourceName);
    static void ClearCache();
};

}  // namespace engine
