// The tutorial hand on the game's 1/60 clock: when a hint shows and repeats, which hint each
// scene's steps play, restarts and unknown steps, the pause rules per scene, and the fade-out
// guard. Scenes are built from small JSON fixtures with real animators.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "app/ParentSettings.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Tutorial;

// The step given to each frame. Most time checks allow 0.02 s, a little over one frame of about
// 0.0167 s.
constexpr double kFrame = 1.0 / 60;

// Markers S<i> at (i, 0) and E<i> at (i, 3); "TP*FS" objects far to the left.
std::string TutorialScene() {
    // Three pieces of JSON grow side by side: the marker objects, and the two name lists that the
    // Tutorial component takes as its start and end positions.
    std::string markers, starts, ends;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        // The start markers carry a scale of 1.5, unlike the end markers, so a test can tell that
        // the hand took its scale from the start marker.
        markers +=
            R"({"name": "S)" + n + R"(", "position": [)" + n + R"(, 0, 0], "scale": [1.5, 1.5]},)";
        markers += R"({"name": "E)" + n + R"(", "position": [)" + n + R"(, 3, 0]},)";
        // The comma goes before each name but the first, giving "S0","S1" and so on with none at
        // the end, as JSON demands. The marker objects above can end in a comma because more
        // objects follow them.
        starts += std::string(i ? "," : "") + "\"S" + n + "\"";
        ends += std::string(i ? "," : "") + "\"E" + n + "\"";
    }
    // The holder starts at alpha 0 and carries the fade animator; the hand is its child with an
    // animator of its own. Fading the holder's group therefore leaves the hand's position alone.
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      )" + markers +
           R"(
      {"name": "TP2FS", "position": [-5, 1, 0]}, {"name": "TP3FS", "position": [-6, 1, 0]},
      {"name": "TP5FS", "position": [-7, 1, 0]}, {"name": "TP8FS", "position": [-8, 1, 0]},
      {"name": "Holder", "components": [{"type": "CanvasGroup", "alpha": 0},
                                        {"type": "Animator", "controller": "tut_holder"}],
       "children": [{"name": "Hand", "components": [{"type": "Animator", "controller": "tut_hand"}]}]},
      {"name": "Tutorial", "components": [{"type": "Tutorial", "animTutorial": "Holder/Hand",
         "animTutorialHolder": "Holder", "tutStartPos": [)" +
           starts + R"(],
         "tutEndPos": [)" +
           ends + R"(]}]}]})";
}

class TutorialHand : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both fades last 0.05 s, three frames, and drive the alpha of the holder's own group. The
        // tests that wait 0.1 s for a fade rely on this being short.
        assets_.Write("anims/tut_show.clip.json",
                      R"({"length": 0.05, "curves": [{"path": "", "property": "groupAlpha",
                          "keys": [[0, 0], [0.05, 1]]}]})");
        assets_.Write("anims/tut_hide.clip.json",
                      R"({"length": 0.05, "curves": [{"path": "", "property": "groupAlpha",
                          "keys": [[0, 1], [0.05, 0]]}]})");
        // Idle has no clip, so an alpha set by hand stays as written while the holder is in that
        // state.
        assets_.Write("anims/tut_holder.controller.json",
                      R"({"states": [{"name": "Idle"}, {"name": "ShowTutorial", "clip": "tut_show"},
                                     {"name": "HideTutorial", "clip": "tut_hide"}]})");
        // The hand's states have no clips either, so the positions the tests read come from the
        // tutorial's own moves.
        assets_.Write("anims/tut_hand.controller.json",
                      R"({"states": [{"name": "default"}, {"name": "pointerDown"},
                                     {"name": "pointerTap"}]})");
        // Whatever scene name a test loads, it gets these same objects. Differences between scenes
        // in the tables below come from the name alone.
        tst::UseSceneText(TutorialScene(), "tutorial_fixture.json");
    }
    // Runs one frame after the load before fetching the instance. Tests that load several scenes
    // must take the pointer again from each load.
    Tutorial* Load(const std::string& scene) {
        EXPECT_TRUE(rt::E().LoadSceneNow(scene));
        Frames(1);
        Tutorial* t = Tutorial::Instance.Get();
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Runs frames until `pred` holds; returns the game time then, or -1 after `limit` seconds.
    static double RunUntil(const std::function<bool()>& pred, double limit) {
        // The limit counts game time, not real time, so the result does not depend on how fast the
        // machine is.
        const double end = rt::GameTime() + limit;
        while (rt::GameTime() < end) {
            // The frame comes before the test, so at least one frame runs even if the condition
            // already holds. With a condition that is never true, the function simply waits for
            // `limit` seconds.
            rt::E().Frame(kFrame);
            if (pred()) return rt::GameTime();
        }
        // Callers read a negative result as "did not happen" and a positive one as "did".
        return -1;
    }
    // Looked up afresh on each call, since a pointer kept from one scene would not do for the
    // next.
    static rt::GameObject* Hand() { return rt::E().Find("Holder/Hand"); }
    static rt::CanvasGroup* Group() {
        return rt::E().Find("Holder")->GetComponent<rt::CanvasGroup>();
    }
    tst::TempAssets assets_;
};

TEST_F(TutorialHand, DragHintShowsAfterItsDelayLastsTwoAndAHalfSecondsAndRepeatsEveryFive) {
    Tutorial* t = Load("Minigame 6");
    const double called = rt::GameTime();
    t->ShowTutorial(0);
    auto shown = [&] { return t->bActive; };
    auto hidden = [&] { return !t->bActive; };

    const double show1 = RunUntil(shown, 5);
    // The step's 2 s delay plus 0.1 s of opening.
    EXPECT_NEAR(show1 - called, 2.1, 0.02);
    EXPECT_NEAR(Hand()->Position().x, 0, 1e-4);  // on the start marker, with its scale
    EXPECT_NEAR(Hand()->LocalScale().x, 1.5, 1e-4);
    const double end1 = RunUntil(hidden, 5);
    // Measured from the moment the hand counts as active, so neither the delay nor the opening is
    // part of it.
    EXPECT_NEAR(end1 - show1, 2.47, 0.05);
    EXPECT_NEAR(Hand()->Position().y, 3, 1e-4);  // ended on the end marker
    EXPECT_LT(Group()->alpha, 0.01f);
    EXPECT_EQ(t->lastTutorial, "MoveToPosition");

    // the repeat comes 2.5 s later, after the 0.1 s opening, without the 2 s delay
    const double show2 = RunUntil(shown, 8);
    // 2.5 s of pause plus the 0.1 s opening; had the first delay been repeated too, this would be
    // 4.6.
    EXPECT_NEAR(show2 - end1, 2.6, 0.05);
    const double end2 = RunUntil(hidden, 5);
    const double show3 = RunUntil(shown, 8);
    // One full round: 2.47 s shown plus 2.6 s until the next showing.
    EXPECT_NEAR(show3 - show2, 5.07, 0.05);
    EXPECT_NEAR(show2 - show1, show3 - show2, 0.02);
    EXPECT_NEAR(end2 - show2, end1 - show1, 0.02);
}

TEST_F(TutorialHand, EachSceneKnowsItsStepsHintsAndDelays) {
    struct Case {
        const char* scene;
        int step;
        const char* hint;  // lastTutorial after the hint, "" for a step that does nothing
        double delay;
        float firstX;  // where the hand shows (start marker x, or the named object)
    };
    // The same step number means different things in different scenes, so each row names both. A
    // negative firstX is one of the TP objects (-5 is TP2FS, -8 is TP8FS), any other is the start
    // marker with the step's number. Step 10 of Minigame 1 lies one past the ten markers.
    const Case cases[] = {
        {"Minigame 6", 0, "MoveToPosition", 2, 0},
        {"Minigame 8", 0, "MoveToPosition", 2, 0},
        {"Minigame 6", 3, "", 0, 0},
        {"Minigame 8", 1, "", 0, 0},
        {"Minigame 1", 9, "MoveToPosition", 2, 9},
        {"Minigame 1", 8, "TapOnPosition", 2, 8},
        {"Minigame 1", 10, "", 0, 0},
        {"Minigame 2", 0, "TapOnPosition", 0, 0},
        {"Minigame 2", 2, "MoveRepeating", 1, -5},
        {"Minigame 2", 4, "MoveRepeating", 1, 4},
        {"Minigame 2", 8, "MoveRepeating", 1, -8},
        {"Minigame 3", 4, "MoveRepeating", 2, 4},
        {"Minigame 4", 5, "MoveRepeating", 2, -7},
        {"Minigame 5A", 0, "MoveToPosition", 3, 0},
        {"Minigame 5A", 3, "MoveRepeating", 6, -6},
        {"Minigame 5B", 4, "MoveRepeating", 2, -6},
        {"Minigame 5B", 5, "MoveToPosition", 2, 5},
        {"Minigame 7", 1, "TapOnPosition", 4, 1},
        {"Minigame 7", 5, "", 0, 0},
        {"HomeScene", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " step " + std::to_string(c.step));
        Tutorial* t = Load(c.scene);
        const double called = rt::GameTime();
        t->ShowTutorial(c.step);
        // The longest delay in the table is 6 s, so 8 s is enough for any hint that is going to
        // show.
        const double shown = RunUntil([&] { return t->bActive; }, 8);
        if (std::string(c.hint).empty()) {
            EXPECT_LT(shown, 0) << "an unknown step showed the hand";
            // A refused step is not even recorded: phase keeps its -1 from the load and no routine
            // is left running.
            EXPECT_EQ(t->phase, -1);
            EXPECT_EQ(t->RunningRoutines(), 0);
            continue;
        }
        // Minigame 2 step 0 has no delay and must show after the opening alone, at 0.1 s; Minigame
        // 5A step 3 comes at 6.1 s.
        EXPECT_NEAR(shown - called, c.delay + 0.1, 0.02);
        // Read in the very frame the hand becomes active, before its stroke has carried it away
        // from the start.
        EXPECT_NEAR(Hand()->Position().x, c.firstX, 1e-4);
        EXPECT_EQ(t->phase, c.step);
        // The name is still empty while the first hint plays, so the test waits for it to be
        // filled in.
        RunUntil([&] { return !t->lastTutorial.empty(); }, 8);
        EXPECT_EQ(t->lastTutorial, c.hint);
    }
}

// Assist mode (the parents' corner): each step's delay is halved; the opening is not.
TEST_F(TutorialHand, InAssistModeTheHandComesAfterHalfTheDelay) {
    // Set before the scenes are loaded, so it is in force for the whole life of each tutorial.
    rt::SettingsStore::Get().SetInt(nursery::ParentSettings::kAssistMode, 1);
    for (auto [scene, step, delay] : {std::tuple{"Minigame 6", 0, 2.0}, std::tuple{"Minigame 5A", 3, 6.0},
                                      std::tuple{"Minigame 7", 1, 4.0}}) {
        SCOPED_TRACE(std::string(scene) + " step " + std::to_string(step));
        Tutorial* t = Load(scene);
        const double called = rt::GameTime();
        t->ShowTutorial(step);
        const double shown = RunUntil([&] { return t->bActive; }, 8);
        // For Minigame 5A step 3 that is 6 / 2 + 0.1 = 3.1 s.
        EXPECT_NEAR(shown - called, delay / 2 + 0.1, 0.02);
    }
    // Taken out again so that later tests see full delays. The checks above are EXPECTs, which do
    // not leave the test early, so a failed one does not skip this.
    rt::SettingsStore::Get().DeleteKey(nursery::ParentSettings::kAssistMode);
}

TEST_F(TutorialHand, BackAndForthStrokesAndItsRepeatStartFromTheNamedObject) {
    Tutorial* t = Load("Minigame 2");
    t->ShowTutorial(2);  // first stroke from TP2FS (-5, 1), then from S2 (2, 0)
    const double shown = RunUntil([&] { return t->bActive; }, 5);
    ASSERT_GT(shown, 0);
    RunUntil([] { return false; }, 1.2 + 0.78 + 0.1);  // past the press and the first stroke
    // Higher than any point the hand visits, so the first sample replaces it.
    float minY = 100;  // TP2FS is at y 1, the step's start marker at y 0
    // The condition doubles as a sampler: it is called once a frame and notes the lowest point
    // until the hand is hidden.
    RunUntil(
        [&] {
            minY = std::min(minY, Hand()->Position().y);
            return !t->bActive;
        },
        6);
    // The named object is at y 1 and the end marker at y 3, so y 0 is reached only if a stroke
    // began at S2.
    EXPECT_NEAR(minY, 0, 1e-3) << "later strokes go back to the step's own start marker";
    EXPECT_EQ(t->lastTutorial, "MoveRepeating");
    EXPECT_NEAR(t->RepStartPosition.x, -5, 1e-4);
    RunUntil([&] { return t->bActive; }, 4);
    EXPECT_NEAR(Hand()->Position().x, -5, 1e-4);  // the repeat starts from TP2FS again
}

TEST_F(TutorialHand, ShowingAgainWhileShownFadesOutAndStartsTwoTenthsPlusTheDelayLater) {
    Tutorial* t = Load("Minigame 6");
    t->ShowTutorial(0);
    ASSERT_GT(RunUntil([&] { return t->bActive; }, 5), 0);
    // Well past the 0.05 s fade-in, so the hand is fully visible when the step is asked for again.
    RunUntil([] { return false; }, 0.5);
    ASSERT_GT(Group()->alpha, 0.9f);
    const double called = rt::GameTime();
    t->ShowTutorial(0);
    RunUntil([] { return false; }, 0.1);
    EXPECT_LT(Group()->alpha, 0.01f) << "the shown hand fades out first";
    auto* holder = rt::E().Find("Holder")->GetComponent<rt::Animator>();
    // the holder's state reads as changed two frames after the hint asks for the fade-in
    const double again = RunUntil([&] { return holder->CurrentState() == "ShowTutorial"; }, 5);
    // 0.2 s for the fade-out, the 2 s delay, and two frames until the state reads as changed:
    // about 2.23 s.
    EXPECT_NEAR(again - called, 0.2 + 2 + 2 * kFrame, 0.02);
}

// The hand counts as shown through the fade-out of a restarted hint: asked again during that
// hint's delay, the tutorial fades out (and waits) once more, and a switch hides it for good.
TEST_F(TutorialHand, AHintRestartedWhileShownStaysActiveUntilItShowsAgain) {
    Tutorial* t = Load("Minigame 6");
    auto* holder = rt::E().Find("Holder")->GetComponent<rt::Animator>();
    auto showing = [&] { return holder->CurrentState() == "ShowTutorial"; };
    t->ShowTutorial(0);
    ASSERT_GT(RunUntil(showing, 5), 0);
    RunUntil([] { return false; }, 0.5);
    t->ShowTutorial(0);
    // One second falls inside the 2.2 s the restarted hint spends fading out and waiting.
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(t->bActive) << "still counted as shown during the restarted hint's delay";
    const double called = rt::GameTime();
    t->ShowTutorial(0);
    // The 0.2 s is there again: the hint is treated as shown although the group has already faded.
    EXPECT_NEAR(RunUntil(showing, 5) - called, 0.2 + 2 + 2 * kFrame, 0.02);

    RunUntil([] { return false; }, 0.5);
    t->ShowTutorial(0);
    RunUntil([] { return false; }, 1);
    t->SwitchState();  // counted as shown: hides instead of starting the step again
    EXPECT_FALSE(t->bActive);
    EXPECT_EQ(t->RunningRoutines(), 0);
    // Six seconds would cover both the 2.1 s of a fresh start and the 2.6 s of a repeat.
    EXPECT_LT(RunUntil([&] { return t->bActive; }, 6), 0);
}

TEST_F(TutorialHand, AnUnknownStepLeavesARunningOrWaitingHintAlone) {
    Tutorial* t = Load("Minigame 6");
    const double called = rt::GameTime();
    t->ShowTutorial(0);
    // Half way through the 2 s delay, so the unknown step arrives while the hint is still waiting.
    RunUntil([] { return false; }, 1);
    t->ShowTutorial(3);
    const double shown = RunUntil([&] { return t->bActive; }, 5);
    // Counted from the first call. Had step 3 started the wait over, the hand would have come a
    // second later.
    EXPECT_NEAR(shown - called, 2.1, 0.02);
    RunUntil([&] { return !t->bActive; }, 5);
    RunUntil([] { return false; }, 1);
    // One second into the 2.5 s pause; the repeat is pending as an invoke and must survive the
    // unknown step too.
    ASSERT_TRUE(t->IsInvoking("RepeatTutorial"));
    t->ShowTutorial(3);
    EXPECT_TRUE(t->IsInvoking("RepeatTutorial"));
    EXPECT_EQ(t->lastTutorial, "MoveToPosition");
    // About 1.6 s of the pause and opening are left, so 3 s is ample.
    EXPECT_GT(RunUntil([&] { return t->bActive; }, 3), 0) << "the waiting hint still repeats";
}

TEST_F(TutorialHand, StopTutorialHidesTheHandAndCancelsTheRepeat) {
    Tutorial* t = Load("Minigame 6");
    t->ShowTutorial(0);
    RunUntil([&] { return t->bActive; }, 5);
    RunUntil([] { return false; }, 0.3);
    t->StopTutorial();
    EXPECT_FALSE(t->bActive);
    EXPECT_EQ(t->RunningRoutines(), 0);
    RunUntil([] { return false; }, 0.1);
    EXPECT_LT(Group()->alpha, 0.01f);
    // Ten seconds is far more than one round of 5.07 s, so a repeat left behind would show up.
    EXPECT_LT(RunUntil([&] { return t->bActive; }, 10), 0) << "nothing repeats after a stop";
    EXPECT_FALSE(t->IsInvoking("RepeatTutorial"));
    // Stopped 0.3 s into its showing, the hint leaves no name behind, whereas one that ran to its
    // end leaves "MoveToPosition".
    EXPECT_TRUE(t->lastTutorial.empty());
}

// Stopped half way through its repeat countdown and started again, a hint goes on with the
// countdown where it was left (only a repeat starts it from zero): its repeat comes two ticks
// sooner than after the first hint.
TEST_F(TutorialHand, AHintStoppedMidCountdownGoesOnWithTheCountdownWhenStartedAgain) {
    Tutorial* t = Load("Minigame 6");
    auto shown = [&] { return t->bActive; };
    auto hidden = [&] { return !t->bActive; };
    t->ShowTutorial(0);
    ASSERT_GT(RunUntil(shown, 5), 0);
    const double end1 = RunUntil(hidden, 5);
    RunUntil([] { return false; }, 1.3);  // two ticks of the countdown gone
    // The counter runs upwards in half-second ticks, so two of them make 1.0; the check makes sure
    // they have happened before the stop.
    ASSERT_GT(t->lefttTimeToRepeat, 0.9f);
    t->StopTutorial();
    t->ShowTutorial(0);
    ASSERT_GT(RunUntil(shown, 5), 0);
    const double end2 = RunUntil(hidden, 5);
    // Also catches a hint that did not end in time, since RunUntil would then have given -1.
    ASSERT_GT(end2, end1);
    const double again = RunUntil(shown, 8);
    // 2.5 s of pause less the 1.0 s already counted, plus the 0.1 s opening.
    EXPECT_NEAR(again - end2, 1.6, 0.05) << "what was left of the old pause";
}

TEST_F(TutorialHand, PauseStopsOnlyWhereTheSceneAndStepFit) {
    struct Case {
        const char* scene;
        int step;
        const char* state;
        bool stops;
    };
    // The state text has to fit the step as well as the scene: in Minigame 1, "TopMenu 2" stops
    // step 5 while "TopMenu 3" does not, yet it stops step 7. The trailing blank in "RightMenu "
    // and the doubled word in "TopMenu TopMenu 4" are part of the strings passed.
    const Case cases[] = {
        {"Minigame 1", 5, "TopMenu 2", true},
        {"Minigame 1", 5, "TopMenu 3", false},
        {"Minigame 1", 2, "TopMenu 1", true},
        {"Minigame 1", 7, "TopMenu 3", true},
        {"Minigame 1", 9, "TopMenu TopMenu 4", true},
        {"Minigame 1", 9, "TopMenu 1", false},
        {"Minigame 1", 5, "RightMenu ", false},
        {"Minigame 2", 1, "RightMenu ", true},
        {"Minigame 2", 3, "RightMenu ", false},
        {"Minigame 2", 0, "TopMenu 1", false},
        {"Minigame 3", 0, "TopMenu 1", true},
        {"Minigame 4", 2, "RightMenu ", true},
        {"Minigame 5A", 0, "spoon", true},
        {"Minigame 5B", 3, "spoon", true},
        {"Minigame 7", 0, "spoon", false},
        {"Minigame 6", 0, "TopMenu 1", false},
        {"Minigame 8", 0, "spoon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " step " + std::to_string(c.step) + " \"" + c.state +
                     "\"");
        Tutorial* t = Load(c.scene);
        t->ShowTutorial(c.step);
        // Makes sure the step was accepted; an unknown one runs no routine and would look like a
        // pause that worked.
        ASSERT_EQ(t->phase, c.step);
        // Three frames are 0.05 s, less than the 0.1 s opening, so the pause comes before the hand
        // shows even in a step without delay.
        Frames(3);
        t->PauseTutorial(c.state);
        EXPECT_EQ(t->RunningRoutines() > 0, !c.stops) << "the hint goes on unless paused";
        // Checked by the outcome as well: a paused hint must stay away for 7 s, the others must
        // appear.
        EXPECT_EQ(RunUntil([&] { return t->bActive; }, 7) > 0, !c.stops);
    }
}

TEST_F(TutorialHand, HidePointerOnAFadedHandDoesNothing) {
    struct Case {
        float alpha;
        bool fades;
    };
    // The two middle rows pin the limit: at 0.05 the hand counts as already faded, at 0.06 it
    // still fades out.
    for (const Case c :
         {Case{0.0f, false}, Case{0.05f, false}, Case{0.06f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.alpha);
        Tutorial* t = Load("Minigame 6");
        auto* holder = rt::E().Find("Holder")->GetComponent<rt::Animator>();
        // Written straight into the group while the holder is idle, so HidePointer finds exactly
        // this alpha.
        Group()->alpha = c.alpha;
        t->HidePointer();
        // Six frames leave room for the animator to change state and for the three-frame fade; the
        // state keeps its name after the clip ends.
        Frames(6);
        EXPECT_EQ(holder->CurrentState(), c.fades ? "HideTutorial" : "Idle");
    }
}

TEST_F(TutorialHand, SwitchStateHidesAShownHandOrShowsTheLastStepAgain) {
    Tutorial* t = Load("Minigame 6");
    t->ShowTutorial(0);
    RunUntil([&] { return t->bActive; }, 5);
    // The hand is active here, so the switch acts as a stop: hidden at once, with no routine left.
    t->SwitchState();
    EXPECT_FALSE(t->bActive);
    EXPECT_EQ(t->RunningRoutines(), 0);
    const double called = rt::GameTime();
    t->SwitchState();  // nothing shown: step 0 again, with its delay
    EXPECT_NEAR(RunUntil([&] { return t->bActive; }, 5) - called, 2.1, 0.02);
}

}  // namespace
