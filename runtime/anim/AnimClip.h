// One animation clip loaded from assets/anims/<name>.clip.json: curves on paths below the
// animated object, plus events that call a script method by name. Immutable once loaded and
// shared by every animator that plays it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimResult.h"
#include "runtime/anim/AnimValue.h"

namespace rt {

// One animated property. Keys are sorted by time (seconds from the clip start).
struct AnimCurve {
    std::string path;  // slash-separated names below the animated object; "" = the object itself
    AnimProperty property = AnimProperty::Position;
    bool step = false;                 // hold each key until the next (always for bool/sprite)
    int arity = 0;                     // numbers per key (0 for bool/sprite curves)
    std::vector<float> times;          // one per key
    std::vector<float> numbers;        // arity per key, key after key
    std::vector<unsigned char> bools;  // one per key for Active / Enabled
    std::vector<std::string> sprites;  // one per key for Sprite
};

// Optional argument handed to the event's method.
struct AnimEventArg {
    enum class Kind { None, Int, Float, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;
};

struct AnimEvent {
    float time = 0;        // seconds from the clip start, 0..length
    std::string function;  // script method name, e.g. "AnimHappyCompleted"
    AnimEventArg arg;
};

class AnimClip {
  public:
    // Parses clip JSON; `file` names the source in error lines. The clip's name is the file
    // stem ("assets/anims/baby_happy.clip.json" -> "baby_happy").
    static AnimResult<AnimClip> Parse(std::string_view json, const std::string& file);
    // The two ways Parse reads: straight from the text as the exporter writes it (nullptr when
    // the text holds anything that reader leaves to the other: then Parse takes the other), and
    // through a JSON tree, which reads every valid clip and words every error.
    static std::shared_ptr<const AnimClip> ReadPlain(std::string_view json,
                                                     const std::string& file);
    static AnimResult<AnimClip> ParseTree(std::string_view json, const std::string& file);
    static AnimResult<AnimClip> LoadFile(const std::string& path);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }  // seconds, > 0
    bool Loop() const { return loop_; }
    const std::vector<AnimCurve>& Curves() const { return curves_; }
    const std::vector<AnimEvent>& Events() const { return events_; }  // sorted by time

    // Value of curve `curve` at `time` seconds (clamped to the first/last key). Writes out.
    void Sample(int curve, float time, AnimValue& out) const;

  private:
    static AnimResult<AnimClip> ParseUnguarded(std::string_view json, const std::string& file);

    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimCurve> curves_;
    std::vector<AnimEvent> events_;
};

}  // namespace rt
