/*
 * Turns a JSON clip into curves and timed events, and evaluates a curve at a given time. Parse
 * tries ReadPlain first and falls back on the tree parser, whose result or error text is then
 * final. In the tree path each reader returns an empty string on success or a message naming the
 * file and field, and the first failure abandons the clip. Sample checks nothing itself: it relies
 * on the readers having ensured at least one key, times that never decrease and a full set of
 * values per key.
 */
#include "runtime/anim/AnimClip.h"

#include <algorithm>

#include "runtime/anim/AnimJson.h"

namespace rt {
namespace {
using animjson::FieldError;
using animjson::StemOf;
using animjson::TypeName;
using nlohmann::json;

// Reads one key [time, values...] into the curve; returns an error text or "".
std::string ReadKey(const json& key, AnimCurve& curve) {
    AnimValueKind kind = AnimPropertyKind(curve.property);
    if (!key.is_array() || key.empty()) return "must be an array [time, values...]";
    // With an arity of 2, a number key has three elements, such as [0.5, 10, 20]; a bool or sprite
    // key has two.
    size_t want = kind == AnimValueKind::Number ? static_cast<size_t>(curve.arity) : 1;
    if (key.size() != want + 1) {
        return "property '" + std::string(AnimPropertyName(curve.property)) + "' needs " +
               std::to_string(want) + " value" + (want == 1 ? "" : "s") + " after the time, got " +
               std::to_string(key.size() - 1);
    }
    float t = 0;
    if (!animjson::ReadNumber(key[0], t)) {
        return "time must be a number, got " + std::string(TypeName(key[0]));
    }
    if (t < 0) return "time must not be negative";
    // Sample's binary search needs sorted times. Equal times are allowed and make a jump: with two
    // keys at 1, sampling at 1 gives the later one.
    if (!curve.times.empty() && t < curve.times.back()) {
        return "key times must not decrease (" + std::to_string(t) + " after " +
               std::to_string(curve.times.back()) + ")";
    }
    // The time is stored before the values are checked, so a failed key leaves the arrays uneven;
    // the caller must drop the curve on an error.
    curve.times.push_back(t);
    switch (kind) {
        case AnimValueKind::Number:
            for (size_t i = 1; i < key.size(); ++i) {
                float v = 0;
                if (!animjson::ReadNumber(key[i], v)) {
                    return "value " + std::to_string(i) + " must be a number, got " +
                           TypeName(key[i]);
                }
                // The values of all keys share one flat array, in which key k starts at k * arity.
                curve.numbers.push_back(v);
            }
            break;
        case AnimValueKind::Bool:
            if (key[1].is_boolean()) {
                curve.bools.push_back(key[1].get<bool>() ? 1 : 0);
            } else if (key[1].is_number()) {  // 0 / 1 as written by some exporters
                curve.bools.push_back(key[1].get<double>() != 0 ? 1 : 0);
            } else {
                return "value must be true or false, got " + std::string(TypeName(key[1]));
            }
            break;
        case AnimValueKind::Sprite:
            if (!key[1].is_string()) {
                return "value must be a sprite name string, got " + std::string(TypeName(key[1]));
            }
            curve.sprites.push_back(key[1].get<std::string>());
            break;
    }
    return "";
}

std::string ReadCurve(const json& c, const std::string& field, const std::string& file,
                      AnimCurve& curve) {
    if (!c.is_object()) return FieldError(file, field, "must be an object");
    // The path is optional; without it the curve keeps its default.
    if (c.contains("path")) {
        if (!c["path"].is_string()) return FieldError(file, field + ".path", "must be a string");
        curve.path = c["path"].get<std::string>();
    }
    if (!c.contains("property")) return FieldError(file, field + ".property", "missing");
    if (!c["property"].is_string()) {
        return FieldError(file, field + ".property", "must be a string");
    }
    std::string prop = c["property"].get<std::string>();
    std::optional<AnimProperty> p = AnimPropertyFromName(prop);
    if (!p) {
        return FieldError(file, field + ".property",
                          "unknown property '" + prop +
                              "' (position, scale, rotation, color, alpha, groupAlpha, "
                              "fillAmount, active, enabled, sprite)");
    }
    // Set before any key is read, because ReadKey takes the value type and count from these
    // fields.
    curve.property = *p;
    curve.arity = AnimPropertyArity(*p);
    // Bools and sprites cannot be blended, so they step whatever "interp" says: "linear" is
    // accepted for them but changes nothing, since only "step" is acted on below.
    curve.step = AnimPropertyKind(*p) != AnimValueKind::Number;
    if (c.contains("interp")) {
        const json& in = c["interp"];
        if (!in.is_string() || (in != "linear" && in != "step")) {
            return FieldError(file, field + ".interp", "must be \"linear\" or \"step\"");
        }
        if (in == "step") curve.step = true;
    }
    if (!c.contains("keys")) return FieldError(file, field + ".keys", "missing");
    const json& keys = c["keys"];
    // An empty curve must be refused here, as Sample would read key 0 of it without a check.
    if (!keys.is_array() || keys.empty()) {
        return FieldError(file, field + ".keys", "must be a non-empty array of keys");
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string err = ReadKey(keys[k], curve);
        if (!err.empty()) {
            return FieldError(file, field + ".keys[" + std::to_string(k) + "]", err);
        }
    }
    return "";
}

std::string ReadEvent(const json& e, const std::string& field, const std::string& file,
                      float length, AnimEvent& ev) {
    if (!e.is_object()) return FieldError(file, field, "must be an object");
    if (!e.contains("time")) return FieldError(file, field + ".time", "missing");
    if (!animjson::ReadNumber(e["time"], ev.time)) {
        return FieldError(file, field + ".time", "must be a number");
    }
    // A little slack for exporters that write the clip end as 1.0000001.
    if (ev.time < 0 || ev.time > length + 1e-4f) {
        return FieldError(
            file, field + ".time",
            std::to_string(ev.time) + " is outside the clip (0.." + std::to_string(length) + ")");
    }
    // Pulls a time within the slack back to the end: with length 1, an event at 1.00005 is stored
    // as 1.
    ev.time = std::min(ev.time, length);
    if (!e.contains("function")) return FieldError(file, field + ".function", "missing");
    if (!e["function"].is_string() || e["function"].get<std::string>().empty()) {
        return FieldError(file, field + ".function", "must be a non-empty method name");
    }
    ev.function = e["function"].get<std::string>();
    if (e.contains("arg")) {
        const json& a = e["arg"];
        // The way the number is written decides the kind: 2 becomes an Int, 2.0 a Float. A null
        // counts as no argument and leaves the default.
        if (a.is_number_integer()) {
            ev.arg.kind = AnimEventArg::Kind::Int;
            if (!animjson::ReadInt(a, ev.arg.i)) {
                return FieldError(file, field + ".arg", "integer out of range");
            }
        } else if (a.is_number_float()) {
            ev.arg.kind = AnimEventArg::Kind::Float;
            if (!animjson::ReadNumber(a, ev.arg.f)) {
                return FieldError(file, field + ".arg", "number out of range");
            }
        } else if (a.is_string()) {
            ev.arg.kind = AnimEventArg::Kind::String;
            ev.arg.s = a.get<std::string>();
        } else if (!a.is_null()) {
            return FieldError(
                file, field + ".arg",
                std::string("must be an int, a float or a string, got ") + TypeName(a));
        }
    }
    return "";
}
}  // namespace

AnimResult<AnimClip> AnimClip::Parse(std::string_view text, const std::string& file) {
    try {
        // No clip from ReadPlain is not yet an error: the same text is read again by ParseTree,
        // which either succeeds or explains the failure.
        if (auto clip = ReadPlain(text, file)) return {std::move(clip), ""};
    } catch (const std::exception&) {  // out of memory: the tree parse says so in its line
    }
    return ParseTree(text, file);
}

AnimResult<AnimClip> AnimClip::ParseTree(std::string_view text, const std::string& file) {
    return animjson::Guarded<AnimResult<AnimClip>>(file,
                                                   [&] { return ParseUnguarded(text, file); });
}

AnimResult<AnimClip> AnimClip::ParseUnguarded(std::string_view text, const std::string& file) {
    AnimResult<AnimClip> result;
    std::string parseError;
    std::optional<json> doc = animjson::Parse(text, parseError);
    if (!doc) {
        result.error = FieldError(file, "", "not valid JSON: " + parseError);
        return result;
    }
    const json& j = *doc;
    if (!j.is_object()) {
        result.error = FieldError(file, "", "must be a JSON object");
        return result;
    }
    auto clip = std::make_shared<AnimClip>();
    clip->name_ = StemOf(file);
    if (!j.contains("length")) {
        result.error = FieldError(file, "length", "missing (clip length in seconds)");
        return result;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    // The length has to be known before the events, which are checked against it.
    if (!animjson::ReadNumber(j["length"], clip->length_) || !(clip->length_ > 0)) {
        result.error = FieldError(file, "length", "must be a number of seconds greater than 0");
        return result;
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            result.error = FieldError(file, "loop", "must be true or false");
            return result;
        }
        clip->loop_ = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        const json& curves = j["curves"];
        if (!curves.is_array()) {
            result.error = FieldError(file, "curves", "must be an array");
            return result;
        }
        for (size_t i = 0; i < curves.size(); ++i) {
            // A fresh curve for each entry, since ReadKey appends to the arrays it is given.
            AnimCurve curve;
            std::string err =
                ReadCurve(curves[i], "curves[" + std::to_string(i) + "]", file, curve);
            if (!err.empty()) {
                result.error = err;
                return result;
            }
            clip->curves_.push_back(std::move(curve));
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) {
            result.error = FieldError(file, "events", "must be an array");
            return result;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            AnimEvent ev;
            std::string err =
                ReadEvent(events[i], "events[" + std::to_string(i) + "]", file, clip->length_, ev);
            if (!err.empty()) {
                result.error = err;
                return result;
            }
            clip->events_.push_back(std::move(ev));
        }
        // Files may list events in any order. The stable sort keeps file order among equal times:
        // events A at 1, B at 0 and C at 1 become B, A, C.
        std::stable_sort(clip->events_.begin(), clip->events_.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    result.value = std::move(clip);
    return result;
}

AnimResult<AnimClip> AnimClip::LoadFile(const std::string& path) {
    std::string text;
    if (!animjson::ReadTextFile(path, text)) {
        AnimResult<AnimClip> result;
        result.error = FieldError(path, "", "cannot read the clip file");
        return result;
    }
    // The path also serves as the label in error texts and gives the clip its name.
    return Parse(text, path);
}

// The index must be valid; it is not checked. Besides property and count, only the field for the
// property's kind is written, so the others keep what out held before. Times outside the keys give
// the first or last key; looping is not applied here.
void AnimClip::Sample(int curveIndex, float time, AnimValue& out) const {
    const AnimCurve& c = curves_[static_cast<size_t>(curveIndex)];
    out.property = c.property;
    out.count = c.arity;
    const size_t n = c.times.size();
    // First key after `time`; the key before it is the one in effect.
    size_t next = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) -
                                      c.times.begin());
    // With keys at 0, 1 and 3, time 2 gives next = 2, k = 1 and u = 0.5. Time -1 gives next = 0
    // and k = 0, and time 5 gives next = 3 and k = 2, both with u = 0.
    size_t k = next == 0 ? 0 : next - 1;
    float u = 0;  // blend toward key k + 1
    // No blending before the first key, from the last key on, or on a step curve.
    if (next > 0 && next < n && !c.step) {
        float span = c.times[next] - c.times[k];
        u = span > 0 ? (time - c.times[k]) / span : 1.0f;
    }
    switch (AnimPropertyKind(c.property)) {
        case AnimValueKind::Number: {
            // With an arity of 3, key 2 starts at index 6.
            const float* a = &c.numbers[k * static_cast<size_t>(c.arity)];
            // A positive u implies that key k + 1 exists, so b stays inside the array; at the last
            // key it would point past the end. Values 10 and 20 with u = 0.5 give 15.
            if (u > 0) {
                const float* b = a + c.arity;
                for (int i = 0; i < c.arity; ++i) out.f[i] = a[i] + (b[i] - a[i]) * u;
            } else {
                for (int i = 0; i < c.arity; ++i) out.f[i] = a[i];
            }
            break;
        }
        case AnimValueKind::Bool:
            out.b = c.bools[k] != 0;
            break;
        case AnimValueKind::Sprite:
            out.sprite = c.sprites[k];
            break;
    }
}

}  // namespace rt
