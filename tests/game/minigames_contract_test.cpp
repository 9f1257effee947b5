// The shared minigame controller sequence (MinigameContract) on a small controller that uses
// every hook, with the real baby prefab, blocker, transition, tutorial, sounds and bridge: the
// opening's order and timing, counting against T, the completion with and without the longer
// form, Home and Next with their log lines, and the step routine's rules and guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "baby/BabyController.h"
#include "guidance/Tutorial.h"
#include "minigames/MinigameContract.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/game/minigames_fixture.h"
#include "tests/runtime/TestScripts.h"

namespace nursery {

// A controller of three actions that notes when each of its hooks runs.
class ContractProbe : public rt::Script {
  public:
    // The T of the contract: the third counted action completes the game, and the progress bar
    // moves by a third for each action.
    static constexpr int kTotalActions = 3;
    // Static, so it survives a scene load. The fixture uses this to leave a 7 behind and see the
    // opening set it back to 0.
    static int CompletedActionNo;
    // These five handles are filled from the scene text by field name, so the names here and in
    // kScene must agree.
    rt::Handle<ProgressBar> progressBar;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;
    // Compared with the phase in kRules when a message arrives. Only Bell changes it.
    int phase = 0;
    bool longCompletion = false;  // the longer completion (two more seconds, then a smile)
    bool open = true;             // the guard of the "Door" rule

    std::vector<std::string> trace;  // "hook@count" (or "hook@seconds" for timed ones)

    // This method and the public ones below only pass the call on, so what the tests see is the
    // behaviour of the contract. The probe adds its own hooks and nothing else.
    void Awake() override { contract.Awake(); }
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
    rt::Routine WaitNextPhase(std::string s) { return contract.WaitNextPhase(std::move(s)); }

    static void Reflect(rt::ClassBuilder<ContractProbe>& b) {
        MinigameContract<ContractProbe>::Reflect(b);
    }

  private:
    // Adds the count at the moment of the call, which shows on which side of a reset or an
    // increase a hook ran: beforeReset@7 and afterReset@0.
    void Note(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(CompletedActionNo));
    }
    // Adds the game time in hundredths of a second, rounded. Seven frames of 1/60 s are 0.1167 s,
    // written as 12.
    void Timed(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(int(rt::GameTime() * 100 + 0.5)));
    }
    void BeforeReset() { Note("beforeReset"); }
    void AfterReset() { Note("afterReset"); }
    void AfterBlocker() {
        Note(BlockClicks::Instance->IsBlocking() ? "afterBlocker(blocked)" : "afterBlocker");
    }
    void BeforeLook() { Timed("beforeLook"); }
    // A routine and not a plain function, since the opening has to wait for its end: the first
    // tutorial step may come only after afterCurtainEnd.
    rt::Routine AfterCurtain() {
        Timed("afterCurtain");
        co_await rt::WaitForSeconds(0.5);
        Timed("afterCurtainEnd");
    }
    void Counted(int n) { trace.push_back("counted" + std::to_string(n)); }
    // Records whether the completed flag was already set when the hook ran. The test expects the
    // form with "(flag)", so the flag must be set before the hook is called.
    void CompletionStarted() {
        Note(GameData::bCompletedMinigame ? "completionStarted(flag)" : "completionStarted");
    }
    void ShowTut() { Note("showTut"); }
    // The completion waits for this routine before it writes its closing log lines. In the short
    // form it returns at once, so those lines follow directly after Next appears.
    rt::Routine AfterNextShown() {
        if (!longCompletion) co_return;
        co_await rt::WaitForSeconds(2);
        if (auto* b = babyC.Get()) b->BabySmile();
        Timed("smile");
    }
    void Leaving() { Note("leaving"); }
    // the step machine
    rt::Routine Bell() {
        // The phase is noted before it is raised, so the trace shows the one that matched. It is
        // raised before the wait, so a second "Bell" during that half second already finds phase 1
        // and gets the other rule.
        Timed("bell:" + std::to_string(phase));
        ++phase;
        co_await rt::WaitForSeconds(0.5);
        Timed("bellEnd");
    }
    rt::Routine BellAgain() {
        Timed("bellAgain");
        co_return;
    }
    rt::Routine Door() {
        Timed("door");
        co_return;
    }
    bool IsOpen() const { return open; }

    // The order matters, because the first rule that fits is used. With the kAnyPhase rule for
    // "Bell" on top, the phase 0 rule would never be reached. The fourth entry of "Door" is a
    // guard that must return true for the rule to fit.
    static constexpr PhaseRule<ContractProbe> kRules[] = {
        {"Bell", 0, &ContractProbe::Bell},
        {"Bell", PhaseRule<ContractProbe>::kAnyPhase, &ContractProbe::BellAgain},
        {"Door", PhaseRule<ContractProbe>::kAnyPhase, &ContractProbe::Door, &ContractProbe::IsOpen},
    };
    // Ties the private hooks above to the contract, which calls them on this object. Designated
    // initializers must keep the order in which the hooks are declared in their struct, so a new
    // one has to go in at its proper place.
    MinigameContract<ContractProbe> contract{
        *this,
        {.beforeReset = &ContractProbe::BeforeReset,
         .afterReset = &ContractProbe::AfterReset,
         .afterBlocker = &ContractProbe::AfterBlocker,
         .beforeLook = &ContractProbe::BeforeLook,
         .mood = &BabyController::BabyCryingIdle,
         .afterCurtain = &ContractProbe::AfterCurtain,
         .counted = &ContractProbe::Counted,
         .completionStarted = &ContractProbe::CompletionStarted,
         .showTut = &ContractProbe::ShowTut,
         .afterNextShown = &ContractProbe::AfterNextShown,
         .leaving = &ContractProbe::Leaving,
         .phaseRules = kRules}};
};
int ContractProbe::CompletedActionNo = 0;
RT_REGISTER(ContractProbe);

namespace {

using tst::Obj;
using tst::Playing;
using tst::StopSounds;

// The shared objects are inserted in the middle of the list, so their text must end with a comma.
// They also have to supply Confetti, which the probe refers to but which is not written out here.
const std::string kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
    {"type": "ContractProbe", "progressBar": "Canvas/Bar", "ButtonNext": "Canvas/ButtonNext",
     "ButtonHome": "Canvas/ButtonHome", "babyC": "Canvas/Baby", "psLevelCompleted": "Confetti"}]},
  )" + std::string(tst::kMinigameSharedObjects) +
                           R"(
  {"name": "Mark"},
  {"name": "Tutorial", "components": [{"type": "Tutorial", "tutStartPos": ["Mark"], "tutEndPos": ["Mark"]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Baby", "prefab": "Baby", "rect": {"pos": [0, 0], "size": [560, 760]}},
    {"name": "Bar", "components": [{"type": "ProgressBar", "ProgressBarFill": "Canvas/Bar/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "Image", "imageType": "Filled"}]}]},
    {"name": "ButtonNext", "components": [{"type": "Image"}]},
    {"name": "ButtonHome", "components": [{"type": "Image"}]},
    {"name": "BlockAll", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [0, 0, 0, 0]},
       {"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "BlockClicks"}]}]}]})";

class Contract : public tst::MinigameTest {
  protected:
    // Two tests call this again inside a loop, so it must work repeatedly: it resets the game
    // data, loads the scene anew and replaces probe_, whose old object belongs to the previous
    // scene.
    void SetUp() override {
        MinigameTest::SetUp();
        GameData::ResetState();
        // With index 0 the selected baby is number 4, which is why the opening test expects the
        // sprites of Baby4.
        GameData::babiesMG = {4, 1, 2, 5};
        GameData::selectedMinigameIndex = 0;
        ContractProbe::CompletedActionNo = 7;       // left over from an earlier visit
        ASSERT_TRUE(LoadAs("Minigame 3", kScene));  // a scene the tutorial has steps for
        probe_ = rt::E().Find("Main Camera")->GetComponent<ContractProbe>();
    }
    bool Traced(const std::string& what) const {
        for (auto& t : probe_->trace)
            if (t == what) return true;
        return false;
    }
    // The opening done: curtain, the half second after it, the hint asked for.
    void Open() { Frames(110); }
    ContractProbe* probe_ = nullptr;
};

TEST_F(Contract, TheOpeningRunsItsStepsAndHooksInOrder) {
    EXPECT_FALSE(Obj("Canvas/ButtonNext")->ActiveSelf()) << "Next is hidden from the start";
    // the first segment ran at the start hook: hooks around the reset and the blocker
    const std::vector<std::string> first = {"beforeReset@7", "afterReset@0",
                                            "afterBlocker(blocked)@0"};
    // The three entries are compared as a prefix, because later hooks add to the same trace. The 7
    // in the first one shows that beforeReset still sees the old count.
    Frames(1);
    ASSERT_GE(probe_->trace.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(probe_->trace.begin(), probe_->trace.begin() + 3), first);
    Frames(13);  // the look after 0.1 s, the blocker off after 0.2 s (the start was at 1/60 s)
    EXPECT_FALSE(BlockClicks::Instance->IsBlocking());
    // The start was at 1/60 s and the look comes 0.1 s later, at 0.1167 s, which is noted as 12.
    EXPECT_TRUE(Traced("beforeLook@12"));
    auto* atlas = Obj("Canvas/Baby")->GetComponent<SetBabyAtlas>();
    EXPECT_EQ(atlas->Head->sprite, atlas->Baby4[0].Get()) << "the selected baby's sprite set";
    EXPECT_TRUE(Obj("Canvas/Baby")->GetComponent<rt::Animator>()->GetBool("bCrying"))
        << "the opening mood";
    EXPECT_EQ(Tutorial::Instance->phase, -1);
    Frames(60);  // the curtain a second after the look, then the member's half second
    // One second after the look is 1.1167 s, noted as 112. 74 frames, or 1.23 s, have run by now,
    // so the half-second wait of the hook is still going on.
    EXPECT_EQ(probe_->trace.back(), "afterCurtain@112");
    EXPECT_EQ(Tutorial::Instance->phase, -1) << "step 0 comes after the member's steps";
    Frames(30);
    EXPECT_EQ(probe_->trace.back(), "afterCurtainEnd@162");
    EXPECT_EQ(Tutorial::Instance->phase, 0);
    EXPECT_EQ(probe_->RunningRoutines(), 0);
}

TEST_F(Contract, CountingCallsTheMembersStepsAndCompletesOnceAtT) {
    rt::LogCapture cap;
    Open();
    // Drops the entries of the opening, so the whole trace can be compared with the expected list
    // below.
    probe_->trace.clear();
    auto* fill = Obj("Canvas/Bar/Fill")->GetComponent<rt::Image>();
    probe_->CompletedAction();
    EXPECT_TRUE(Playing("ActionCompleted"));
    // A third of the bar at a quarter per second takes 1.33 s, and 90 frames are 1.5 s, so the bar
    // has arrived and must stand still at exactly a third.
    Frames(90);  // the bar moves a quarter a second
    EXPECT_NEAR(fill->fillAmount, 1.0f / 3, 1e-5f);
    // Silences what is still sounding, so that the next checks can only be met by sounds started
    // after this line.
    StopSounds();
    // Two actions in the same frame: both must count, and the second one completes the game
    // without waiting for the bar.
    probe_->CompletedAction();
    probe_->CompletedAction();
    EXPECT_TRUE(Playing("MinigameCompleted"));
    EXPECT_TRUE(GameData::bCompletedMinigame);
    EXPECT_TRUE(Obj("Confetti")->ActiveSelf());
    // At the third action the completion takes the place of the hint, so there is no showTut@3.
    const std::vector<std::string> expected = {
        "counted1", "showTut@1", "counted2", "showTut@2", "counted3", "completionStarted(flag)@3"};
    EXPECT_EQ(probe_->trace, expected);
    Frames(62);  // Next after a second (its timing: minigames_minigame6_test.cpp)
    EXPECT_EQ(cap.Count("insert 完成"), 1);

    StopSounds();
    probe_->CompletedAction();  // past T: counted as any other, no second completion
    EXPECT_TRUE(Playing("ActionCompleted"));
    EXPECT_FALSE(Playing("MinigameCompleted"));
    EXPECT_EQ(probe_->trace.back(), "showTut@4");
    // The count of 4 would put the bar at 4/3. It must stop at exactly 1, and two seconds are
    // enough for the part that is left.
    Frames(120);
    EXPECT_EQ(fill->fillAmount, 1.0f);
    EXPECT_EQ(cap.Count("insert 完成"), 1);
}

TEST_F(Contract, TheLongerCompletionSmilesTwoSecondsAfterNextAndNextCanCutItShort) {
    for (bool tapNext : {false, true}) {
        SCOPED_TRACE(tapNext ? "Next tapped during the two seconds" : "left alone");
        // Every pass needs a fresh scene and probe, since the one before has already completed its
        // game. longCompletion is set afterwards, because the new probe starts with false.
        SetUp();
        rt::LogCapture cap;
        probe_->longCompletion = true;
        Open();
        for (int i = 0; i < 3; ++i) probe_->CompletedAction();
        Frames(62);
        ASSERT_TRUE(Obj("Canvas/ButtonNext")->ActiveSelf());
        // Next is already visible, but the closing log line has to wait for the longer form to
        // end.
        EXPECT_FALSE(cap.Contains("insert 完成"));
        Frames(60);
        if (tapNext) probe_->ButtonNextClicked();
        // 62 + 60 + 70 frames are 3.2 s, past the one second before Next and the two after it. If
        // the tap had not stopped the routine, the smile and the log lines would be there by now.
        Frames(70);
        EXPECT_EQ(cap.Count("insert 完成"), tapNext ? 0 : 1);
        EXPECT_EQ(cap.Count("changeState3"), tapNext ? 0 : 1);
        // Left alone, the last entry is the smile. After a tap it is the one from the leaving
        // hook.
        EXPECT_EQ(probe_->trace.back().substr(0, 6) == "smile@", !tapNext);
    }
}

TEST_F(Contract, HomeAndNextLeaveWithTheirLogLinesAndTheFlag) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "Home" : "Next");
        SetUp();
        Open();
        for (int i = 0; i < 3; ++i) probe_->CompletedAction();
        probe_->NextPhase("Bell");  // a step still running
        Frames(30);                 // inside the completion's second
        ASSERT_GT(probe_->RunningRoutines(), 0);
        probe_->trace.clear();
        rt::LogCapture cap;
        if (home)
            probe_->ButtonHomeClicked();
        else
            probe_->ButtonNextClicked();
        // The count was 3 before the click, so the 0 shows that it is reset before the leaving
        // hook runs.
        EXPECT_EQ(probe_->trace, std::vector<std::string>{"leaving@0"});
        EXPECT_EQ(ContractProbe::CompletedActionNo, 0);
        // Home takes back the flag that the completion had set, while Next leaves it on.
        EXPECT_EQ(GameData::bCompletedMinigame, !home);
        EXPECT_EQ(probe_->RunningRoutines(), 0);
        EXPECT_TRUE(Playing("ButtonClick"));
        EXPECT_TRUE(BlockClicks::Instance->IsBlocking());
        ASSERT_EQ(cap.Count("banner 离开游戏"), 1);
        ASSERT_EQ(cap.Count("insert 选择关卡"), 1);
        // The counts checked above are both 1, so each index is that of a single line and the
        // comparison really gives their order.
        size_t banner = 0, insert = 0;
        for (size_t i = 0; i < cap.lines.size(); ++i) {
            if (cap.lines[i].find("banner 离开游戏") != std::string::npos) banner = i;
            if (cap.lines[i].find("insert 选择关卡") != std::string::npos) insert = i;
        }
        EXPECT_LT(banner, insert);
        EXPECT_TRUE(cap.Contains("当前随机到的关卡：SelectMinigame"));
        // With the 30 frames before the click this makes 1.5 s since the completion began, later
        // than the second after which its line would have been written.
        Frames(60);
        EXPECT_FALSE(cap.Contains("insert 完成")) << "the completion was stopped";
    }
}

TEST_F(Contract, EachNextPhaseRunsTheFirstMatchingRuleInARoutineOfItsOwn) {
    Open();
    probe_->trace.clear();
    // Rounded in the same way as Timed does it, so the first entry can be compared exactly. That
    // also shows that the step begins in the very frame of the message.
    const int t0 = int(rt::GameTime() * 100 + 0.5);
    probe_->NextPhase("Bell");  // phase 0: the first rule, which takes half a second
    Frames(6);
    probe_->NextPhase("Bell");  // phase 1 now: the second rule, while the first still runs
    probe_->open = false;
    // Taken as the base just before the two messages that do nothing, so the next check sees only
    // what these add: one short routine each, even without a matching rule.
    const int bell = probe_->RunningRoutines();
    probe_->NextPhase("Door");  // its guard is false: nothing
    probe_->NextPhase("Nobody");
    EXPECT_EQ(probe_->RunningRoutines(), bell + 2);
    Frames(1);
    EXPECT_EQ(probe_->RunningRoutines(), bell) << "unmatched messages end at the end of the frame";
    probe_->open = true;
    probe_->NextPhase("Door");
    // Together with the 7 frames before, this is 37 frames or about 0.62 s, so the first Bell has
    // passed its half second and its end comes after the door.
    Frames(30);
    // The refused "Door" and the unknown "Nobody" left no entry: the four are the two bells, the
    // door once it was open, and the end of the first bell.
    ASSERT_EQ(probe_->trace.size(), 4u);
    EXPECT_EQ(probe_->trace[0], "bell:0@" + std::to_string(t0));
    EXPECT_EQ(probe_->trace[1].substr(0, 10), "bellAgain@");
    EXPECT_EQ(probe_->trace[2].substr(0, 5), "door@");
    EXPECT_EQ(probe_->trace[3].substr(0, 8), "bellEnd@");
    EXPECT_EQ(probe_->phase, 1);
    EXPECT_EQ(probe_->RunningRoutines(), 0);
}

}  // namespace
}  // namespace nursery
