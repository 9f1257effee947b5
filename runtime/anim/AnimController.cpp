/*
 * Turns controller JSON into a controller whose state and parameter names are resolved to vector
 * indices. ParseUnguarded works in a fixed order (parameters, states, default, transitions)
 * because later sections look names up in what earlier ones stored. The first bad field ends the
 * parse with an error naming its path, and Guarded turns exceptions into the same kind of error.
 * Clips are either looked up during the parse or left to StateClip, which calls the stored lookup
 * when asked.
 */
#include "runtime/anim/AnimController.h"

#include <algorithm>

#include "runtime/anim/AnimJson.h"

namespace rt {
namespace {
using animjson::FieldError;
using animjson::StemOf;
using nlohmann::json;

// An absent key counts as success and leaves `out` alone, so the struct's own default stands. A
// key that is present must hold a number: an explicit null is an error, not a way to ask for the
// default.
bool ReadOptionalNumber(const json& obj, const char* key, float& out) {
    if (!obj.contains(key)) return true;
    return animjson::ReadNumber(obj[key], out);
}

// Same contract for booleans, with no conversion: 0, 1 and "true" are refused.
bool ReadOptionalBool(const json& obj, const char* key, bool& out) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_boolean()) return false;
    out = obj[key].get<bool>();
    return true;
}
}  // namespace

// Returns the first exact, case-sensitive match. During a parse it sees just the states pushed so
// far, which is what the duplicate check relies on.
int AnimController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// One clip that fails to load fails the whole controller here, because the states need their clips
// before this returns.
AnimResult<AnimController> AnimController::Parse(std::string_view text, const std::string& file,
                                                 const ClipLookup& clips, const ClipNames& ahead) {
    return animjson::Guarded<AnimResult<AnimController>>(
        file, [&] { return ParseUnguarded(text, file, clips, ahead, false); });
}

// The lambda's references to the arguments are good because Guarded runs it before returning. Clip
// names are not checked in this mode: a misspelt one parses fine and shows up later as a null from
// StateClip.
AnimResult<AnimController> AnimController::ParseDeferred(std::string_view text,
                                                         const std::string& file,
                                                         ClipLookup clips) {
    return animjson::Guarded<AnimResult<AnimController>>(
        file, [&] { return ParseUnguarded(text, file, clips, {}, true); });
}

std::shared_ptr<const AnimClip> AnimController::StateClip(int state) const {
    if (state < 0 || state >= int(states_.size())) return nullptr;
    const AnimStateDef& s = states_[size_t(state)];
    // Returns what is stored when the clip was read at parse time, when the state is empty, or
    // when there is no lookup to ask. In the last two cases that is null.
    if (s.clip || s.clipName.empty() || !deferred_) return s.clip;
    // The result is not written back to the state, so each call runs the lookup again and caching
    // is left to it.
    return deferred_(s.clipName).value;
}

// Without a clip the answer is false, even if the state itself says "loop": true. After a deferred
// parse, s.loop holds nothing from the clip, so the flag has to be read from the clip passed in.
bool AnimController::StateLoops(int state, const AnimClip* clip) const {
    if (!clip || state < 0 || state >= int(states_.size())) return false;
    const AnimStateDef& s = states_[size_t(state)];
    return s.loopGiven ? s.loop : clip->Loop();
}

// Can throw, for instance on allocation, so it is called through Guarded. result.value is set at
// the very end, so a failed parse hands out an error and no half-built controller.
AnimResult<AnimController> AnimController::ParseUnguarded(std::string_view text,
                                                          const std::string& file,
                                                          const ClipLookup& clips,
                                                          const ClipNames& ahead, bool defer) {
    AnimResult<AnimController> result;
    auto fail = [&](const std::string& field, const std::string& what) {
        result.error = FieldError(file, field, what);
        return result;
    };
    std::string parseError;
    std::optional<json> doc = animjson::Parse(text, parseError);
    if (!doc) return fail("", "not valid JSON: " + parseError);
    const json& j = *doc;
    if (!j.is_object()) return fail("", "must be a JSON object");

    auto ctrl = std::make_shared<AnimController>();
    ctrl->name_ = StemOf(file);

    // ---- parameters
    if (j.contains("parameters")) {
        const json& params = j["parameters"];
        if (!params.is_array()) return fail("parameters", "must be an array");
        for (size_t i = 0; i < params.size(); ++i) {
            // The index goes into the error path, so a bad third entry reads "parameters[2].name".
            const std::string field = "parameters[" + std::to_string(i) + "]";
            const json& p = params[i];
            if (!p.is_object()) return fail(field, "must be an object");
            AnimParameter param;
            // The order of these tests matters: operator[] on a const json has undefined behaviour
            // for a missing key, and get<std::string>() throws on another type. The same pattern
            // guards the required fields below.
            if (!p.contains("name") || !p["name"].is_string() ||
                p["name"].get<std::string>().empty()) {
                return fail(field + ".name", "missing or not a non-empty string");
            }
            param.name = p["name"].get<std::string>();
            // Runs before the push, so it compares with earlier parameters only. A second one of
            // the same name could not be reached, since FindParameter stops at the first match.
            if (ctrl->FindParameter(param.name) >= 0) {
                return fail(field + ".name", "parameter '" + param.name + "' is declared twice");
            }
            if (!p.contains("type") || !p["type"].is_string()) {
                return fail(field + ".type", "missing (bool, int, float or trigger)");
            }
            const std::string type = p["type"].get<std::string>();
            if (type == "bool") {
                param.type = AnimParamType::Bool;
            } else if (type == "int") {
                param.type = AnimParamType::Int;
            } else if (type == "float") {
                param.type = AnimParamType::Float;
            } else if (type == "trigger") {
                param.type = AnimParamType::Trigger;
            } else {
                return fail(field + ".type",
                            "unknown parameter type '" + type + "' (bool, int, float or trigger)");
            }
            if (p.contains("default")) {
                const json& d = p["default"];
                bool okDefault = true;
                // The default is checked against the declared type: an int refuses 1.5, while a
                // float takes 1 as well as 1.0.
                switch (param.type) {
                    case AnimParamType::Bool:
                        okDefault = d.is_boolean();
                        if (okDefault) param.defaultBool = d.get<bool>();
                        break;
                    case AnimParamType::Int:
                        okDefault = animjson::ReadInt(d, param.defaultInt);
                        break;
                    case AnimParamType::Float:
                        okDefault = animjson::ReadNumber(d, param.defaultFloat);
                        break;
                    case AnimParamType::Trigger:
                        // A trigger may spell out false, which changes nothing; true is refused
                        // because triggers start unset.
                        okDefault = d.is_boolean() && !d.get<bool>();
                        break;
                }
                if (!okDefault) {
                    return fail(field + ".default",
                                "does not fit the parameter type '" + type + "'");
                }
            }
            ctrl->parameters_.push_back(std::move(param));
        }
    }

    // ---- states
    if (!j.contains("states")) return fail("states", "missing");
    const json& states = j["states"];
    if (!states.is_array() || states.empty()) {
        return fail("states", "must be a non-empty array of states");
    }
    if (ahead && clips && !defer) {
        std::vector<std::string> names;
        // This pass runs before the states are validated, so it skips malformed entries and leaves
        // the error to the main loop below.
        for (const json& s : states) {
            if (!s.is_object() || !s.contains("clip") || !s["clip"].is_string()) continue;
            const std::string& name = s["clip"].get_ref<const std::string&>();
            // Keeps the first-seen order without repeats: states using walk, idle, walk give the
            // list walk, idle.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        ahead(names);
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = "states[" + std::to_string(i) + "]";
        const json& s = states[i];
        if (!s.is_object()) return fail(field, "must be an object");
        AnimStateDef state;
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
            return fail(field + ".name", "missing or not a non-empty string");
        }
        state.name = s["name"].get<std::string>();
        // A transition's "from" reads "any" as every state, so a state with that name could not be
        // picked as a source.
        if (state.name == "any") return fail(field + ".name", "'any' is reserved for transitions");
        if (ctrl->FindState(state.name) >= 0) {
            return fail(field + ".name", "state '" + state.name + "' is declared twice");
        }
        // A missing clip and "clip": null mean the same: an empty state, with clipName "" and a
        // null clip.
        if (s.contains("clip") && !s["clip"].is_null()) {
            if (!s["clip"].is_string()) return fail(field + ".clip", "must be a clip name");
            const std::string clipName = s["clip"].get<std::string>();
            state.clipName = clipName;
            if (!defer) {
                // Calling an empty std::function would throw, so an empty lookup is replaced by a
                // default result, whose blank error leaves the bracketed reason out of the
                // message.
                AnimResult<AnimClip> clip = clips ? clips(clipName) : AnimResult<AnimClip>{};
                if (!clip) {
                    return fail(field + ".clip",
                                "clip '" + clipName + "' did not load" +
                                    (clip.error.empty() ? "" : " (" + clip.error + ")"));
                }
                state.clip = clip.value;
                // Must come before "loop" is read below: the clip's flag is the starting value and
                // the state's own key overwrites it.
                state.loop = state.clip->Loop();
            }
        }
        if (!ReadOptionalNumber(s, "speed", state.speed)) {
            return fail(field + ".speed", "must be a number");
        }
        // Records that the key is there, not its value, so StateLoops can tell an explicit "loop":
        // false from no key at all. With a looping clip, the first gives false and the second
        // true.
        state.loopGiven = s.contains("loop");
        if (!ReadOptionalBool(s, "loop", state.loop)) {
            return fail(field + ".loop", "must be true or false");
        }
        ctrl->states_.push_back(std::move(state));
    }

    // Without this key defaultState_ stays 0, the first state, which exists because an empty
    // states array was refused above.
    if (j.contains("default")) {
        if (!j["default"].is_string()) return fail("default", "must be a state name");
        const std::string def = j["default"].get<std::string>();
        ctrl->defaultState_ = ctrl->FindState(def);
        if (ctrl->defaultState_ < 0) return fail("default", "unknown state '" + def + "'");
    }

    // ---- transitions
    if (j.contains("transitions")) {
        // Read after all states are stored, so a transition may name any state regardless of file
        // order.
        const json& transitions = j["transitions"];
        if (!transitions.is_array()) return fail("transitions", "must be an array");
        for (size_t i = 0; i < transitions.size(); ++i) {
            const std::string field = "transitions[" + std::to_string(i) + "]";
            const json& t = transitions[i];
            if (!t.is_object()) return fail(field, "must be an object");
            AnimTransition tr;
            if (!t.contains("from") || !t["from"].is_string()) {
                return fail(field + ".from", "missing (a state name or \"any\")");
            }
            const std::string from = t["from"].get<std::string>();
            // For "any", tr.from keeps its initial -1. FindState also returns -1 for an unknown
            // name, so that case has to be refused here or a typo would turn into a transition
            // from every state.
            if (from != "any") {
                tr.from = ctrl->FindState(from);
                if (tr.from < 0) return fail(field + ".from", "unknown state '" + from + "'");
            }
            if (!t.contains("to") || !t["to"].is_string()) {
                return fail(field + ".to", "missing (a state name)");
            }
            const std::string to = t["to"].get<std::string>();
            tr.to = ctrl->FindState(to);
            if (tr.to < 0) return fail(field + ".to", "unknown state '" + to + "'");
            if (t.contains("exitTime")) {
                // There is no upper limit, so 2.5 is accepted. The sign is tested only after a
                // successful read.
                if (!animjson::ReadNumber(t["exitTime"], tr.exitTime) || tr.exitTime < 0) {
                    return fail(field + ".exitTime", "must be a normalised time >= 0");
                }
                // A separate flag is needed because 0 is a valid exit time and also the field's
                // default.
                tr.hasExitTime = true;
            }
            if (!ReadOptionalNumber(t, "duration", tr.duration) || tr.duration < 0) {
                return fail(field + ".duration", "must be a number >= 0");
            }
            if (!ReadOptionalBool(t, "fixedDuration", tr.fixedDuration)) {
                return fail(field + ".fixedDuration", "must be true or false");
            }
            if (!ReadOptionalNumber(t, "offset", tr.offset) || tr.offset < 0) {
                return fail(field + ".offset", "must be a normalised time >= 0");
            }
            if (!ReadOptionalBool(t, "canTransitionToSelf", tr.canTransitionToSelf)) {
                return fail(field + ".canTransitionToSelf", "must be true or false");
            }
            if (t.contains("conditions")) {
                const json& conds = t["conditions"];
                if (!conds.is_array()) return fail(field + ".conditions", "must be an array");
                for (size_t c = 0; c < conds.size(); ++c) {
                    const std::string cf = field + ".conditions[" + std::to_string(c) + "]";
                    const json& cj = conds[c];
                    if (!cj.is_object()) return fail(cf, "must be an object");
                    AnimCondition cond;
                    if (!cj.contains("param") || !cj["param"].is_string()) {
                        return fail(cf + ".param", "missing (a parameter name)");
                    }
                    const std::string pname = cj["param"].get<std::string>();
                    cond.parameter = ctrl->FindParameter(pname);
                    if (cond.parameter < 0) {
                        return fail(cf + ".param", "unknown parameter '" + pname + "'");
                    }
                    if (!cj.contains("mode") || !cj["mode"].is_string()) {
                        return fail(cf + ".mode", "missing");
                    }
                    const std::string mode = cj["mode"].get<std::string>();
                    AnimParamType ptype =
                        ctrl->parameters_[static_cast<size_t>(cond.parameter)].type;
                    // Splits parameters into two families: bool and trigger take if/ifnot, int and
                    // float take the four comparisons. A mismatch is an error at load time.
                    bool flag = ptype == AnimParamType::Bool || ptype == AnimParamType::Trigger;
                    if (mode == "if" || mode == "ifnot") {
                        cond.mode = mode == "if" ? AnimConditionMode::If : AnimConditionMode::IfNot;
                        if (!flag) {
                            return fail(cf + ".mode", "'" + mode +
                                                          "' needs a bool or trigger parameter, '" +
                                                          pname + "' is not");
                        }
                    } else if (mode == "greater" || mode == "less" || mode == "equals" ||
                               mode == "notequal") {
                        // The enclosing test has already limited the mode to four words, so the
                        // last branch can only be "notequal".
                        cond.mode = mode == "greater"  ? AnimConditionMode::Greater
                                    : mode == "less"   ? AnimConditionMode::Less
                                    : mode == "equals" ? AnimConditionMode::Equals
                                                       : AnimConditionMode::NotEqual;
                        if (flag) {
                            return fail(cf + ".mode", "'" + mode +
                                                          "' needs an int or float parameter, '" +
                                                          pname + "' is not");
                        }
                        // Required for comparisons and read as a float even for an int parameter,
                        // so "greater" with 2.5 is accepted. The if/ifnot branch does not look at
                        // a threshold.
                        if (!cj.contains("threshold") ||
                            !animjson::ReadNumber(cj["threshold"], cond.threshold)) {
                            return fail(cf + ".threshold", "missing or not a number");
                        }
                    } else {
                        return fail(cf + ".mode",
                                    "unknown mode '" + mode +
                                        "' (if, ifnot, greater, less, equals, notequal)");
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // An empty "conditions" array counts as none, since a list where all must hold is met
            // when it is empty. An exitTime of 0 is enough to pass.
            if (!tr.hasExitTime && tr.conditions.empty()) {
                return fail(field,
                            "needs conditions or an exitTime, otherwise it fires every frame");
            }
            // The size before the push is the position this transition will get: with two stored,
            // the third gets index 2. Both the index and tr.from must be used before tr is moved
            // from.
            int index = static_cast<int>(ctrl->transitions_.size());
            // Each transition is listed in one place, the shared "any" list or its source state's
            // list, and both keep file order.
            if (tr.from < 0) {
                ctrl->anyTransitions_.push_back(index);
            } else {
                ctrl->states_[static_cast<size_t>(tr.from)].transitions.push_back(index);
            }
            ctrl->transitions_.push_back(std::move(tr));
        }
    }
    // Copies the function, since `clips` refers to the caller's argument. After a plain Parse this
    // stays empty and StateClip returns the stored clips.
    if (defer) ctrl->deferred_ = clips;
    result.value = std::move(ctrl);
    return result;
}

}  // namespace rt
