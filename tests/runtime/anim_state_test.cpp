// Playback of a controller by one animated object: events per pass, triggers, transitions
// (conditions, exit time, "any"), Play / CrossFade, and the values handed to the sink.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/anim/AnimatorState.h"

namespace {

// Clips parsed from text, looked up by name like the library does with file stems.
class Clips {
  public:
    // A parse failure is reported with EXPECT, so it fails the test without stopping it, and the
    // result is stored either way. Adding a name again replaces the earlier clip.
    void Add(const std::string& name, const std::string& json) {
        rt::AnimResult<rt::AnimClip> r = rt::AnimClip::Parse(json, name + ".clip.json");
        EXPECT_TRUE(r) << r.error;
        clips_[name] = r;
    }
    // States name their clips by string, and the callback looks them up in clips_, so each clip
    // must be added before the controller that uses it is parsed.
    std::shared_ptr<const rt::AnimController> Controller(const std::string& json) {
        auto r = rt::AnimController::Parse(
            json, "test.controller.json", [this](const std::string& name) {
                auto it = clips_.find(name);
                // An unknown name gives a default result rather than an insertion, which is why
                // find is used and not operator[].
                return it == clips_.end() ? rt::AnimResult<rt::AnimClip>{} : it->second;
            });
        EXPECT_TRUE(r) << r.error;
        return r.value;
    }

  private:
    std::map<std::string, rt::AnimResult<rt::AnimClip>> clips_;
};

// Resolves "path:property" to small ids and remembers what was asked.
struct Bindings {
    // The position in this list is the id handed out. A property resolved twice would appear
    // twice, so comparing the whole list also proves that nothing was asked for again.
    std::vector<std::string> asked;
    std::vector<std::string> missing;  // paths that have no object
    // The returned function captures this, so the Bindings object must stay in place and outlive
    // the animator, which calls it again when later states are entered.
    rt::AnimResolver Resolver() {
        return [this](const std::string& path, rt::AnimProperty p) {
            for (const std::string& m : missing) {
                // Returning before the push keeps a missing path out of asked, so it uses up no id
                // and the ids that follow stay dense.
                if (m == path) return -1;
            }
            asked.push_back(path + ":" + rt::AnimPropertyName(p));
            return static_cast<int>(asked.size()) - 1;
        };
    }
    // Reverse of the resolver: gives the id that was handed out for a key such as "Body:position".
    // A key that was never resolved gives -1, and values.at then throws unless something was
    // applied under that id.
    int Id(const std::string& key) const {
        for (size_t i = 0; i < asked.size(); ++i) {
            if (asked[i] == key) return static_cast<int>(i);
        }
        return -1;
    }
};

// Keeps the last value per id. A curve that is not evaluated leaves no entry, so the size of the
// map tells how many properties were written, though not whether one was written twice.
struct Recorder : rt::AnimSink {
    std::map<int, rt::AnimValue> values;
    void Apply(int id, const rt::AnimValue& v) override { values[id] = v; }
};

// Keeps the order of the list, so a test can check the sequence as well as the set of events.
std::vector<std::string> FiredNames(const rt::AnimatorState& a) {
    std::vector<std::string> out;
    for (const rt::AnimFiredEvent& e : a.FiredEvents()) out.push_back(e.event->function);
    return out;
}

// The clip is one second long, so the event time in seconds is also its normalized time.
std::string OneEventClip(float time, bool loop) {
    return R"({"length": 1, "loop": )" + std::string(loop ? "true" : "false") +
           R"(, "events": [{"time": )" + std::to_string(time) + R"(, "function": "Hit"}]})";
}

// ---------------------------------------------------------------------------- events

struct EventCase {
    const char* name;
    float eventTime;
    bool loop;
    float speed;  // controller speed
    float dt;
    // Its length also sets how many updates the case runs.
    std::vector<int> firedPerUpdate;
};

// An update covers the time up to and including its end. With steps of 0.25, an event at 0.5 fires
// in the second update and not again in the third. In a looping clip the fourth update lands on
// 1.0, which is both the end of one pass and the start of the next, so a start event fires there
// too. A first frame of 2.0 therefore meets a start event at 0, 1 and 2, three times.
TEST(AnimEvents, FireOncePerPassAtTheirTime) {
    const EventCase cases[] = {
        {"start, once", 0.0f, false, 1, 0.25f, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"start, looping", 0.0f, true, 1, 0.25f, {1, 0, 0, 1, 0, 0, 0, 1}},
        {"middle, once", 0.5f, false, 1, 0.25f, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"middle, looping", 0.5f, true, 1, 0.25f, {0, 1, 0, 0, 0, 1, 0, 0}},
        {"end, once", 1.0f, false, 1, 0.25f, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"end, looping", 1.0f, true, 1, 0.25f, {0, 0, 0, 1, 0, 0, 0, 1}},
        {"middle, speed 2", 0.5f, true, 2, 0.125f, {0, 1, 0, 0, 0, 1, 0, 0}},
        {"middle, big frame over two passes", 0.5f, true, 1, 2.2f, {2}},
        {"start, big frame from the start", 0.0f, true, 1, 2.0f, {3}},
        {"end, once, big frame", 1.0f, false, 1, 5.0f, {1, 0}},
        {"paused", 0.5f, true, 0, 0.25f, {0, 0, 0, 0}},
    };
    // Clips and animator are made anew for each case, so no playback time or pending event carries
    // over.
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clips clips;
        clips.Add("c", OneEventClip(c.eventTime, c.loop));
        rt::AnimatorState a;
        // These clips have no curves, so no resolver is needed.
        a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c"}]})"), nullptr);
        // Speed multiplies the step: at speed 2 a dt of 0.125 advances 0.25, so that case fires in
        // the same updates as "middle, looping". At speed 0 time stands still and the event at 0.5
        // is not reached.
        a.SetSpeed(c.speed);
        std::vector<int> fired;
        for (size_t i = 0; i < c.firedPerUpdate.size(); ++i) {
            a.Update(c.dt);
            fired.push_back(static_cast<int>(a.FiredEvents().size()));
        }
        // Comparing whole vectors shows in which update an event came early, late or twice, which
        // a total would hide.
        EXPECT_EQ(fired, c.firedPerUpdate);
    }
}

TEST(AnimEvents, ReportedInTimeOrderAcrossPasses) {
    Clips clips;
    // The events are listed out of time order on purpose: the report has to follow time, not the
    // order in the text.
    clips.Add("c", R"({"length": 1, "loop": true, "events": [
        {"time": 0.6, "function": "Late"}, {"time": 0.2, "function": "Early", "arg": 7}]})");
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c"}]})"), nullptr);
    // One and a half passes meet 0.2, 0.6 and then 1.2, which is 0.2 of the second pass.
    a.Update(1.5f);
    EXPECT_EQ(FiredNames(a), (std::vector<std::string>{"Early", "Late", "Early"}));
    // ASSERT, because the lines below index the list.
    ASSERT_EQ(a.FiredEvents().size(), 3u);
    // The fraction is measured over the frame and not the clip: 0.6 s into a 1.5 s frame is 0.4.
    EXPECT_NEAR(a.FiredEvents()[1].frameFraction, 0.6f / 1.5f, 1e-5);
    EXPECT_EQ(a.FiredEvents()[0].event->arg.i, 7);
    // Even a step of zero length starts a new list.
    a.Update(0.0f);
    EXPECT_TRUE(a.FiredEvents().empty());  // the list is per update
}

TEST(AnimEvents, StateSpeedScalesEventTiming) {
    Clips clips;
    clips.Add("c", OneEventClip(0.5f, false));
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c", "speed": 0.5}]})"),
             nullptr);
    // At state speed 0.5 the clip advances 0.375, short of the event at 0.5. The next update adds
    // 0.25 and reaches 0.625, past it.
    a.Update(0.75f);
    EXPECT_TRUE(a.FiredEvents().empty());
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.375f);
    a.Update(0.5f);
    EXPECT_EQ(a.FiredEvents().size(), 1u);
}

TEST(AnimEvents, SourceKeepsFiringDuringCrossFade) {
    Clips clips;
    clips.Add("a", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "AMid"}]})");
    clips.Add("b", R"({"length": 1, "events": [{"time": 0, "function": "BStart"}]})");
    rt::AnimatorState a;
    a.Attach(
        clips.Controller(R"({"states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}]})"),
        nullptr);
    a.Update(0.25f);
    // The duration is in seconds here, so the 0.5 s update below ends in the middle of the fade
    // with both states still playing.
    ASSERT_TRUE(a.CrossFadeInFixedTime("B", 1.0f));
    a.Update(0.5f);  // A crosses 0.5 halfway through the frame; B starts at its beginning
    // The events of both states are merged by their moment in the frame: BStart at 0, AMid after
    // 0.25 s of the 0.5 s.
    EXPECT_EQ(FiredNames(a), (std::vector<std::string>{"BStart", "AMid"}));
    ASSERT_EQ(a.FiredEvents().size(), 2u);
    EXPECT_FALSE(a.FiredEvents()[0].fromSource);
    // The flag and the state index let a listener tell an event of the state being left from one
    // of the state being entered.
    EXPECT_TRUE(a.FiredEvents()[1].fromSource);
    EXPECT_EQ(a.FiredEvents()[1].state, a.Controller()->FindState("A"));
}

// ---------------------------------------------------------------------------- Play

TEST(AnimPlay, RestartsTheCurrentStateAndFiresItsStartEventAgain) {
    Clips clips;
    clips.Add("c", OneEventClip(0.0f, false));
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c"}, {"name": "T"}]})"),
             nullptr);
    a.Update(0.4f);
    EXPECT_EQ(a.FiredEvents().size(), 1u);
    a.Update(0.4f);
    EXPECT_TRUE(a.FiredEvents().empty());
    // Playing the state that is already current is not ignored: time goes back to 0, and the start
    // event fires in the next update rather than inside Play.
    ASSERT_TRUE(a.Play("S"));
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.0f);
    a.Update(0.1f);
    EXPECT_EQ(a.FiredEvents().size(), 1u);
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.1f);

    EXPECT_FALSE(a.Play("Nope"));  // unknown: nothing changes
    EXPECT_EQ(a.CurrentStateName(), "S");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.1f);
    EXPECT_TRUE(a.HasState("T"));
    EXPECT_FALSE(a.HasState("Nope"));

    // The second argument is a normalized start time. The event at 0 lies before it and is not
    // made up for.
    ASSERT_TRUE(a.Play("S", 0.5f));
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.5f);
    a.Update(0.1f);
    EXPECT_TRUE(a.FiredEvents().empty());  // started past the event
}

TEST(AnimPlay, NonLoopingStateHoldsItsLastFrameWhileTimeGrows) {
    Clips clips;
    clips.Add("c",
              R"({"length": 1, "curves": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}]})");
    Bindings bind;
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c"}]})"), bind.Resolver());
    a.Update(2.5f);
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 2.5f);
    Recorder rec;
    a.Evaluate(rec);
    // The curve names no path, so its key begins with the colon.
    EXPECT_FLOAT_EQ(rec.values.at(bind.Id(":rotation")).f[0], 90.0f);
}

TEST(AnimPlay, LoopingStateWrapsItsClipTime) {
    Clips clips;
    clips.Add("c", R"({"length": 1, "loop": true, "curves": [
        {"property": "rotation", "keys": [[0, 0], [1, 100]]}]})");
    Bindings bind;
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "S", "clip": "c"}]})"), bind.Resolver());
    // 2.25 passes leave 0.25 of the clip, and the value between the keys 0 and 100 is linear, so
    // 25.
    a.Update(2.25f);
    Recorder rec;
    a.Evaluate(rec);
    EXPECT_FLOAT_EQ(rec.values.at(bind.Id(":rotation")).f[0], 25.0f);
}

// ---------------------------------------------------------------------------- parameters

const char* kTriggerController = R"({
  "parameters": [{"name": "tGo", "type": "trigger"}, {"name": "bReady", "type": "bool"},
                 {"name": "Happy", "type": "int", "default": 4}, {"name": "f", "type": "float"}],
  "default": "Idle",
  "states": [{"name": "Idle"}, {"name": "Go"}, {"name": "Locked"}],
  "transitions": [
    {"from": "Idle", "to": "Go", "conditions": [{"param": "tGo", "mode": "if"},
                                                {"param": "bReady", "mode": "if"}]},
    {"from": "Go", "to": "Idle", "conditions": [{"param": "tGo", "mode": "if"}]}] })";

// The two transitions form a loop on the same trigger. If using it did not clear it, the state
// would bounce back from Go to Idle.
TEST(AnimParameters, TriggerStaysSetUntilATransitionUsesIt) {
    Clips clips;
    rt::AnimatorState a;
    a.Attach(clips.Controller(kTriggerController), nullptr);
    a.SetTrigger("tGo");
    for (int i = 0; i < 5; ++i) a.Update(0.1f);  // bReady is false: nothing takes it
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // GetBool reads a trigger too, and reading does not clear it.
    EXPECT_TRUE(a.GetBool("tGo"));
    a.SetBool("bReady", true);
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Go");
    EXPECT_FALSE(a.GetBool("tGo"));  // consumed by Idle -> Go, so Go -> Idle does not follow
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Go");

    a.SetTrigger("tGo");
    // A trigger taken back before the next update has no effect, as transitions are tested in
    // Update and not when the trigger is set.
    a.ResetTrigger("tGo");
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Go");

    ASSERT_TRUE(a.Play("Locked"));
    a.SetTrigger("tGo");
    a.Update(0.1f);
    EXPECT_TRUE(a.GetBool("tGo"));  // Locked has no transition that uses it
}

TEST(AnimParameters, UnknownNamesAndWrongTypesAreIgnored) {
    Clips clips;
    rt::AnimatorState a;
    a.Attach(clips.Controller(kTriggerController), nullptr);
    EXPECT_EQ(a.GetInt("Happy"), 4);  // default
    a.SetInt("Happy", 7);
    a.SetFloat("f", 1.5f);
    EXPECT_EQ(a.GetInt("Happy"), 7);
    EXPECT_FLOAT_EQ(a.GetFloat("f"), 1.5f);
    a.SetBool("nothing", true);
    // A setter of the wrong type neither converts nor stores: Happy keeps 7 and bReady stays
    // false. A getter of the wrong type likewise gives zero, not the converted number.
    a.SetFloat("Happy", 2.0f);  // wrong type
    a.SetInt("bReady", 1);
    EXPECT_FALSE(a.GetBool("nothing"));
    EXPECT_EQ(a.GetInt("nothing"), 0);
    EXPECT_EQ(a.GetInt("Happy"), 7);
    EXPECT_FALSE(a.GetBool("bReady"));
    EXPECT_FLOAT_EQ(a.GetFloat("Happy"), 0.0f);
    // Parameters go back to the defaults of the controller, so Happy is 4 again, and f, which
    // declares none, is 0.
    a.Reset();
    EXPECT_EQ(a.GetInt("Happy"), 4);
    EXPECT_FLOAT_EQ(a.GetFloat("f"), 0.0f);

    rt::AnimatorState detached;  // nothing attached: everything is a quiet no-op
    detached.SetTrigger("tGo");
    detached.Update(0.1f);
    EXPECT_FALSE(detached.Play("Idle"));
    EXPECT_EQ(detached.CurrentStateName(), "");
}

struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    float value;
    bool taken;
};

// Greater and less are strict: the cases where the value equals the threshold must not be taken.
TEST(AnimParameters, NumericConditions) {
    const ConditionCase cases[] = {
        {"int", "greater", 2, 3, true},
        {"int", "greater", 2, 2, false},
        {"int", "less", 2, 1, true},
        {"int", "less", 2, 2, false},
        {"int", "equals", 2, 2, true},
        {"int", "equals", 2, 3, false},
        {"int", "notequal", 2, 3, true},
        {"int", "notequal", 2, 2, false},
        {"float", "greater", 0.5f, 0.6f, true},
        {"float", "greater", 0.5f, 0.4f, false},
        {"float", "less", 0.5f, 0.4f, true},
        {"float", "less", 0.5f, 0.5f, false},
    };
    for (const ConditionCase& c : cases) {
        // The cases have no name of their own, so the trace is built from type, mode and value.
        SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.value));
        Clips clips;
        // The transition has no duration and no exit time, so it is taken as a jump within the
        // single update below, and the current state name alone shows the outcome.
        std::string json = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                           R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [
            {"from": "A", "to": "B", "conditions": [{"param": "p", "mode": ")" +
                           c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
        rt::AnimatorState a;
        a.Attach(clips.Controller(json), nullptr);
        // The setter has to match the declared type, since a mismatched one is ignored and the
        // case would test the default value.
        if (std::string(c.type) == "int") {
            a.SetInt("p", static_cast<int>(c.value));
        } else {
            a.SetFloat("p", c.value);
        }
        a.Update(0.1f);
        EXPECT_EQ(a.CurrentStateName(), c.taken ? "B" : "A");
    }
}

// ---------------------------------------------------------------------------- transitions

TEST(AnimTransitions, ExitTimeOnANonLoopingState) {
    Clips clips;
    clips.Add("a", R"({"length": 2})");
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"parameters": [{"name": "b", "type": "bool"}],
        "states": [{"name": "A", "clip": "a"}, {"name": "B"}, {"name": "C"}],
        "transitions": [{"from": "A", "to": "B", "exitTime": 0.75},
                        {"from": "B", "to": "C", "exitTime": 1.0,
                         "conditions": [{"param": "b", "mode": "if"}]}]})"),
             nullptr);
    // Exit time is a fraction of the state's length: 0.75 of 2 s is 1.5 s, and this update reaches
    // only 1.0 s.
    a.Update(1.0f);
    EXPECT_EQ(a.CurrentStateName(), "A");
    a.Update(0.6f);  // 0.8 of A's two seconds
    EXPECT_EQ(a.CurrentStateName(), "B");
    // B starts at 0 although the frame ran 0.1 s past the exit point: the surplus is not carried
    // into the new state.
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.0f);
    a.Update(1.5f);  // past B's exit time, but its condition does not hold yet
    EXPECT_EQ(a.CurrentStateName(), "B");
    a.SetBool("b", true);
    a.Update(0.1f);  // a finished state keeps its exit time reached
    EXPECT_EQ(a.CurrentStateName(), "C");
}

TEST(AnimTransitions, ExitTimeOnALoopingStateComesRoundEachLoop) {
    Clips clips;
    clips.Add("a", R"({"length": 1, "loop": true})");
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"parameters": [{"name": "b", "type": "bool"}],
        "states": [{"name": "A", "clip": "a"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "exitTime": 0.5,
                         "conditions": [{"param": "b", "mode": "if"}]}]})"),
             nullptr);
    // The exit points of a looping state lie at 0.5, 1.5, 2.5 and so on. The condition must hold
    // in the update that crosses one; a crossing missed while b is false is not remembered.
    a.Update(0.75f);  // crosses 0.5 with b false
    a.SetBool("b", true);
    a.Update(0.5f);  // 1.25: no exit point crossed
    EXPECT_EQ(a.CurrentStateName(), "A");
    a.Update(0.5f);  // 1.75: crossed 1.5
    EXPECT_EQ(a.CurrentStateName(), "B");
}

// Idle -> Other waits for the same trigger and is listed first, so only a rule that puts "any"
// ahead can make Smile win. The second "any" transition has no duration and therefore jumps.
const char* kAnyController = R"({
  "parameters": [{"name": "tSmile", "type": "trigger"}, {"name": "tAgain", "type": "trigger"}],
  "default": "Idle",
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Smile", "clip": "smile"},
             {"name": "Other"}],
  "transitions": [
    {"from": "Idle", "to": "Other", "conditions": [{"param": "tSmile", "mode": "if"}]},
    {"from": "any", "to": "Smile", "conditions": [{"param": "tSmile", "mode": "if"}],
     "duration": 0.5},
    {"from": "any", "to": "Smile", "conditions": [{"param": "tAgain", "mode": "if"}],
     "canTransitionToSelf": true}] })";

TEST(AnimTransitions, AnyStateGoesFirstAndIsNotRetakenIntoItsOwnTarget) {
    Clips clips;
    clips.Add("idle", R"({"length": 1, "loop": true})");
    clips.Add("smile", R"({"length": 2, "loop": true})");
    rt::AnimatorState a;
    a.Attach(clips.Controller(kAnyController), nullptr);
    a.SetTrigger("tSmile");
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInTransition());  // "any" beat Idle -> Other
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.NextStateName(), "Smile");
    // The trigger is used up when the fade starts, not when it ends.
    EXPECT_FALSE(a.GetBool("tSmile"));

    a.SetTrigger("tSmile");  // Smile is the next state already: not taken again
    a.Update(0.25f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetBool("tSmile"));
    // The fade began at the end of the update that took the transition, so the 0.1 s of that frame
    // does not count towards the weight.
    EXPECT_NEAR(a.TransitionWeight(), 0.5f, 1e-5);  // 0.25 s of a 0.5 s fade (half of Idle)
    a.Update(0.3f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Smile");
    // Smile has run since the fade began: 0.25 + 0.3 = 0.55 s of its 2 s. The end of the fade does
    // not restart it.
    EXPECT_NEAR(a.NormalizedTime(), 0.55f / 2, 1e-5);
    a.Update(0.1f);  // still set, Smile is current: still not taken
    EXPECT_EQ(a.CurrentStateName(), "Smile");
    EXPECT_NEAR(a.NormalizedTime(), 0.65f / 2, 1e-5);

    a.ResetTrigger("tSmile");
    a.SetTrigger("tAgain");  // may restart itself
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Smile");
    // canTransitionToSelf makes the state begin again at 0 at the end of this update, instead of
    // going on from 0.325.
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.0f);
    EXPECT_FALSE(a.GetBool("tAgain"));
}

// ---------------------------------------------------------------------------- values

const char* kPoseA = R"({"length": 2, "loop": true, "curves": [
    {"path": "Body", "property": "position", "keys": [[0, 0, 0]]},
    {"path": "Body", "property": "sprite", "keys": [[0, "baby/calm"]]},
    {"path": "Tear", "property": "active", "keys": [[0, true]]},
    {"path": "OnlyA", "property": "alpha", "keys": [[0, 0.25]]}]})";
// Shares three properties with kPoseA, each with a different value, and has one curve of its own.
// Each curve has a single key and so stays constant, which makes the blended results depend on the
// weight alone and not on the time in either clip.
const char* kPoseB = R"({"length": 1, "curves": [
    {"path": "Body", "property": "position", "keys": [[0, 10, 20]]},
    {"path": "Body", "property": "sprite", "keys": [[0, "baby/happy"]]},
    {"path": "Tear", "property": "active", "keys": [[0, false]]},
    {"path": "OnlyB", "property": "rotation", "keys": [[0, 45]]}]})";

// The controller names no default, so playback starts in its first state, A. The resolver points
// into bind, which is declared before anim and so is destroyed after it.
struct AnimCrossFade : ::testing::Test {
    void SetUp() override {
        clips.Add("a", kPoseA);
        clips.Add("b", kPoseB);
        anim.Attach(clips.Controller(R"({"states": [{"name": "A", "clip": "a"},
                                                  {"name": "B", "clip": "b"}]})"),
                    bind.Resolver());
    }
    // A new recorder for each pose, so that values from an earlier one cannot hide a curve that is
    // no longer written.
    Recorder Pose() {
        Recorder rec;
        anim.Evaluate(rec);
        return rec;
    }
    Clips clips;
    Bindings bind;
    rt::AnimatorState anim;
};

TEST_F(AnimCrossFade, BlendsNumbersByWeightAndSwitchesFlagsAtTheLargerWeight) {
    anim.Update(0.1f);
    ASSERT_TRUE(anim.CrossFade("B", 0.5f));  // half of A's 2 s: a 1 s fade
    anim.Update(0.5f);
    EXPECT_NEAR(anim.TransitionWeight(), 0.5f, 1e-5);
    Recorder half = Pose();
    const rt::AnimValue& pos = half.values.at(bind.Id("Body:position"));
    // Halfway from (0, 0) to (10, 20).
    EXPECT_NEAR(pos.f[0], 5.0f, 1e-4);
    EXPECT_NEAR(pos.f[1], 10.0f, 1e-4);
    // Curves only one side has are written with that side's value.
    EXPECT_FLOAT_EQ(half.values.at(bind.Id("OnlyA:alpha")).f[0], 0.25f);
    // The value is not scaled by the weight: 45 is written in full at weight 0.5, as 0.25 is for
    // OnlyA above.
    EXPECT_FLOAT_EQ(half.values.at(bind.Id("OnlyB:rotation")).f[0], 45.0f);

    // Play drops the running fade and goes back to A, so the next fade starts again from weight 0.
    anim.Play("A");
    anim.CrossFade("B", 0.5f);
    anim.Update(0.25f);
    Recorder early = Pose();
    // At weight 0.25 a sprite or flag cannot be mixed and comes from A, while the position is
    // already a quarter of the way. The update below brings the weight to 0.75, and both come from
    // B.
    EXPECT_EQ(early.values.at(bind.Id("Body:sprite")).sprite, "baby/calm");
    EXPECT_TRUE(early.values.at(bind.Id("Tear:active")).b);
    EXPECT_NEAR(early.values.at(bind.Id("Body:position")).f[0], 2.5f, 1e-4);
    anim.Update(0.5f);
    Recorder late = Pose();
    EXPECT_EQ(late.values.at(bind.Id("Body:sprite")).sprite, "baby/happy");
    EXPECT_FALSE(late.values.at(bind.Id("Tear:active")).b);
}

TEST_F(AnimCrossFade, EndsInTheTargetWithTheTargetsValues) {
    // The duration is 0.3 s, but the third argument is a normalized start offset in B.
    ASSERT_TRUE(anim.CrossFadeInFixedTime("B", 0.3f, 0.25f));
    EXPECT_EQ(anim.NextStateName(), "B");
    EXPECT_FLOAT_EQ(anim.NextNormalizedTime(), 0.25f);
    anim.Update(0.2f);
    EXPECT_TRUE(anim.IsInTransition());
    anim.Update(0.2f);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_EQ(anim.CurrentStateName(), "B");
    // B is one second long: its offset of 0.25 plus both updates, 0.4 s, gives 0.65. The time
    // after the end of the fade counts in full.
    EXPECT_NEAR(anim.NormalizedTime(), 0.65f, 1e-5);
    Recorder end = Pose();
    EXPECT_FLOAT_EQ(end.values.at(bind.Id("Body:position")).f[0], 10.0f);
    EXPECT_FLOAT_EQ(end.values.at(bind.Id("Body:position")).f[1], 20.0f);
    EXPECT_EQ(end.values.at(bind.Id("Body:sprite")).sprite, "baby/happy");
    EXPECT_FALSE(end.values.at(bind.Id("Tear:active")).b);
    // After the fade only B's curves are written.
    EXPECT_EQ(end.values.count(bind.Id("OnlyA:alpha")), 0u);
    // Position, sprite, active and rotation.
    EXPECT_EQ(end.values.size(), 4u);
}

TEST_F(AnimCrossFade, PlayCancelsAFadeAndZeroDurationIsAJump) {
    anim.CrossFadeInFixedTime("B", 1.0f);
    anim.Update(0.1f);
    ASSERT_TRUE(anim.Play("A"));
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_EQ(anim.NextStateName(), "");
    // With zero duration the jump happens in the call itself: B is current without an update in
    // between.
    ASSERT_TRUE(anim.CrossFade("B", 0.0f));
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_EQ(anim.CurrentStateName(), "B");
    // A refused call leaves the current state as it was and starts no fade.
    EXPECT_FALSE(anim.CrossFade("Nope", 0.5f));
    EXPECT_EQ(anim.CurrentStateName(), "B");
}

TEST(AnimBindings, ResolvedOncePerPropertyAndMissingObjectsSkipped) {
    Clips clips;
    clips.Add("a", kPoseA);
    clips.Add("b", kPoseB);
    Bindings bind;
    // Must be set before Attach, which already binds the curves of the starting state.
    bind.missing = {"Tear"};
    rt::AnimatorState a;
    a.Attach(clips.Controller(R"({"states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"},
                                           {"name": "A2", "clip": "a"}]})"),
             bind.Resolver());
    // A state's curves are bound as it is first entered: only A's so far; Tear has no object.
    EXPECT_EQ(bind.asked,
              (std::vector<std::string>{"Body:position", "Body:sprite", "OnlyA:alpha"}));
    Recorder rec;
    a.Evaluate(rec);
    EXPECT_EQ(rec.values.size(), 3u);  // the Tear curve is skipped quietly
    EXPECT_EQ(rec.values.at(bind.Id("Body:sprite")).property, rt::AnimProperty::Sprite);
    // Body:position and Body:sprite are shared by both clips: B adds only its own property,
    // and A2 (the same clip again) nothing
    ASSERT_TRUE(a.Play("B"));
    // A2 is a different state on the same clip, so its properties are known already and the
    // resolver is not asked.
    ASSERT_TRUE(a.Play("A2"));
    ASSERT_TRUE(a.Play("B"));
    EXPECT_EQ(bind.asked, (std::vector<std::string>{"Body:position", "Body:sprite", "OnlyA:alpha",
                                                    "OnlyB:rotation"}));
    ASSERT_TRUE(a.Play("B"));
    Recorder recB;
    a.Evaluate(recB);
    // B has four curves, and the one for Tear has no object, which leaves position, sprite and
    // rotation.
    ASSERT_EQ(recB.values.size(), 3u);
    EXPECT_FLOAT_EQ(recB.values.at(bind.Id("Body:position")).f[0], 10.0f);
    EXPECT_FLOAT_EQ(recB.values.at(bind.Id("OnlyB:rotation")).f[0], 45.0f);
}

}  // namespace
