// Controller of "Minigame 3", bedtime: the crying baby gets a toy and its pacifier from the top
// strip, the blanket is pulled up and the lamp switched off, in any order and each can be taken
// back (the blanket pulled down, the lamp switched on again); only with all four in place does
// rocking the cradle count, and the fifth counted swing puts the baby to sleep and finishes.
// Counting, the opening, the completion, Home and Next are the shared ones
// (MinigameContract.h); the step machine, the undo and the hints are its own.
#pragma once
#include <string>

#include "menus/ItemAction.h"
#include "menus/TopMenu.h"
#include "minigames/MinigameContract.h"

namespace nursery {

class Minigame3 : public rt::Script {
  public:
    static constexpr int kTotalActions = 5;

    rt::Handle<TopMenu> topMenu;
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    int phase = 0;  // bedtime actions in place, 0..5
    rt::Handle<ItemAction> Blanket, Lamp, Cradle;
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::GameObject> psSleeping;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    void CompletedAction(bool playSound);  // the undo's recount: no mood, no hint
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
    rt::Routine WaitNextPhase(std::string s);
    void UndoPhase(std::string phaseState);
    void BabySleep(int state);
    void ShowTut();

    bool HasToy() const { return bToy; }
    bool HasPacifier() const { return bPacifier; }
    bool HasLamp() const { return bLamp; }
    bool HasBlanket() const { return bBlanket; }

    static void Reflect(rt::ClassBuilder<Minigame3>& b) {
        MinigameContract<Minigame3>::Reflect(b);
        b.Field("topMenu", &Minigame3::topMenu)
            .Field("Blanket", &Minigame3::Blanket)
            .Field("Lamp", &Minigame3::Lamp)
            .Field("Cradle", &Minigame3::Cradle)
            .Field("psSleeping", &Minigame3::psSleeping)
            .Method("UndoPhase", &Minigame3::UndoPhase)
            .Method("BabySleep", &Minigame3::BabySleep)
            .Method("ShowTut", &Minigame3::ShowTut);
    }

  private:
    void ShowTopMenuNow();
    void CloseToolGate();
    void FallAsleep(int n);
    void StopSleepParticles();
    void CradleCounts();  // the cradle counts swings exactly while all four are in place

    bool bToy = false, bPacifier = false, bLamp = false, bBlanket = false;
    MinigameContract<Minigame3> contract{*this,
                                         {.beforeReset = &Minigame3::ShowTopMenuNow,
                                          .afterReset = &Minigame3::CloseToolGate,
                                          .mood = &BabyController::BabyCryingIdle,
                                          .counted = &Minigame3::FallAsleep,
                                          .showTut = &Minigame3::ShowTut,
                                          .leaving = &Minigame3::StopSleepParticles}};
};

}  // namespace nursery
