// Controller of "Minigame 7", the mosquitoes: the baby cries in its room at night while
// mosquitoes buzz around; the child taps where they are and the swatter smacks them. The
// twelfth swat sends the swatter away and brings the cream tube; a tap on it puts cream spots on
// the baby, which the child rubs in; then the curtains close and the lamp goes off, and the baby
// sleeps. Up to 12 mosquitoes ever exist in a visit: those in the scene and copies made two at a
// time every 4 s from the fifth second on. Counting, the opening, the completion, Home and Next
// are the shared ones (MinigameContract.h).
#pragma once
#include <string>
#include <vector>

#include "dragdrop/Muhotepaljka.h"
#include "menus/ItemAction.h"
#include "minigames/CreamSpots.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Minigame7 : public rt::Script {
  public:
    static constexpr int kTotalActions = 5;
    static constexpr int kMosquitoes = 12;

    rt::Handle<rt::GameObject> prefMosquito;
    int mosquitosCount = 0;
    int mosqitoHits = 0;
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    int phase = 0;
    rt::Handle<Muhotepaljka> mt;
    rt::Handle<rt::GameObject> MosquitosHolder;
    rt::Handle<rt::GameObject> Curtains1, Curtains2;
    rt::Handle<ItemAction> LampHandle;
    rt::Handle<ItemAction> Krema;
    rt::Handle<rt::Animator> animKrema;
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::GameObject> SpotsHolderHead, SpotsHolderBody;
    std::vector<rt::Handle<rt::Image>> CremeSpots;
    rt::Handle<ItemAction> RubCream;
    rt::Handle<rt::GameObject> psSleeping;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override;
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
    rt::Routine WaitNextPhase(std::string s) { return contract.WaitNextPhase(std::move(s)); }
    void CreatMoquiotos();
    void ShowTut();
    rt::Routine ShowCreamSpots();
    rt::Routine HideCreamSpots();
    int MosquitoesMade() const { return mosquitosCount; }
    int Hits() const { return mosqitoHits; }

    static void Reflect(rt::ClassBuilder<Minigame7>& b) {
        MinigameContract<Minigame7>::Reflect(b);
        b.Field("prefMosquito", &Minigame7::prefMosquito)
            .Field("mt", &Minigame7::mt)
            .Field("MosquitosHolder", &Minigame7::MosquitosHolder)
            .Field("Curtains1", &Minigame7::Curtains1)
            .Field("Curtains2", &Minigame7::Curtains2)
            .Field("LampHandle", &Minigame7::LampHandle)
            .Field("Krema", &Minigame7::Krema)
            .Field("animKrema", &Minigame7::animKrema)
            .Field("SpotsHolderHead", &Minigame7::SpotsHolderHead)
            .Field("SpotsHolderBody", &Minigame7::SpotsHolderBody)
            .Field("CremeSpots", &Minigame7::CremeSpots)
            .Field("RubCream", &Minigame7::RubCream)
            .Field("psSleeping", &Minigame7::psSleeping)
            .Method("CreatMoquiotos", &Minigame7::CreatMoquiotos)
            .Method("ShowTut", &Minigame7::ShowTut)
            .Method("ShowCreamSpots", &Minigame7::ShowCreamSpots)
            .Method("HideCreamSpots", &Minigame7::HideCreamSpots);
    }

  private:
    void CountMosquitoesThere();
    rt::Routine EnableSwatter();
    void StopSleepParticles();
    rt::Routine MosquitoHit();
    rt::Routine Cream();
    rt::Routine Rubbed();
    rt::Routine Curtains();
    rt::Routine Lamp();

    static constexpr int kAny = PhaseRule<Minigame7>::kAnyPhase;
    static constexpr PhaseRule<Minigame7> kRules[] = {
        {"MosquitoHit", kAny, &Minigame7::MosquitoHit}, {"Krema", kAny, &Minigame7::Cream},
        {"RubCream", kAny, &Minigame7::Rubbed},         {"Curtains", kAny, &Minigame7::Curtains},
        {"LampHandle", kAny, &Minigame7::Lamp},
    };
    CreamSpots spots{CremeSpots, SpotsHolderHead, SpotsHolderBody, RubCream};
    MinigameContract<Minigame7> contract{*this,
                                         {.beforeLook = &Minigame7::CountMosquitoesThere,
                                          .mood = &BabyController::BabyCryingIdle,
                                          .afterCurtain = &Minigame7::EnableSwatter,
                                          // each step rule asks for its hint when it is done
                                          .leaving = &Minigame7::StopSleepParticles,
                                          .phaseRules = kRules}};
};

}  // namespace nursery
