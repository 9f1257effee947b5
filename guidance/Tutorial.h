// The tutorial hand of a minigame scene: the controller names the step that is due, and the
// hand shows it (press and drag, tap, or drag back and forth twice), hides, and plays the same
// hint again 2.5 s later until a tool or item stops it. One per minigame scene.
#pragma once
#include <string>
#include <vector>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class Tutorial : public rt::Script {
  public:
    bool bTutorialFinished = false;         // kept for the scene files; nothing reads it
    rt::Handle<rt::Animator> animTutorial;  // on the hand: "default", "pointerDown", "pointerTap"
    rt::Handle<rt::Animator>
        animTutorialHolder;  // on the holder (CanvasGroup): "ShowTutorial", "HideTutorial"
    int phase = -1;          // the step shown last
    std::vector<rt::Handle<rt::GameObject>> tutStartPos;  // per step: start marker (its scale too)
    std::vector<rt::Handle<rt::GameObject>> tutEndPos;    // per step: end marker of a drag
    bool bActive = false;                                 // the hand is shown by a hint
    float repeatTime = 2;         // pause before a repeat, in half-second ticks
    float lefttTimeToRepeat = 0;  // the repeat counter
    std::string lastTutorial;     // "MoveToPosition", "TapOnPosition", "MoveRepeating" or ""
    rt::Vec3 RepStartPosition{};  // first start of the last back-and-forth hint

    static rt::Handle<Tutorial> Instance;  // the tutorial of the current scene

    void Awake() override;

    void ShowTutorial(int _phase);
    void StopTutorial();
    void PauseTutorial(std::string state);
    void SwitchState();
    void RepeatTutorial();
    void ShowPointer();
    void HidePointer();

    void ShowPointerAndMoveToPosition(int tutorialPhase, float delay);
    void ShowPointerAndMoveToPosition(int tutorialPhase);
    void ShowPointerAndTapOnPosition(int tutorialPhase, float delay);
    void ShowPointerAndTapOnPosition(int tutorialPhase);
    void ShowPointerAndMoveRepeating(int tutorialPhase, float dly);
    void ShowPointerAndMoveRepeating(int tutorialPhase, rt::Vec3 StartPosition, float dly);

    rt::Routine HintOpening(float delay);  // the start every hint shares (fade-out, rest, delay)
    rt::Routine CShowPointerAndMoveToPosition(int tutorialPhase, float delay);
    rt::Routine CShowPointerAndTapOnPosition(int tutorialPhase, float delay);
    rt::Routine CShowPointerAndMoveRepeating(int tutorialPhase, rt::Vec3 StartPosition, float dly);

    static void Reflect(rt::ClassBuilder<Tutorial>& b) {
        b.Field("bTutorialFinished", &Tutorial::bTutorialFinished)
            .Field("animTutorial", &Tutorial::animTutorial)
            .Field("animTutorialHolder", &Tutorial::animTutorialHolder)
            .Field("phase", &Tutorial::phase)
            .Field("tutStartPos", &Tutorial::tutStartPos)
            .Field("tutEndPos", &Tutorial::tutEndPos)
            .Field("bActive", &Tutorial::bActive)
            .Field("repeatTime", &Tutorial::repeatTime)
            .Field("lefttTimeToRepeat", &Tutorial::lefttTimeToRepeat)
            .Field("lastTutorial", &Tutorial::lastTutorial)
            .Field("RepStartPosition", &Tutorial::RepStartPosition)
            .Method("ShowTutorial", &Tutorial::ShowTutorial)
            .Method("StopTutorial", &Tutorial::StopTutorial)
            .Method("PauseTutorial", &Tutorial::PauseTutorial)
            .Method("SwitchState", &Tutorial::SwitchState)
            .Method("RepeatTutorial", &Tutorial::RepeatTutorial)
            .Method("ShowPointer", &Tutorial::ShowPointer)
            .Method("HidePointer", &Tutorial::HidePointer)
            .Method("ShowPointerAndMoveToPosition",
                    static_cast<void (Tutorial::*)(int)>(&Tutorial::ShowPointerAndMoveToPosition))
            .Method("ShowPointerAndTapOnPosition",
                    static_cast<void (Tutorial::*)(int)>(&Tutorial::ShowPointerAndTapOnPosition));
    }

  private:
    rt::GameObject* Hand() const;
    rt::GameObject* Marker(const std::vector<rt::Handle<rt::GameObject>>& list, int i) const;
    rt::Vec3 StartOf(int i) const;
    rt::Vec3 EndOf(int i) const;
    void PlaceHandAtStart(int i, const rt::Vec3* position);
    void BeginHint(int tutorialPhase);  // what every starter does first
    void StartRepeatTimer();
    void StopRunningHint();
};

}  // namespace nursery
