// AnimatorController: lookups, the JSON reader and the cache.
//
//   lookups      - FindClip, FindState, FindParameter, DefaultState
//   JSON reader  - clips (curves, keys, events), parameters, states, transitions
//   cache        - Load, ClearCache
#include "engine/anim/AnimatorController.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"

namespace engine {

using nlohmann::json;

// ------------------------------------------------------------------ lookups

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    // A linear scan, so of two clips with the same name the first one read wins. The pointer leads
    // into the clips vector: adding or removing clips can leave it dangling.
    for (const AnimationClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view paramName) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == paramName) return &p;
    return nullptr;
}

// A defaultState that matches no state falls back to the first state defined, so the result is
// null only when there are no states at all.
const AnimatorState* AnimatorController::DefaultState() const {
    if (const AnimatorState* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

// -------------------------------------------------------------- JSON reader

namespace {

// Used where a problem has no FieldReader to report through, such as an array element that is not
// an object; text must therefore already carry its place.
void Report(std::vector<std::string>* problems, const std::string& text) {
    if (problems)
        problems->push_back(text);
    else
        Log::Error(text);
}

// The array under `key` (absent: empty), reporting anything else.
const json* ArrayField(FieldReader& f, std::string_view key) {
    const json* v = f.Raw(key);
    // To the callers null means both absent and of the wrong type. They skip the section either
    // way, so one bad section does not stop the others from being read.
    if (v && !v->is_array()) {
        f.Problem(key, "expected an array");
        return nullptr;
    }
    return v;
}

// Takes a key as [0.5, [1, 2, 3]] or as {"time": 0.5, "value": [1, 2, 3]}. On false, out may
// already hold the time, so the caller must throw the key away.
bool ReadKey(const json& k, Keyframe& out) {
    auto vec = [](const json& v, Vector3& o) {
        if (!v.is_array() || v.size() != 3) return false;
        // Each element is checked before the conversion because get<float>() throws on a value
        // that is not a number. The output is written only once all three have passed.
        for (const json& x : v)
            if (!x.is_number()) return false;
        o = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    };
    if (k.is_array() && k.size() == 2 && k[0].is_number()) {
        out.time = k[0].get<float>();
        return vec(k[1], out.value);
    }
    // The contains tests have to come first: operator[] on a const json object has undefined
    // behaviour for a key that is not there.
    if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value")) {
        out.time = k["time"].get<float>();
        return vec(k["value"], out.value);
    }
    return false;
}

// Adds at most one clip to out. Bad curves, keys and events are dropped one by one while the rest
// of the clip is kept, and reading goes on after a problem so that a single load reports as many
// as it can.
void ReadClip(const json& node, const std::string& place, std::vector<std::string>* problems,
              AnimatorController& out) {
    FieldReader f(node, place, problems);
    AnimationClip clip;
    if (!f.Read("name", clip.name) || clip.name.empty()) f.Problem("name", "a clip needs a name");
    f.Read("length", clip.length);
    // The clip is kept with a length of 1 rather than dropped, so that states naming it still find
    // it and do not fail in turn.
    if (clip.length <= 0) {
        f.Problem("length", "a clip's length must be above 0");
        clip.length = 1;
    }
    if (const json* curves = ArrayField(f, "curves")) {
        for (size_t i = 0; i < curves->size(); ++i) {
            const std::string at = place + "/curves/" + std::to_string(i);
            if (!(*curves)[i].is_object()) {
                Report(problems, at + ": a curve must be an object");
                continue;
            }
            FieldReader cf((*curves)[i], at, problems);
            std::string path;
            cf.Read("path", path);
            AnimProperty property = AnimProperty::LocalPosition;
            // The Has test keeps this message for curves that have no property field at all, apart
            // from those whose value was not accepted.
            if (!cf.ReadEnum("property", property,
                             {{"position", AnimProperty::LocalPosition},
                              {"rotation", AnimProperty::LocalRotation},
                              {"scale", AnimProperty::LocalScale}}) &&
                !cf.Has("property"))
                cf.Problem("property", "a curve needs a property (position, rotation or scale)");
            std::vector<Keyframe> keys;
            if (const json* ks = ArrayField(cf, "keys")) {
                for (size_t k = 0; k < ks->size(); ++k) {
                    Keyframe key;
                    if (ReadKey((*ks)[k], key))
                        keys.push_back(key);
                    else
                        Report(problems, at + "/keys/" + std::to_string(k) + ": expected [time, [x, y, z]]");
                }
            }
            // This also catches a curve whose keys were all rejected. With keys [[0, [1, 2]]] the
            // only key fails for having two numbers, so the key and the curve are both reported
            // and no curve is added.
            if (keys.empty())
                cf.Problem("keys", "a curve needs at least one key");
            else
                clip.AddCurve(path, property, std::move(keys));
            cf.Finish();
        }
    }
    if (const json* events = ArrayField(f, "events")) {
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string at = place + "/events/" + std::to_string(i);
            if (!(*events)[i].is_object()) {
                Report(problems, at + ": an event must be an object");
                continue;
            }
            FieldReader ef((*events)[i], at, problems);
            AnimationEvent ev;
            ef.Read("normalizedTime", ev.normalizedTime);
            // Only a missing name drops an event. A time outside 0 to 1 is pulled to the nearer
            // end without a message: 1.5 becomes 1 and -0.2 becomes 0.
            if (!ef.Read("name", ev.name) || ev.name.empty())
                ef.Problem("name", "an event needs a name");
            else
                clip.AddEvent(Mathf::Clamp01(ev.normalizedTime), ev.name);
            ef.Finish();
        }
    }
    f.Finish();
    // States refer to clips by name, so a clip without one could not be used. It is dropped only
    // here, after its contents have been read and their problems reported.
    if (!clip.name.empty()) out.clips.push_back(std::move(clip));
}

}  // namespace

// The result is never null; input that is not an object gives an empty controller. The order of
// the sections matters: states look up clips, and transitions look up states and parameters, so
// those must already be in ctrl. Faults therefore carry over: a state dropped for an unknown clip
// makes each transition to or from it fail as well, with its own message.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& file,
                                                                 std::vector<std::string>* problems,
                                                                 const std::string& pointer) {
    // Places read "file /pointer", as in templates.
    const std::string place = file + " " + pointer;
    auto ctrl = std::make_shared<AnimatorController>();
    if (!j.is_object()) {
        // At the root the pointer is empty, so a slash is added to keep the usual form, as in
        // "anim/Crane.json /: an animator controller must be an object".
        Report(problems, place + (pointer.empty() ? "/" : "") + ": an animator controller must be an object");
        return ctrl;
    }
    FieldReader f(j, place, problems);
    f.Read("name", ctrl->name);
    f.Read("defaultState", ctrl->defaultState);
    if (const json* clips = ArrayField(f, "clips"))
        for (size_t i = 0; i < clips->size(); ++i)
            ReadClip((*clips)[i], place + "/clips/" + std::to_string(i), problems, *ctrl);
    if (const json* params = ArrayField(f, "parameters")) {
        for (size_t i = 0; i < params->size(); ++i) {
            const std::string at = place + "/parameters/" + std::to_string(i);
            if (!(*params)[i].is_object()) {
                Report(problems, at + ": a parameter must be an object");
                continue;
            }
            FieldReader pf((*params)[i], at, problems);
            // Type and default are optional: a parameter with just a name is a Bool that starts
            // false.
            AnimatorParameter p;
            pf.Read("name", p.name);
            pf.ReadEnum("type", p.type,
                        {{"Bool", AnimatorParameterType::Bool}, {"Trigger", AnimatorParameterType::Trigger}});
            pf.Read("default", p.defaultValue);
            if (p.name.empty())
                pf.Problem("name", "a parameter needs a name");
            else
                ctrl->parameters.push_back(p);
            pf.Finish();
        }
    }
    if (const json* states = ArrayField(f, "states")) {
        for (size_t i = 0; i < states->size(); ++i) {
            const std::string at = place + "/states/" + std::to_string(i);
            if (!(*states)[i].is_object()) {
                Report(problems, at + ": a state must be an object");
                continue;
            }
            FieldReader sf((*states)[i], at, problems);
            AnimatorState s;
            sf.Read("name", s.name);
            sf.Read("clip", s.clip);
            sf.Read("loop", s.loop);
            sf.Read("speed", s.speed);
            // An empty clip name is allowed, for a state that animates nothing, but a name that is
            // given must match a clip read above. Duplicate state names are not reported;
            // FindState then returns the first.
            if (s.name.empty())
                sf.Problem("name", "a state needs a name");
            else if (!s.clip.empty() && !ctrl->FindClip(s.clip))
                sf.Problem("clip", "no clip named \"" + s.clip + "\"");
            else
                ctrl->states.push_back(s);
            sf.Finish();
        }
    }
    if (const json* transitions = ArrayField(f, "transitions")) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            const std::string at = place + "/transitions/" + std::to_string(i);
            if (!(*transitions)[i].is_object()) {
                Report(problems, at + ": a transition must be an object");
                continue;
            }
            FieldReader tf((*transitions)[i], at, problems);
            AnimatorTransition t;
            tf.Read("from", t.from);
            // "Any" and a missing from both end up as the empty string, which stands for any
            // state. As this happens before the lookup, a state that is itself named "Any" cannot
            // be the source of a transition.
            if (t.from == "Any") t.from.clear();
            tf.Read("to", t.to);
            // The flag records whether a value was read, since exitTime alone cannot show it: it
            // is 1 both by default and when the content says 1.
            t.hasExitTime = tf.Read("exitTime", t.exitTime);
            // Faults are collected here instead of ending the loop pass, so all of them get
            // reported. One bad condition drops the whole transition, because without that
            // condition it would fire more easily than the content asks.
            bool ok = true;
            // A missing to fails here as well, since states without a name were never added.
            if (!ctrl->FindState(t.to)) {
                tf.Problem("to", "no state named \"" + t.to + "\"");
                ok = false;
            }
            if (!t.from.empty() && !ctrl->FindState(t.from)) {
                tf.Problem("from", "no state named \"" + t.from + "\"");
                ok = false;
            }
            if (const json* conds = ArrayField(tf, "conditions")) {
                for (size_t c = 0; c < conds->size(); ++c) {
                    const std::string cat = at + "/conditions/" + std::to_string(c);
                    if (!(*conds)[c].is_object()) {
                        Report(problems, cat + ": a condition must be an object");
                        ok = false;
                        continue;
                    }
                    FieldReader cf((*conds)[c], cat, problems);
                    AnimatorCondition cond;
                    cf.Read("param", cond.parameter);
                    cf.Read("value", cond.value);
                    if (!ctrl->FindParameter(cond.parameter)) {
                        cf.Problem("param", "no parameter named \"" + cond.parameter + "\"");
                        ok = false;
                    }
                    // A condition with an unknown parameter is still added, although ok is already
                    // false. It keeps the list from being empty, so the check below does not add a
                    // second, misleading message about missing conditions.
                    t.conditions.push_back(cond);
                    cf.Finish();
                }
            }
            // An empty list counts as holding, so only an exit time could hold such a transition
            // back. Conditions that are not an array, or hold no objects, end up here too.
            if (t.conditions.empty() && !t.hasExitTime) {
                tf.Problem("", "a transition needs conditions or an exit time (it would fire every frame)");
                ok = false;
            }
            if (ok) ctrl->transitions.push_back(std::move(t));
            tf.Finish();
        }
    }
    // Checked only after the states have been read. The unknown name is reported but left in
    // place, and DefaultState then falls back to the first state.
    if (!ctrl->defaultState.empty() && !ctrl->FindState(ctrl->defaultState))
        f.Problem("defaultState", "no state named \"" + ctrl->defaultState + "\"");
    f.Finish();
    return ctrl;
}

// -------------------------------------------------------------------- cache

namespace {

// The controllers the current engine context has loaded.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    // Looked up again on each call, so a change of the current context also changes which cache is
    // used.
    return EngineContext::Current().animatorControllers();
}

}  // namespace

// Failures are not cached, so a missing or malformed file is tried and logged again on the next
// call. A controller with broken parts is cached, and its problems are logged only when it is
// first read.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourceName) {
    // The map's std::less<> allows the search with a string_view, without building a std::string
    // for each hit.
    if (auto it = Cache().find(resourceName); it != Cache().end()) return it->second;
    const std::optional<std::string> text = Resources::LoadText(resourceName);
    if (!text) {
        Log::Error("Animator controller \"" + std::string(resourceName) + "\": no such file");
        return nullptr;
    }
    json j;
    try {
        // The arguments after the text are no callback, exceptions on, and comments allowed in the
        // content files.
        j = json::parse(*text, nullptr, true, true);
    } catch (const json::exception& e) {
        // parse_error, or out_of_range for a number too large for a double.
        Log::Error("Animator controller \"" + std::string(resourceName) + "\": malformed JSON: " + e.what());
        return nullptr;
    }
    // No problem list is passed, so what FromJson finds goes to the log. The ending is added only
    // to name the file in those messages.
    std::shared_ptr<AnimatorController> ctrl = FromJson(j, std::string(resourceName) + ".json");
    if (ctrl->name.empty()) ctrl->name = std::string(resourceName);
    Cache().emplace(std::string(resourceName), ctrl);
    return ctrl;
}

void AnimatorController::ClearCache() {
    // Drops only the cache's own references. An animator that holds a controller keeps it alive,
    // while the next Load reads the file afresh.
    Cache().clear();
}

}  // namespace engine
