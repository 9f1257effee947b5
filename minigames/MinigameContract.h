// What every minigame controller does the same way, written once: the opening (count reset,
// blocker, the baby's look and mood, the curtain, tutorial step 0), counting the care actions
// against the total T, the completion sequence (celebration, Next a second later, "insert 完成",
// changeState(3)), Home and Next with their log lines, and the step routine WaitNextPhase that
// runs the first rule matching a "NextPhase" message.
//
// How it is composed: the controllers stay plain scene scripts, each its own class with its own
// name, fields and constants (the scenes bind to them), and there is no inheritance between game
// scripts. Each controller holds a MinigameContract<Self> member and forwards its bound methods
// to it; the contract reads the fields every controller has by their names (CompletedActionNo,
// kTotalActions, progressBar, ButtonNext, ButtonHome, psLevelCompleted, babyC, phase) and calls
// the controller's own extra steps through MinigameHooks, a table of member pointers given where
// the member is declared. A misspelt hook or a missing field is a compile error, not a silent
// skip.
//
//   class Minigame3 : public rt::Script {
//     public:
//       static constexpr int kTotalActions = 5;
//       static int CompletedActionNo;
//       rt::Handle<ProgressBar> progressBar;  ... ButtonNext, ButtonHome, babyC, psLevelCompleted
//       int phase = 0;
//       void Awake() override { contract.Awake(); }
//       void Start() override { contract.Start(); }
//       void CompletedAction() { contract.CompletedAction(); }
//       rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
//       void ButtonHomeClicked() { contract.Home(); }
//       void ButtonNextClicked() { contract.Next(); }
//       void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
//       rt::Routine WaitNextPhase(std::string s) { return contract.WaitNextPhase(std::move(s)); }
//       static void Reflect(rt::ClassBuilder<Minigame3>& b) {
//           MinigameContract<Minigame3>::Reflect(b);   // the shared fields and methods
//           b.Field(...);                              // its own
//       }
//     private:
//       rt::Routine GiveToy();                         // a rule of the step machine
//       static constexpr PhaseRule<Minigame3> kRules[] = {{"GiveToy", 0, &Minigame3::GiveToy}};
//       MinigameContract<Minigame3> contract{*this, {.beforeReset = &Minigame3::ShowTopMenuNow,
//           .mood = &BabyController::BabyCryingIdle, .showTut = &Minigame3::ShowTut,
//           .phaseRules = kRules}};
//   };
//
// Timing: the opening, the completion and any number of step routines are routines of the
// controller (started on it, stopped by Home and Next); they interleave at their waits in the
// order the frame loop resumes them. Routine parameters are taken by value.
#pragma once
#include <span>
#include <string>
#include <utility>

#include "app/GameData.h"
#include "baby/BabyController.h"
#include "guidance/ProgressBar.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Script.h"

namespace nursery {

// One rule of a controller's step machine: a "NextPhase" message with this text, while the
// controller's `phase` equals `phase` (kAnyPhase: no guard) and `when` (if given) holds, runs
// `steps` (some at once, then its waits and later steps).
template <class C>
struct PhaseRule {
    static constexpr int kAnyPhase = -1;
    const char* message;
    int phase;
    rt::Routine (C::*steps)();
    bool (C::*when)() const = nullptr;
};

// The controller's own steps, each at its place in the shared sequence; nullptr: none.
// Where the members' differences go:
//   beforeReset    Minigame3 and Minigame8 show the top menu; Minigame5A/5B set the item gate
//   afterReset     Minigame2 and Minigame3 close the tool gate
//   afterBlocker   MiniGame1 and Minigame4 slide their menus in ("ShowRightMenu")
//   beforeLook     Minigame5A plays ShowItem and disables the blender button; Minigame7 counts
//                  the mosquitoes already there (the same frame as the mood)
//   afterCurtain   Minigame5A shows the blender; Minigame7 waits a second, enables the swatter
//   counted(n)     MiniGame1 smiles above 2; Minigame4 at 2 and 4; Minigame2/3 at T (before
//                  the completion sound: a smile, the sleep)
//   completionStarted  Minigame5A/5B smile
//   showTut        MiniGame1, Minigame3, Minigame4
//   afterNextShown Minigame4: two more seconds, then a smile
//   leaving        Minigame3 and Minigame7 stop the sleep particles' emission
//   logLeaving     false for Minigame6
template <class C>
struct MinigameHooks {
    using Step = void (C::*)();
    // The opening
    Step beforeReset = nullptr;                  // before the count is reset
    Step afterReset = nullptr;                   // right after it
    Step afterBlocker = nullptr;                 // after the blocker goes on
    Step beforeLook = nullptr;                   // after the 0.1 s wait, before the baby's look
    void (BabyController::*mood)() = nullptr;    // the baby's opening mood
    rt::Routine (C::*afterCurtain)() = nullptr;  // awaited between the curtain and step 0
    // Counting
    void (C::*counted)(int n) = nullptr;  // with the new count N, before N is tested against T
    Step completionStarted = nullptr;     // N = T: right after LevelCompleted is started
    Step showTut = nullptr;               // N != T: ask for the next hint, before the sound
    // The completion
    rt::Routine (C::*afterNextShown)() = nullptr;  // awaited between Next shown and the log
    // Leaving
    Step leaving = nullptr;  // Home and Next: right after the count is reset
    bool logLeaving = true;  // "banner 离开游戏", "insert 选择关卡" on Home and Next
    // The step machine
    std::span<const PhaseRule<C>> phaseRules = {};
};

// The parts of the sequence that do not depend on the controller (MinigameContract.cpp).
namespace minigame {
void BlockBriefly();                         // blocker on now, off after 0.2 s
void GiveBabyItsLook(rt::GameObject* baby);  // SetBaby(GameData.GetSelectedBaby())
void OpenCurtain();                          // LevelTransition.ShowScene()
void AskForHint(int step);                   // Tutorial.ShowTutorial(step)
void ActionSound();                          // ActionCompleted, if there is a sound manager
void CompletionSound();                      // MinigameCompleted, likewise
void ButtonClick();
void RestartCelebration(rt::ParticleSystem* ps);  // stop and play again from the start
void ShowNext(rt::GameObject* next, rt::GameObject* home);
void ReportFinished();  // "insert 完成" and changeState(3)
void GoToSelection();   // HideSceneAndLoadNext("SelectMinigame"), or the break screen
void BlockAll();        // blocker on
void LogLeaving();      // "banner 离开游戏", "insert 选择关卡"
}  // namespace minigame

template <class C>
class MinigameContract {
  public:
    MinigameContract(C& controller, MinigameHooks<C> hooks)
        : c_(controller), hooks_(std::move(hooks)) {}
    MinigameContract(const MinigameContract&) = delete;
    MinigameContract& operator=(const MinigameContract&) = delete;

    // Before the first frame: Next stays hidden until the completion shows it.
    void Awake() {
        if (auto* next = c_.ButtonNext.Get()) next->SetActive(false);
    }
    // The opening routine, started as "StartSeq".
    void Start() { c_.StartCoroutine(Opening(), "StartSeq"); }

    rt::Routine Opening() {
        Call(hooks_.beforeReset);
        ResetCount();
        Call(hooks_.afterReset);
        minigame::BlockBriefly();
        Call(hooks_.afterBlocker);
        co_await rt::WaitForSeconds(0.1);
        Call(hooks_.beforeLook);
        if constexpr (requires { c_.babyC; }) {
            if (auto* baby = c_.babyC.Get()) {
                minigame::GiveBabyItsLook(baby->gameObject());
                if (hooks_.mood) (baby->*hooks_.mood)();
            }
        }
        co_await rt::WaitForSeconds(1.0);
        minigame::OpenCurtain();
        if (hooks_.afterCurtain) co_await (c_.*hooks_.afterCurtain)();
        minigame::AskForHint(0);
    }

    static void ResetCount() { C::CompletedActionNo = 0; }

    // One care action done: the count N grows, the bar shows N / T; at T the completion starts
    // (once: a count past T only plays the action sound again, the bar stays full).
    void CompletedAction() {
        const int n = ++C::CompletedActionNo;
        if (auto* bar = c_.progressBar.Get())
            bar->SetProgress(float(n) / float(C::kTotalActions), true);
        if (hooks_.counted) (c_.*hooks_.counted)(n);
        if (n == C::kTotalActions) {
            minigame::CompletionSound();
            c_.StartCoroutine("LevelCompleted");
            Call(hooks_.completionStarted);
        } else {
            Call(hooks_.showTut);
            minigame::ActionSound();
        }
    }

    rt::Routine LevelCompleted() {
        GameData::bCompletedMinigame = true;  // the selection scene rotates this minigame out
        if (auto* ps = c_.psLevelCompleted.Get()) ps->gameObject()->SetActive(true);
        co_await rt::EndOfFrame();
        minigame::RestartCelebration(c_.psLevelCompleted.Get());
        co_await rt::WaitForSeconds(1.0);
        minigame::ShowNext(c_.ButtonNext.Get(), c_.ButtonHome.Get());
        if (hooks_.afterNextShown) co_await (c_.*hooks_.afterNextShown)();
        minigame::ReportFinished();
    }

    // Home: back to the selection with the minigame kept in its slot.
    void Home() {
        ResetCount();
        Call(hooks_.leaving);
        minigame::ButtonClick();
        c_.StopAllCoroutines();
        GameData::bCompletedMinigame = false;
        minigame::GoToSelection();
        minigame::BlockAll();
        if (hooks_.logLeaving) minigame::LogLeaving();
    }

    // Next: back to the selection with the minigame finished (the slot is dealt anew).
    void Next() {
        ResetCount();
        Call(hooks_.leaving);
        minigame::BlockAll();
        minigame::ButtonClick();
        minigame::GoToSelection();
        c_.StopAllCoroutines();
        if (hooks_.logLeaving) minigame::LogLeaving();
    }

    // "NextPhase" with a step name: a routine of its own per message ("WaitNextPhase"); one
    // already running for an earlier message goes on.
    void NextPhase(std::string phaseState) {
        c_.StartCoroutine("WaitNextPhase", rt::Arg(std::move(phaseState)));
    }

    // The first rule whose message and guard match runs; with none the routine waits for the
    // end of the frame and ends.
    rt::Routine WaitNextPhase(std::string phaseState) {
        for (const PhaseRule<C>& r : hooks_.phaseRules) {
            if (phaseState != r.message) continue;
            if constexpr (requires { c_.phase; })  // a controller without phase has kAnyPhase rules
                if (r.phase != PhaseRule<C>::kAnyPhase && c_.phase != r.phase) continue;
            if (r.when && !(c_.*r.when)()) continue;
            co_await (c_.*r.steps)();
            co_return;
        }
        co_await rt::EndOfFrame();
    }

    // The fields and methods every controller has, in its class table.
    static void Reflect(rt::ClassBuilder<C>& b) {
        b.Field("progressBar", &C::progressBar)
            .Field("ButtonNext", &C::ButtonNext)
            .Field("ButtonHome", &C::ButtonHome)
            .Field("psLevelCompleted", &C::psLevelCompleted);
        if constexpr (requires { &C::babyC; }) b.Field("babyC", &C::babyC);
        b.Method("CompletedAction", static_cast<void (C::*)()>(&C::CompletedAction))
            .Method("LevelCompleted", &C::LevelCompleted)
            .Method("ButtonHomeClicked", &C::ButtonHomeClicked)
            .Method("ButtonNextClicked", &C::ButtonNextClicked);
        if constexpr (requires { static_cast<rt::Routine (C::*)(std::string)>(&C::WaitNextPhase); })
            b.Method("NextPhase", static_cast<void (C::*)(std::string)>(&C::NextPhase))
                .Method("WaitNextPhase", &C::WaitNextPhase);
    }

  private:
    void Call(void (C::*step)()) {
        if (step) (c_.*step)();
    }

    C& c_;
    MinigameHooks<C> hooks_;
};

}  // namespace nursery
