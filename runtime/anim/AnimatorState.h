// Playback of one animation controller for one animated object: parameter values, the current
// state and its time, cross-fades, events crossed during an update, and sampled property values.
// Knows nothing of scene objects: the owning Animator resolves bindings, applies values and
// calls the event methods. Per-frame work is allocation-free once each state was entered.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimController.h"
#include "runtime/anim/AnimValue.h"

namespace rt {

// Maps a curve's (path below the animated object, property) to an id the sink understands;
// -1 = no such object or component, and every curve on it is skipped quietly.
using AnimResolver = std::function<int(const std::string& path, AnimProperty property)>;

// Receives the sampled values of one Evaluate call, one call per bound property.
struct AnimSink {
    virtual ~AnimSink() = default;
    virtual void Apply(int bindingId, const AnimValue& value) = 0;
};

// An event whose time was crossed during the last Update. The Animator invokes it.
struct AnimFiredEvent {
    const AnimEvent* event = nullptr;  // owned by the clip; valid while the controller lives
    int state = -1;                    // index of the state that played it
    bool fromSource = false;           // fired by the state being faded out
    float frameFraction = 0;           // where in the update it happened, 0..1
};

class AnimatorState {
  public:
    AnimatorState() = default;

    // Parameters take their defaults and the default state starts from its beginning. A state's
    // clip is taken from the controller and its curves bound as the state is first entered:
    // `resolve` (kept for that) is called once per distinct (path, property).
    void Attach(std::shared_ptr<const AnimController> controller, const AnimResolver& resolve);
    void Detach();
    const AnimController* Controller() const { return controller_.get(); }
    // Parameters back to their defaults, default state from its start, no cross-fade.
    void Reset();

    // ---- parameters: unknown names and wrong types are ignored; getters then give 0 / false
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);  // stays set until a transition using it is taken
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;  // bools and triggers
    int GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // ---- states
    // Jumps to `state` at normalizedTime, restarting it even if it is playing; cancels a
    // cross-fade. Unknown state: nothing changes, returns false.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Fades from what plays now into `state` over normalizedDuration of the current state's
    // length; the target starts at normalizedTimeOffset. A duration of 0 is a Play.
    bool CrossFade(std::string_view state, float normalizedDuration,
                   float normalizedTimeOffset = 0);
    bool CrossFadeInFixedTime(std::string_view state, float seconds,
                              float normalizedTimeOffset = 0);
    bool HasState(std::string_view state) const;

    void SetSpeed(float speed) { speed_ = speed; }  // multiplies every state's own speed
    float Speed() const { return speed_; }

    // During a cross-fade the current state is the one fading out, the next the one fading in.
    bool IsInTransition() const { return inTransition_; }
    const std::string& CurrentStateName() const;  // "" when nothing is attached
    float NormalizedTime() const;                 // of the current state; grows past 1
    const std::string& NextStateName() const;     // "" when not in a cross-fade
    float NextNormalizedTime() const;
    float TransitionWeight() const;  // weight of the next state, 0..1

    // ---- per frame
    // Advances by dt seconds of game time, collects the events crossed, then takes at most
    // one transition. A state entered by a transition starts playing on the next Update.
    void Update(float dt);
    // Events of the last Update in the order they happened. The list stays put while the
    // Animator calls the methods (even if one of them calls Play, CrossFade or Reset); only the
    // next Update or a Detach / Attach replaces it.
    const std::vector<AnimFiredEvent>& FiredEvents() const { return fired_; }
    // Reports the current pose to `sink`: only properties the playing clips have curves for.
    void Evaluate(AnimSink& sink);

  private:
    struct Instance {
        int state = -1;
        double time = 0;      // seconds of clip time since the state started (not wrapped)
        double prevTime = 0;  // time before the last advance
        bool fresh = true;    // not advanced yet: events at its start time are still due
        bool startedInclusive = false;  // the last advance included its start time
    };
    struct ParamValue {
        bool b = false;
        int i = 0;
        float f = 0;
    };
    struct CurveBinding {
        int curve = 0;  // index into the clip's curves
        int slot = 0;   // index into slot arrays
    };

    int FindParam(std::string_view name, AnimParamType type, bool logMismatch) const;
    double StateLength(int state) const;  // clip length, 1 s for an empty state
    bool StateLoops(int state) const;
    Instance StartInstance(int state, float normalizedTime);
    void PrepareState(int state);             // its clip and curve bindings, once
    const AnimClip* ClipOf(int state) const;  // null: empty, not entered yet, or did not load
    void Advance(Instance& inst, float dt, bool fromSource);
    void EvaluateTransitions();
    bool ConditionsHold(const AnimTransition& t) const;
    bool ExitTimeReached(const AnimTransition& t, const Instance& inst) const;
    void TakeTransition(const AnimTransition& t);
    void StartFade(int target, float duration, bool fixedSeconds, float normalizedOffset);
    void SampleInstance(const Instance& inst, float weight, bool blendOver);
    void SortFiredByFrameTime();

    std::shared_ptr<const AnimController> controller_;
    std::vector<ParamValue> params_;
    mutable std::vector<unsigned char> mismatchLogged_;
    float speed_ = 1;

    Instance current_;
    Instance next_;
    bool inTransition_ = false;
    double fadeElapsed_ = 0;   // seconds
    double fadeDuration_ = 0;  // seconds

    std::vector<AnimFiredEvent> fired_;

    // Clips and bindings, made as each state is first entered.
    AnimResolver resolve_;
    std::vector<std::shared_ptr<const AnimClip>> clips_;  // per state
    std::vector<unsigned char> prepared_;                 // per state
    std::vector<std::vector<CurveBinding>> bindings_;     // per state
    std::map<std::pair<std::string, int>, int> slotOf_;   // (path, property) -> slot or -1
    std::vector<int> slotIds_;                            // resolver id per slot
    // Scratch for Evaluate, grown as states are bound.
    std::vector<AnimValue> slotValues_;
    std::vector<uint32_t> slotStamp_;
    std::vector<int> touched_;
    uint32_t stamp_ = 0;
};

}  // namespace rt
