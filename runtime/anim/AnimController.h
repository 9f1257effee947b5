// An animation controller loaded from assets/anims/<name>.controller.json: parameters, states
// that play clips, and the transitions between them. Immutable once loaded; each animated
// object plays it through its own AnimatorState.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimClip.h"
#include "runtime/anim/AnimResult.h"

namespace rt {

enum class AnimParamType { Bool, Int, Float, Trigger };

struct AnimParameter {
    std::string name;  // as the scripts spell it, e.g. "bClose"
    AnimParamType type = AnimParamType::Bool;
    bool defaultBool = false;  // Bool (triggers always start unset)
    int defaultInt = 0;        // Int
    float defaultFloat = 0;    // Float
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = 0;  // index into Parameters()
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;  // Greater / Less / Equals / NotEqual
};

struct AnimTransition {
    int from = -1;  // state index, or -1 for "any"
    int to = 0;
    std::vector<AnimCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 0;  // normalised time of the source state
    float duration = 0;  // fade length: normalised to the source length, or seconds
    bool fixedDuration = false;
    float offset = 0;                  // normalised time the target starts at
    bool canTransitionToSelf = false;  // "any" transitions only
};

struct AnimStateDef {
    std::string name;
    std::string clipName;                  // "" for an empty state
    std::shared_ptr<const AnimClip> clip;  // null for an empty state, or not read yet (deferred)
    float speed = 1;
    bool loop = false;             // the clip's loop flag unless the state overrides it (loopGiven)
    bool loopGiven = false;        // the state gives "loop" itself
    std::vector<int> transitions;  // indices into Transitions() leaving this state, file order
};

class AnimController {
  public:
    // Finds a clip by name (file stem); the library passes its cached loader.
    using ClipLookup = std::function<AnimResult<AnimClip>(const std::string& name)>;

    // Told, before the first lookup, the name of every clip the states give (in state order,
    // each once), so the library can load them side by side; lookups follow as before.
    using ClipNames = std::function<void(const std::vector<std::string>& names)>;

    // Parses controller JSON; `file` names the source in error lines.
    static AnimResult<AnimController> Parse(std::string_view json, const std::string& file,
                                            const ClipLookup& clips, const ClipNames& ahead = {});

    // The same, but the clips are not read: each state's clip is looked up when StateClip first
    // asks for it (when an animator first enters the state), so a controller with many states
    // costs one file until they are played. `clips` is kept for that and must outlive it.
    static AnimResult<AnimController> ParseDeferred(std::string_view json, const std::string& file,
                                                    ClipLookup clips);

    // The state's clip: the one read at parse time, else looked up now (null for an empty
    // state, or a clip that did not load: the lookup says why, once).
    std::shared_ptr<const AnimClip> StateClip(int state) const;
    // Whether the state loops, given its clip.
    bool StateLoops(int state, const AnimClip* clip) const;

    const std::string& Name() const { return name_; }
    const std::vector<AnimParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimStateDef>& States() const { return states_; }
    const std::vector<AnimTransition>& Transitions() const { return transitions_; }
    const std::vector<int>& AnyStateTransitions() const { return anyTransitions_; }
    int DefaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;      // -1 when unknown
    int FindParameter(std::string_view name) const;  // -1 when unknown

  private:
    static AnimResult<AnimController> ParseUnguarded(std::string_view json, const std::string& file,
                                                     const ClipLookup& clips,
                                                     const ClipNames& ahead, bool defer);

    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimStateDef> states_;
    std::vector<AnimTransition> transitions_;
    std::vector<int> anyTransitions_;
    int defaultState_ = 0;
    ClipLookup deferred_;  // ParseDeferred's lookup
};

}  // namespace rt
