// Controller of "Minigame 2", the bath: a tap on the shower tap fills the tub, a toy from the top
// strip goes to the baby, the soap and then the shampoo (rubbed into the head) are used, two more
// taps on the tap start and stop the shower that rinses the bubbles away, the plug drains the tub
// and the towel dries the baby. A step machine on `phase` (0..11) opens the one tool that may be
// used next (`CleaningTool::OneToolEnabledNo`: 1 soap, 2 shampoo, 3 plug, 4 towel, 0 none);
// every message carries its own guard, so early or repeated ones change nothing.
// Counting, the opening, the completion, Home and Next are the shared ones (MinigameContract.h).
#pragma once
#include <string>

#include "dragdrop/BubblesListHolder.h"
#include "menus/TopMenu.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"

namespace nursery {

class Minigame2 : public rt::Script {
  public:
    static constexpr int kTotalActions = 7;

    rt::Handle<TopMenu> topMenu;
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<rt::Animator> animShower;     // "FillWater", "WashBabyStart", "WashBabyEnd"
    rt::Handle<rt::Animator> animBathWater;  // "Rise", "Empty"; its object starts inactive
    rt::Handle<rt::ParticleSystem> psBabyWet1, psBabyWet2, psBabyWet3;  // drops on the baby
    int phase = 0;
    rt::Handle<rt::GameObject> ShampoHeadHolder;  // scene data only
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override;
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
    rt::Routine WaitNextPhase(std::string s) { return contract.WaitNextPhase(std::move(s)); }
    // the towel's rub before its last: two of the three drop emitters stop
    void HideWaterDropsTowel();

    static void Reflect(rt::ClassBuilder<Minigame2>& b) {
        MinigameContract<Minigame2>::Reflect(b);
        b.Field("topMenu", &Minigame2::topMenu)
            .Field("animShower", &Minigame2::animShower)
            .Field("animBathWater", &Minigame2::animBathWater)
            .Field("psBabyWet1", &Minigame2::psBabyWet1)
            .Field("psBabyWet2", &Minigame2::psBabyWet2)
            .Field("psBabyWet3", &Minigame2::psBabyWet3)
            .Field("phase", &Minigame2::phase)
            .Field("ShampoHeadHolder", &Minigame2::ShampoHeadHolder)
            .Method("HideWaterDropsTowel", &Minigame2::HideWaterDropsTowel);
    }

  private:
    rt::Routine FillTub();
    rt::Routine GiveToy();
    rt::Routine Soap();
    rt::Routine Shampoo();
    rt::Routine ShampooHead();
    rt::Routine ShowerOn();
    rt::Routine ShowerOff();
    rt::Routine Plug();
    rt::Routine Towel();
    void CloseToolGate();
    // The soap, the head and the towel count once: their phase stays on after they counted.
    bool SoapNotCounted() const { return CompletedActionNo == 2; }
    bool HeadNotCounted() const { return CompletedActionNo == 3; }
    bool TowelNotCounted() const { return CompletedActionNo == 6; }
    void SmileAtTheEnd(int n);

    rt::Handle<BubblesListHolder> bubblesAnimHolder;

    static constexpr PhaseRule<Minigame2> kRules[] = {
        {"ShowerTap", 0, &Minigame2::FillTub},
        {"GiveToy", 2, &Minigame2::GiveToy},
        {"Soap", 3, &Minigame2::Soap, &Minigame2::SoapNotCounted},
        {"Shampoo", PhaseRule<Minigame2>::kAnyPhase, &Minigame2::Shampoo},
        {"ShampooHead", 4, &Minigame2::ShampooHead, &Minigame2::HeadNotCounted},
        {"ShowerTap", 5, &Minigame2::ShowerOn},
        {"ShowerTap", 7, &Minigame2::ShowerOff},
        {"BathtubPlug", 9, &Minigame2::Plug},
        {"Towel", 11, &Minigame2::Towel, &Minigame2::TowelNotCounted},
    };
    MinigameContract<Minigame2> contract{*this,
                                         {.afterReset = &Minigame2::CloseToolGate,
                                          .mood = &BabyController::BabyBath,
                                          .counted = &Minigame2::SmileAtTheEnd,
                                          .phaseRules = kRules}};
};

}  // namespace nursery
