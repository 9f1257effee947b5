// The grown-up's task, drawn by the game: before anything that leaves the game (the privacy
// policy, the age rating, more games, leaving the app), before the parents' corner and to end
// the break screen. Four digits are named in words ("seven, two, nine, four") and must be
// tapped in that order on a pad of the digits 1 to 9. A wrong digit closes the gate, and so
// does a press held longer than a tap: a child who presses and holds, or taps at random, is
// let through about once in 6,561 openings.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace nursery {

// The task itself, apart from the scene: what was asked, what has been tapped.
class GateTask {
  public:
    static constexpr int kLength = 4;
    static constexpr double kLongestTap = 1.0;  // seconds; a longer press is no answer
    enum class Result { Open, Passed, Closed };

    // Picks kLength different digits 1..9; range(lo, hi) draws a whole number from [lo, hi).
    void Deal(const std::function<int(int, int)>& range);
    // A digit let go after `held` seconds. Nothing changes once the task is passed or closed.
    Result Press(int digit, double held);
    Result Close();  // the close button or the back key

    Result State() const { return result_; }
    int Entered() const { return entered_; }  // right digits so far
    const std::array<int, kLength>& Digits() const { return digits_; }

  private:
    std::array<int, kLength> digits_{};
    int entered_ = 0;
    Result result_ = Result::Closed;
};

class ParentalGate : public rt::Script {
  public:
    rt::Handle<rt::Text> TaskText;                   // the digits in words
    std::vector<rt::Handle<rt::GameObject>> Dots;  // one lights up per right digit

    // Opens the gate of the loaded scene (the pop-up "PopUps/ParentalGate" of its pop-up
    // manager); `onPassed` runs once the task is done. False, and nothing runs, when the
    // scene has no gate.
    static bool Ask(std::function<void()> onPassed);
    static ParentalGate* Find();  // the gate of the loaded scene, nullptr when none

    void Open(std::function<void()> onPassed);
    void KeyDown(int digit);  // the pad's keys: press ...
    void KeyUp(int digit);    // ... and release
    void CloseGate();         // the close button
    void Update() override;
    void OnDisable() override;

    const GateTask& Task() const { return task_; }
    bool IsOpen() const { return task_.State() == GateTask::Result::Open; }
    // The task in words in the current language ("seven, two, nine, four").
    static std::string Words(const std::array<int, GateTask::kLength>& digits);

    static void Reflect(rt::ClassBuilder<ParentalGate>& b) {
        b.Field("TaskText", &ParentalGate::TaskText)
            .Field("Dots", &ParentalGate::Dots)
            .Method("KeyDown", &ParentalGate::KeyDown)
            .Method("KeyUp", &ParentalGate::KeyUp)
            .Method("CloseGate", &ParentalGate::CloseGate);
    }

  private:
    void Answer(GateTask::Result r);
    void ShowDots();

    GateTask task_;
    std::function<void()> onPassed_;
    int pressed_ = 0;  // the digit held now, 0 when none
    double pressedAt_ = 0;
};

}  // namespace nursery
