/*
 * Plays one controller: keeps parameter values, advances the current state and, in a cross-fade,
 * the next one, and turns their clips into property values for a sink. Attach comes first; a frame
 * is then Update, which moves time, collects crossed events and may take a transition, followed by
 * Evaluate, which samples and blends the pose. Play, cross-fades and transitions enter a state
 * through StartInstance, which fetches its clip and binds its curves on first use. States share
 * value slots by path and property, which lets two clips blend on the same target.
 */
#include "runtime/anim/AnimatorState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "runtime/core/Log.h"

namespace rt {
namespace {
// A huge frame over a very short looping clip could cross thousands of passes; events are
// reported for this many passes per update at most.
constexpr int kMaxPassesPerUpdate = 64;

// Gives the name getters an object of static lifetime to return by reference; a temporary would
// dangle.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

// ---------------------------------------------------------------------------- attach / reset

void AnimatorState::Attach(std::shared_ptr<const AnimController> controller,
                           const AnimResolver& resolve) {
    // Detaching before the null check means that attaching null leaves nothing playing instead of
    // the old controller.
    Detach();
    if (!controller) return;
    controller_ = std::move(controller);
    resolve_ = resolve;
    const size_t states = controller_->States().size();
    // The per-state arrays need their size before Reset, which enters the default state and so
    // indexes them.
    clips_.assign(states, nullptr);
    prepared_.assign(states, 0);
    bindings_.assign(states, {});
    mismatchLogged_.assign(controller_->Parameters().size(), 0);
    Reset();
}

// Drops the controller and what was built from it, including the fired events, which point into
// its clips. The speed from SetSpeed is kept for the next Attach.
void AnimatorState::Detach() {
    controller_.reset();
    params_.clear();
    mismatchLogged_.clear();
    current_ = Instance{};
    next_ = Instance{};
    inTransition_ = false;
    fired_.clear();
    resolve_ = nullptr;
    clips_.clear();
    prepared_.clear();
    bindings_.clear();
    slotOf_.clear();
    slotIds_.clear();
    slotValues_.clear();
    slotStamp_.clear();
    touched_.clear();
    stamp_ = 0;
}

void AnimatorState::Reset() {
    if (!controller_) return;
    params_.clear();
    for (const AnimParameter& p : controller_->Parameters()) {
        ParamValue v;
        // A trigger starts unset whatever its default says.
        v.b = p.type == AnimParamType::Bool && p.defaultBool;
        v.i = p.defaultInt;
        v.f = p.defaultFloat;
        params_.push_back(v);
    }
    current_ = StartInstance(controller_->DefaultState(), 0);
    next_ = Instance{};
    inTransition_ = false;
    fadeElapsed_ = fadeDuration_ = 0;
}

// ---------------------------------------------------------------------------- parameters

int AnimatorState::FindParam(std::string_view name, AnimParamType type, bool logMismatch) const {
    if (!controller_) return -1;
    int index = controller_->FindParameter(name);
    if (index < 0) return -1;
    AnimParamType actual = controller_->Parameters()[static_cast<size_t>(index)].type;
    // Getters pass logMismatch as false and may read a trigger as a bool or the reverse. Setters
    // need the exact type, so SetBool on a trigger is refused.
    bool flagLike = (type == AnimParamType::Bool || type == AnimParamType::Trigger) &&
                    (actual == AnimParamType::Bool || actual == AnimParamType::Trigger);
    bool fits = logMismatch ? actual == type : (actual == type || flagLike);
    if (!fits) {
        // One flag per parameter, so a wrong setter called each frame logs a single line.
        if (logMismatch && !mismatchLogged_[static_cast<size_t>(index)]) {
            mismatchLogged_[static_cast<size_t>(index)] = 1;
            Log("animator '" + controller_->Name() + "': parameter '" + std::string(name) +
                "' set with the wrong type; ignored");
        }
        return -1;
    }
    return index;
}

void AnimatorState::SetBool(std::string_view name, bool value) {
    if (int i = FindParam(name, AnimParamType::Bool, true); i >= 0) params_[i].b = value;
}
void AnimatorState::SetInt(std::string_view name, int value) {
    if (int i = FindParam(name, AnimParamType::Int, true); i >= 0) params_[i].i = value;
}
void AnimatorState::SetFloat(std::string_view name, float value) {
    if (int i = FindParam(name, AnimParamType::Float, true); i >= 0) params_[i].f = value;
}
void AnimatorState::SetTrigger(std::string_view name) {
    if (int i = FindParam(name, AnimParamType::Trigger, true); i >= 0) params_[i].b = true;
}
void AnimatorState::ResetTrigger(std::string_view name) {
    if (int i = FindParam(name, AnimParamType::Trigger, true); i >= 0) params_[i].b = false;
}
bool AnimatorState::GetBool(std::string_view name) const {
    int i = FindParam(name, AnimParamType::Bool, false);
    return i >= 0 && params_[i].b;
}
int AnimatorState::GetInt(std::string_view name) const {
    int i = FindParam(name, AnimParamType::Int, false);
    return i >= 0 ? params_[i].i : 0;
}
float AnimatorState::GetFloat(std::string_view name) const {
    int i = FindParam(name, AnimParamType::Float, false);
    return i >= 0 ? params_[i].f : 0.0f;
}

// ---------------------------------------------------------------------------- states

void AnimatorState::PrepareState(int state) {
    if (!controller_ || state < 0 || state >= int(prepared_.size()) || prepared_[size_t(state)])
        return;
    // Marked before the clip is asked for, so a state whose clip is missing or did not load is not
    // tried again at its next entry.
    prepared_[size_t(state)] = 1;
    std::shared_ptr<const AnimClip> clip = controller_->StateClip(state);
    clips_[size_t(state)] = clip;
    if (!clip) return;
    std::vector<CurveBinding>& bound = bindings_[size_t(state)];
    const std::vector<AnimCurve>& curves = clip->Curves();
    for (size_t c = 0; c < curves.size(); ++c) {
        auto key = std::make_pair(curves[c].path, static_cast<int>(curves[c].property));
        auto it = slotOf_.find(key);
        // A pair met in an earlier state reuses its slot, and a refused one keeps its -1. If two
        // states both move the position of one object, their curves share a slot and can blend
        // there.
        if (it == slotOf_.end()) {
            int id = resolve_ ? resolve_(curves[c].path, curves[c].property) : -1;
            int slot = -1;
            if (id >= 0) {
                slot = static_cast<int>(slotIds_.size());
                slotIds_.push_back(id);
            }
            it = slotOf_.emplace(key, slot).first;
        }
        if (it->second >= 0) bound.push_back({static_cast<int>(c), it->second});
    }
    // Slots are only added until Detach, so earlier slot numbers stay valid. A new stamp of 0
    // reads as not sampled, because stamp_ is at least 1 during Evaluate. Reserving touched_ keeps
    // its later push_back calls from allocating.
    slotValues_.resize(slotIds_.size(), AnimValue{});
    slotStamp_.resize(slotIds_.size(), 0);
    touched_.reserve(slotIds_.size());
}

const AnimClip* AnimatorState::ClipOf(int state) const {
    if (state < 0 || state >= int(clips_.size())) return nullptr;
    return clips_[size_t(state)].get();
}

// Normalized and exit times divide by this, so a state without a clip needs a length too: at speed
// 1 its exit time of 0.5 comes after half a second.
double AnimatorState::StateLength(int state) const {
    const AnimClip* clip = ClipOf(state);
    return clip ? static_cast<double>(clip->Length()) : 1.0;
}

bool AnimatorState::StateLoops(int state) const {
    return controller_->StateLoops(state, ClipOf(state));
}

AnimatorState::Instance AnimatorState::StartInstance(int state, float normalizedTime) {
    // The clip must be fetched first, or StateLength would answer 1 s. With a 2 s clip,
    // normalizedTime 0.5 starts at 1.0 s.
    PrepareState(state);
    Instance inst;
    inst.state = state;
    inst.time = inst.prevTime = static_cast<double>(normalizedTime) * StateLength(state);
    // Lets the first Advance include the start time, so an event at 0 fires, and holds back exit
    // times until then.
    inst.fresh = true;
    return inst;
}

bool AnimatorState::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

bool AnimatorState::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) return false;
    current_ = StartInstance(index, normalizedTime);
    next_ = Instance{};
    inTransition_ = false;
    return true;
}

bool AnimatorState::CrossFade(std::string_view state, float normalizedDuration,
                              float normalizedTimeOffset) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) return false;
    StartFade(index, normalizedDuration, false, normalizedTimeOffset);
    return true;
}

bool AnimatorState::CrossFadeInFixedTime(std::string_view state, float seconds,
                                         float normalizedTimeOffset) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) return false;
    StartFade(index, seconds, true, normalizedTimeOffset);
    return true;
}

void AnimatorState::StartFade(int target, float duration, bool fixedSeconds,
                              float normalizedOffset) {
    // Interrupting a fade keeps the state that dominates the pose now as the source.
    Instance source = current_;
    // In a fade from A to B at weight 0.7, a new fade to C runs from B and drops A; at 0.3 it runs
    // from A and drops B. No more than two states are blended.
    if (inTransition_ && TransitionWeight() >= 0.5f) source = next_;
    // A relative duration is measured on the source chosen above: 0.25 over a 2 s clip gives 0.5
    // s.
    double seconds = fixedSeconds ? duration : duration * StateLength(source.state);
    // The negated test also catches NaN. Zero, negative and NaN durations start the target at
    // once, so a running fade has a fadeDuration_ above 0.
    if (!(seconds > 0)) {
        current_ = StartInstance(target, normalizedOffset);
        next_ = Instance{};
        inTransition_ = false;
        return;
    }
    current_ = source;
    next_ = StartInstance(target, normalizedOffset);
    inTransition_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
}

const std::string& AnimatorState::CurrentStateName() const {
    if (!controller_ || current_.state < 0) return EmptyName();
    return controller_->States()[static_cast<size_t>(current_.state)].name;
}

float AnimatorState::NormalizedTime() const {
    if (!controller_ || current_.state < 0) return 0;
    return static_cast<float>(current_.time / StateLength(current_.state));
}

const std::string& AnimatorState::NextStateName() const {
    if (!controller_ || !inTransition_) return EmptyName();
    return controller_->States()[static_cast<size_t>(next_.state)].name;
}

float AnimatorState::NextNormalizedTime() const {
    if (!controller_ || !inTransition_) return 0;
    return static_cast<float>(next_.time / StateLength(next_.state));
}

// Linear in time: 0.1 s into a 0.4 s fade gives 0.25.
float AnimatorState::TransitionWeight() const {
    if (!inTransition_ || fadeDuration_ <= 0) return 0;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
}

// ---------------------------------------------------------------------------- update

void AnimatorState::Advance(Instance& inst, float dt, bool fromSource) {
    // Moves one state and records the events in the span (from, to]. An event exactly at `to`
    // fires now and not again in the next update, where it equals `from`; the first advance
    // includes `from` as well.
    const AnimStateDef& s = controller_->States()[static_cast<size_t>(inst.state)];
    const double delta = static_cast<double>(dt) * speed_ * s.speed;
    const bool inclusive = inst.fresh;
    inst.prevTime = inst.time;
    inst.time += delta;
    inst.fresh = false;
    // Kept for ExitTimeReached, which runs later in the same Update, when fresh is already
    // cleared.
    inst.startedInclusive = inclusive;
    const AnimClip* clip = ClipOf(inst.state);
    if (!clip || delta < 0) return;  // playing backwards fires no events

    const std::vector<AnimEvent>& events = clip->Events();
    if (events.empty()) return;
    const double from = inst.prevTime;
    const double to = inst.time;
    auto fire = [&](const AnimEvent& e, double at) {
        bool after = inclusive ? at >= from : at > from;
        if (!after || at > to) return;
        AnimFiredEvent hit;
        hit.event = &e;
        hit.state = inst.state;
        hit.fromSource = fromSource;
        // A first advance with a delta of 0 can still fire an event at its start, hence the guard
        // on the division.
        hit.frameFraction = delta > 0 ? static_cast<float>((at - from) / delta) : 0.0f;
        fired_.push_back(hit);
    };
    if (!StateLoops(inst.state)) {
        for (const AnimEvent& e : events) fire(e, e.time);
        return;
    }
    // Looping: every pass k plays the events again at k * length + time.
    const double length = clip->Length();
    // With a 1 s clip, 0.9 to 2.1 covers passes 0 to 2. An event at 0.2 is tried at 0.2, 1.2 and
    // 2.2; just 1.2 lies in the span, with a frameFraction of 0.3 / 1.2 = 0.25.
    long long first = static_cast<long long>(std::floor(from / length));
    long long last = static_cast<long long>(std::floor(to / length));
    last = std::min(last, first + kMaxPassesPerUpdate);
    for (long long k = first; k <= last; ++k) {
        for (const AnimEvent& e : events) fire(e, static_cast<double>(k) * length + e.time);
    }
}

void AnimatorState::SortFiredByFrameTime() {
    // Insertion sort: stable, no allocation, and the list is nearly sorted already.
    for (size_t i = 1; i < fired_.size(); ++i) {
        AnimFiredEvent hit = fired_[i];
        size_t j = i;
        while (j > 0 && fired_[j - 1].frameFraction > hit.frameFraction) {
            fired_[j] = fired_[j - 1];
            --j;
        }
        fired_[j] = hit;
    }
}

void AnimatorState::Update(float dt) {
    fired_.clear();
    if (!controller_ || current_.state < 0) return;
    // Turns NaN into 0 as well. A dt of 0 still runs the steps below, so transitions are tested
    // while the game clock stands still.
    if (!(dt >= 0)) dt = 0;
    if (inTransition_) {
        Advance(current_, dt, true);
        Advance(next_, dt, false);
        SortFiredByFrameTime();
        // The absolute speed lets a fade finish while playing backwards; at speed 0 it stands
        // still. The states' own speeds do not count here.
        fadeElapsed_ += static_cast<double>(dt) * std::fabs(speed_);
        if (fadeElapsed_ >= fadeDuration_) {
            // The target keeps its time and its last span, so EvaluateTransitions can test its
            // exit time in this same update.
            current_ = next_;
            next_ = Instance{};
            inTransition_ = false;
        }
    } else {
        Advance(current_, dt, false);
    }
    EvaluateTransitions();
}

// All conditions must hold. An empty list holds too, which leaves the decision to the exit time.
bool AnimatorState::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        AnimParamType type = controller_->Parameters()[static_cast<size_t>(c.parameter)].type;
        // Used by the four comparing modes; If and IfNot read the flag instead.
        double value = type == AnimParamType::Int ? static_cast<double>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimConditionMode::If:
                ok = v.b;
                break;
            case AnimConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimConditionMode::Equals:
                ok = value == c.threshold;
                break;
            case AnimConditionMode::NotEqual:
                ok = value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimatorState::ExitTimeReached(const AnimTransition& t, const Instance& inst) const {
    if (!t.hasExitTime) return true;
    if (inst.fresh) return false;  // not played yet
    const double length = StateLength(inst.state);
    const double now = inst.time / length;
    const double exit = t.exitTime;
    // A state that does not loop stays past its exit point, so a condition that turns true later
    // can still take the transition.
    if (!StateLoops(inst.state)) return now >= exit;
    // Looping: the exit point comes round again every loop (exit, exit + 1, ...); it counts
    // in the update whose advance crossed it.
    const double before = inst.prevTime / length;
    // Finds the first exit point not before the span's start. With exit 0.9, a span from 1.95 to
    // 2.05 gives 0.9 + ceil(1.05) = 2.9, not reached; from 2.85 to 2.95 it gives 2.9 again,
    // reached.
    double point = exit;
    if (before > exit) point = exit + std::ceil(before - exit);
    // A point exactly at the start was counted by the update before, unless this advance was the
    // first.
    if (point == before && !inst.startedInclusive) point += 1;
    return point <= now;
}

void AnimatorState::EvaluateTransitions() {
    const std::vector<AnimTransition>& all = controller_->Transitions();
    // In a fade, exit times of "any" transitions are measured on the state fading in.
    const Instance& active = inTransition_ ? next_ : current_;
    for (int index : controller_->AnyStateTransitions()) {
        const AnimTransition& t = all[static_cast<size_t>(index)];
        // Without this skip, a bool that stays true would restart its target on each update.
        if (!t.canTransitionToSelf &&
            (t.to == current_.state || (inTransition_ && t.to == next_.state))) {
            continue;
        }
        if (ConditionsHold(t) && ExitTimeReached(t, active)) {
            // List order is priority, and "any" transitions come ahead of the state's own.
            TakeTransition(t);
            return;
        }
    }
    if (inTransition_) return;  // a running fade is only interrupted by "any" transitions
    const AnimStateDef& state = controller_->States()[static_cast<size_t>(current_.state)];
    for (int index : state.transitions) {
        const AnimTransition& t = all[static_cast<size_t>(index)];
        if (ConditionsHold(t) && ExitTimeReached(t, current_)) {
            TakeTransition(t);
            return;
        }
    }
}

void AnimatorState::TakeTransition(const AnimTransition& t) {
    // Consumes the triggers this transition tested; other triggers stay set.
    for (const AnimCondition& c : t.conditions) {
        if (controller_->Parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimParamType::Trigger) {
            params_[static_cast<size_t>(c.parameter)].b = false;
        }
    }
    StartFade(t.to, t.duration, t.fixedDuration, t.offset);
}

// ---------------------------------------------------------------------------- evaluate

void AnimatorState::SampleInstance(const Instance& inst, float weight, bool blendOver) {
    // Stores one state's samples in the slots, or with blendOver mixes them into slots already
    // filled in this Evaluate. A property that just one of the two clips drives is therefore
    // applied at full strength during the fade.
    const AnimClip* clip = ClipOf(inst.state);
    if (!clip) return;
    const double length = clip->Length();
    double local = inst.time;
    if (StateLoops(inst.state)) {
        // fmod keeps the sign: in a 2 s clip 5.0 becomes 1.0, while -0.5 stays -0.5 and is then
        // lifted to 1.5.
        local = std::fmod(local, length);
        if (local < 0) local += length;
    } else {
        local = std::clamp(local, 0.0, length);  // a finished clip holds its last frame
    }
    const float t = static_cast<float>(local);
    AnimValue sample;
    for (const CurveBinding& b : bindings_[static_cast<size_t>(inst.state)]) {
        AnimValue& slot = slotValues_[static_cast<size_t>(b.slot)];
        const bool seen = slotStamp_[static_cast<size_t>(b.slot)] == stamp_;
        if (blendOver && seen) {
            clip->Sample(b.curve, t, sample);
            if (sample.count > 0) {
                for (int k = 0; k < sample.count; ++k) {
                    // A slot at 10, a sample of 20 and a weight of 0.25 give 12.5.
                    slot.f[k] += (sample.f[k] - slot.f[k]) * weight;
                }
            } else if (weight >= 0.5f) {
                slot.b = sample.b;
                slot.sprite = sample.sprite;
            }
            continue;
        }
        clip->Sample(b.curve, t, slot);
        if (seen) continue;  // the same property twice in one clip: the later curve wins
        slotStamp_[static_cast<size_t>(b.slot)] = stamp_;
        touched_.push_back(b.slot);
    }
}

void AnimatorState::Evaluate(AnimSink& sink) {
    if (!controller_ || current_.state < 0) return;
    // A new number marks all slots as unfilled without clearing the array.
    if (++stamp_ == 0) {  // wrapped: forget every old stamp
        std::fill(slotStamp_.begin(), slotStamp_.end(), 0);
        stamp_ = 1;
    }
    touched_.clear();
    if (inTransition_) {
        float w = TransitionWeight();
        // The source must go first, because the target blends into the values it leaves in the
        // slots.
        SampleInstance(current_, 1.0f - w, false);
        SampleInstance(next_, w, true);
    } else {
        SampleInstance(current_, 1.0f, false);
    }
    // Applied after both states were sampled, so the sink gets one blended value per slot and not
    // the two inputs.
    for (int slot : touched_) {
        sink.Apply(slotIds_[static_cast<size_t>(slot)], slotValues_[static_cast<size_t>(slot)]);
    }
}

}  // namespace rt
