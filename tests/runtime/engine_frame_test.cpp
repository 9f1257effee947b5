// The frame loop as scripts see it: the order of hooks, routines, delayed calls and animation
// events within a frame, when timed waits and fixed-step routines resume on the game's 1/60
// clock, stopping routines, repeated schedules, and named messages.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "runtime/components/Animator.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace {

using tst::EngineTest;
using tst::Trace;

class EngineFrame : public EngineTest {};

TEST_F(EngineFrame, HooksRoutinesInvokesAndAnimationEventsRunInFrameOrder) {
    tst::TempAssets assets;
    assets.Write("anims/probe.clip.json",
                 R"({"length": 1, "curves": [{"path": "", "property": "rotation",
                     "keys": [[0, 0], [1, 10]]}],
                     "events": [{"time": 0, "function": "AnimEvent", "arg": "start"}]})");
    assets.Write("anims/probe.controller.json",
                 R"({"states": [{"name": "Idle", "clip": "probe"}]})");

    rt::GameObject* go = rt::E().CreateObject("Probe");
    go->SetActive(false);
    go->AddComponent<rt::Animator>()->controller = "probe";
    go->AddComponent<tst::FrameOrderProbe>();
    go->SetActive(true);
    ASSERT_TRUE(go->GetComponent<rt::Animator>()->Ready());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake", "OnEnable"}));

    Trace().clear();
    rt::E().Frame(1.0 / 60);  // 0.0167 s: no fixed step yet
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Start", "frame:begin", "seconds:begin",
                                                 "fixed:begin", "end:begin", "Update", "Ping",
                                                 "AnimEvent start", "LateUpdate", "end:end"}));

    Trace().clear();
    rt::E().Frame(1.0 / 60);  // 0.0333 s: one fixed step of 0.02
    EXPECT_EQ(Trace(), (std::vector<std::string>{"FixedUpdate", "fixed:end", "Update", "frame:end",
                                                 "seconds:end", "LateUpdate"}));
}

// A seconds wait and a delayed call that fall due in one frame: the routine runs first (step 6
// of Engine::Frame), then the delayed call (step 7), whatever order they were started in.
class DueProbe : public rt::Script {
  public:
    rt::Routine After(double s) {
        co_await rt::WaitForSeconds(s);
        Say("routine");
    }
    void Ping() { Say("invoke"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void Say(const std::string& what) {
        tst::Note(what + "@" + std::to_string(rt::E().time.frameCount));
    }
    static void Reflect(rt::ClassBuilder<DueProbe>& b) { b.Method("Ping", &DueProbe::Ping); }
};
inline const bool kDueProbe = rt::Registry::Register<DueProbe>("DueProbe");

TEST_F(EngineFrame, ASecondsWaitAndADelayedCallDueInOneFrameRunRoutineFirst) {
    for (double delay : {0.5, 0.25, 1.0 / 60}) {
        rt::E().Reset();
        auto* p = rt::E().CreateObject("Due")->AddComponent<DueProbe>();
        Frames(5);
        p->Invoke("Ping", delay);  // scheduled first
        p->StartCoroutine(p->After(delay), "After");
        const uint64_t due = rt::E().time.frameCount + uint64_t(std::lround(delay * 60));
        Trace().clear();
        Frames(int(std::lround(delay * 60)) + 1);
        std::vector<std::string> inDueFrame;
        for (auto& t : Trace())
            if (t.ends_with("@" + std::to_string(due)))
                inDueFrame.push_back(t.substr(0, t.find('@')));
        EXPECT_EQ(inDueFrame,
                  (std::vector<std::string>{"Update", "routine", "invoke", "LateUpdate"}))
            << delay << " s";
    }
}

// Routines and delayed calls are kept per owner: a script sees only its own, and a script made
// in the slot of a destroyed one (same slot, new generation) starts with none.
TEST_F(EngineFrame, RoutinesAndCallsBelongToTheirOwnerAlone) {
    auto* a = rt::E().CreateObject("A")->AddComponent<tst::TimerProbe>();
    auto* b = rt::E().CreateObject("B")->AddComponent<tst::TimerProbe>();
    Frames(1);
    a->StartCoroutine(a->Loop("a"), "L");
    a->StartCoroutine(a->Wait(5), "W");
    a->Invoke("Ping", 5);
    b->StartCoroutine(b->Wait(0.05), "W");
    EXPECT_EQ(a->RunningRoutines(), 2);
    EXPECT_EQ(b->RunningRoutines(), 1);
    EXPECT_TRUE(a->IsInvoking("Ping"));
    EXPECT_FALSE(b->IsInvoking());
    Frames(10);  // b's wait ends and is forgotten
    EXPECT_EQ(b->RunningRoutines(), 0);
    b->StopAllCoroutines();
    b->CancelInvoke();
    EXPECT_EQ(a->RunningRoutines(), 2);
    EXPECT_TRUE(a->IsInvoking("Ping"));

    const uint32_t slot = a->SlotIndex();
    rt::E().DestroyImmediate(a->gameObject());
    Frames(1);
    rt::GameObject* c = rt::E().CreateObject("C");
    auto* fresh = c->AddComponent<tst::TimerProbe>();
    ASSERT_EQ(fresh->SlotIndex(), slot);  // the freed slot is reused, with a new generation
    EXPECT_EQ(fresh->RunningRoutines(), 0);
    EXPECT_FALSE(fresh->IsInvoking());
    Trace().clear();
    Frames(400);
    EXPECT_EQ(fresh->pings, 0);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(EngineFrame, TimedWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        double seconds;
        int framesLater;
    };
    const Case cases[] = {{1.0, 60}, {0.5, 30}, {0.05, 3}, {0.02, 2}, {0.001, 1}, {0.0, 1}};
    for (const Case& c : cases) {
        rt::E().Reset();
        auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
        Frames(7);  // start the wait mid-run, not at time 0
        const uint64_t startFrame = rt::E().time.frameCount;
        p->StartCoroutine(p->Wait(c.seconds), "Wait");
        Frames(c.framesLater - 1);
        EXPECT_TRUE(p->resumedAtFrame.empty()) << c.seconds << " s resumed too early";
        Frames(1);
        ASSERT_EQ(p->resumedAtFrame.size(), 1u) << c.seconds << " s did not resume in time";
        EXPECT_EQ(p->resumedAtFrame[0], startFrame + c.framesLater) << c.seconds << " s";
    }
}

TEST_F(EngineFrame, FixedStepGlideTakesTwentyFiveStepsOverHalfASecond) {
    auto* p = rt::E().CreateObject("Toy")->AddComponent<tst::TimerProbe>();
    Frames(1);
    const uint64_t fixedBefore = rt::E().time.fixedStepCount;
    p->StartCoroutine(p->Glide(), "Glide");  // first step runs right here
    EXPECT_EQ(p->glideSteps, 1);
    Frames(14);  // frame 15, 0.25 s: 12 fixed steps so far, not one step per frame
    EXPECT_EQ(rt::E().time.fixedStepCount - fixedBefore, 12u);
    EXPECT_EQ(p->glideSteps, 13);
    Frames(26);
    EXPECT_EQ(p->glideSteps, 25);
    EXPECT_NEAR(p->glide, 1.0f, 1e-4f);
    // 0.5 s of fixed steps after the first frame's 0.0167 s: ends in frame 30
    EXPECT_EQ(p->glideEndFrame, 30u);
    EXPECT_EQ(p->RunningRoutines(), 0);
}

TEST_F(EngineFrame, StopByNameEndsOnlyThatNameAndStopAllEndsEverything) {
    auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
    p->StartCoroutine(p->Loop("a1"), "A");
    p->StartCoroutine(p->Loop("b"), "B");
    ASSERT_TRUE(p->StartCoroutine("Loop", rt::Arg("a2")));  // by method name: named "Loop"
    p->StartCoroutine(p->Loop("a3"), "A");
    EXPECT_EQ(p->RunningRoutines(), 4);

    p->StopCoroutine("A");
    EXPECT_EQ(p->RunningRoutines(), 2);
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"b", "a2"}));

    p->StopCoroutine("Loop");
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"b"}));

    p->StartCoroutine(p->Loop("c"), "C");
    p->StopAllCoroutines();
    EXPECT_EQ(p->RunningRoutines(), 0);
    Trace().clear();
    Frames(2);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(EngineFrame, RoutineStoppingItselfFinishesItsSegment) {
    auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
    p->StartCoroutine(p->StopSelfThenWait(), "Self");
    Frames(3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"self:before", "self:after"}));
    EXPECT_EQ(p->RunningRoutines(), 0);
}

TEST_F(EngineFrame, RoutinesEndWhenTheirObjectIsSwitchedOffOrDestroyed) {
    rt::GameObject* a = rt::E().CreateObject("A");
    rt::GameObject* b = rt::E().CreateObject("B");
    auto* pa = a->AddComponent<tst::TimerProbe>();
    auto* pb = b->AddComponent<tst::TimerProbe>();
    pa->StartCoroutine(pa->Loop("a"), "L");
    pb->StartCoroutine(pb->Loop("b"), "L");
    a->SetActive(false);
    rt::E().Destroy(b);  // at the end of this frame: b's routine still runs once
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"b"}));
    Trace().clear();
    Frames(1);
    a->SetActive(true);
    Frames(2);
    EXPECT_TRUE(Trace().empty()) << Trace().front();
    // and a routine cannot start on an inactive object
    a->SetActive(false);
    pa->StartCoroutine(pa->Loop("late"), "L");
    EXPECT_TRUE(Trace().empty());
}

TEST_F(EngineFrame, TwoSchedulesOfOneNameBothRunAndCancelEndsBoth) {
    auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
    p->Invoke("Ping", 0.1);
    p->Invoke("Ping", 0.2);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Frames(6);  // 0.1 s
    EXPECT_EQ(p->pings, 1);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Frames(6);
    EXPECT_EQ(p->pings, 2);
    EXPECT_FALSE(p->IsInvoking("Ping"));

    p->Invoke("Ping", 0.1);
    p->Invoke("Ping", 0.1);
    Frames(6);
    EXPECT_EQ(p->pings, 4);

    p->Invoke("Ping", 0.1);
    p->Invoke("Ping", 0.2);
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    Frames(20);
    EXPECT_EQ(p->pings, 4);
}

TEST_F(EngineFrame, RepeatingCallRunsAtItsRateUntilCancelled) {
    auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
    p->InvokeRepeating("Ping", 0.5, 0.25);
    Frames(29);
    EXPECT_EQ(p->pings, 0);
    Frames(1);  // 0.5 s
    EXPECT_EQ(p->pings, 1);
    Frames(30);  // 1.0 s: 0.75 and 1.0
    EXPECT_EQ(p->pings, 3);
    p->CancelInvoke();
    Frames(60);
    EXPECT_EQ(p->pings, 3);
}

TEST_F(EngineFrame, DelayedCallOfUnknownMethodLogsOneLine) {
    auto* p = rt::E().CreateObject("Timer")->AddComponent<tst::TimerProbe>();
    rt::LogCapture cap;
    p->Invoke("NoSuchMethod", 0);
    Frames(3);
    EXPECT_EQ(cap.Count("NoSuchMethod"), 1);
}

TEST_F(EngineFrame, NamedMessages) {
    rt::GameObject* go = rt::E().CreateObject("Rx");
    go->AddComponent<tst::HookProbe>();
    go->AddComponent<tst::HookProbe>();  // both components receive
    rt::GameObject* empty = rt::E().CreateObject("Nobody");
    Trace().clear();

    {
        rt::LogCapture cap;
        EXPECT_TRUE(go->SendMessage("Take", rt::Arg(7)));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"Rx:Take 7", "Rx:Take 7"}));
        EXPECT_TRUE(cap.lines.empty());
    }
    {
        rt::LogCapture cap;
        EXPECT_FALSE(empty->SendMessage("Take", rt::Arg(1), true));
        EXPECT_EQ(cap.lines.size(), 1u);
        EXPECT_TRUE(cap.Contains("Take"));
    }
    {
        rt::LogCapture cap;
        EXPECT_FALSE(empty->SendMessage("Take", rt::Arg(1), false));
        EXPECT_TRUE(cap.lines.empty());
    }
    {
        go->SetActive(false);
        Trace().clear();
        rt::LogCapture cap;
        EXPECT_FALSE(go->SendMessage("Ping", {}, false));
        EXPECT_TRUE(Trace().empty());
        EXPECT_TRUE(cap.lines.empty());
        go->SetActive(true);
    }
    {
        // an inactive child does not receive a message sent upwards from it, its parent does
        rt::GameObject* child = rt::E().CreateObject("Child", go);
        child->AddComponent<tst::HookProbe>();
        child->SetActive(false);
        Trace().clear();
        EXPECT_TRUE(child->SendMessageUpwards("Ping", {}, true));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"Rx:Ping", "Rx:Ping"}));
    }
}

}  // namespace

// The load-start and load-end systems around a scene load (step 13): load-start while the old
// scene is still the active one, load-end once the new scene's awake and enable hooks and the
// scene-loaded notification have run; a scene that cannot be built runs load-start only.
TEST_F(EngineFrame, LoadSystemsRunAroundEverySceneLoad) {
    static bool listening = false;  // systems live for the process: this one notes only here
    static bool installed = false;
    if (!installed) {
        installed = true;
        rt::E().AddSystem(rt::Engine::Phase::LoadStart, [] {
            if (listening) tst::Note("load start in " + rt::E().ActiveSceneName());
        });
        rt::E().AddSystem(rt::Engine::Phase::LoadEnd, [] {
            if (listening) tst::Note("load end in " + rt::E().ActiveSceneName());
        });
    }
    rt::E().sceneFactory = [](const std::string& name) -> std::unique_ptr<rt::Scene> {
        if (name == "Missing") return nullptr;
        rt::LoadReport rep;
        return rt::BuildScene(
            name, R"({"objects": [{"name": "P", "components": [{"type": "HookProbe"}]}]})",
            name + ".json", rep);
    };
    rt::E().AddSceneLoadedListener([](rt::Scene& s) { tst::Note("loaded " + s.Name()); });
    listening = true;
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    rt::E().RequestSceneLoad("Second");
    rt::E().Frame(1.0 / 60);
    rt::E().RequestSceneLoad("Missing");
    rt::E().Frame(1.0 / 60);
    listening = false;
    std::vector<std::string> loads;  // the frame's own hooks left out
    const std::set<std::string> frameHooks{"P:Start", "P:FixedUpdate", "P:Update", "P:LateUpdate"};
    for (const std::string& t : Trace())
        if (!frameHooks.count(t)) loads.push_back(t);
    EXPECT_EQ(loads,
              (std::vector<std::string>{"load start in ", "P:Awake", "P:OnEnable", "loaded First",
                                        "load end in First", "load start in First", "P:OnDisable",
                                        "P:OnDestroy", "P:Awake", "P:OnEnable", "loaded Second",
                                        "load end in Second", "load start in Second"}));
    EXPECT_EQ(rt::E().ActiveSceneName(), "Second");
}
