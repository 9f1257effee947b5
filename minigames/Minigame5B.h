// Controller of "Minigame 5B", the cereal meal: pour the milk, the cereal and the fruit (the
// three containers stand in a row; after each is used it slides back and vanishes and the
// next one comes forward), stir with the spoon, five spoonfuls, and the tissue. The bowl's
// content changes look in four cross-fades. Six counted actions.
#pragma once
#include <string>
#include <vector>

#include "dragdrop/DragItem.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Minigame5B : public rt::Script {
  public:
    static constexpr int kTotalActions = 6;

    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<rt::Animator> animDish;   // set in the scene; not used
    rt::Handle<rt::Animator> animSpoon;  // "showSpoon", "hideSpoon"; the Spoon script beside it
    rt::Handle<rt::GameObject> Milk, Cereal, FruitBowl;  // the containers, front one first
    rt::Handle<rt::CanvasGroup> cgTissue;
    std::vector<rt::Handle<rt::Image>> DishFood;  // the bowl's five looks; 1..4 start inactive
    rt::Handle<rt::GameObject> DishFoodEndPos;    // where the milk comes to rest
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override;
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string phaseState) { contract.NextPhase(std::move(phaseState)); }
    rt::Routine WaitNextPhase(std::string phaseState) {
        return contract.WaitNextPhase(std::move(phaseState));
    }
    void ChangeSpriteCereal(int _index);
    void ChangeSpriteFruitsBowl();
    rt::Routine WaitChangeSprite(int _index);
    void ShowTut();

    int Phase() const { return phase; }

    static void Reflect(rt::ClassBuilder<Minigame5B>& b) {
        MinigameContract<Minigame5B>::Reflect(b);
        b.Field("animDish", &Minigame5B::animDish)
            .Field("animSpoon", &Minigame5B::animSpoon)
            .Field("Milk", &Minigame5B::Milk)
            .Field("Cereal", &Minigame5B::Cereal)
            .Field("FruitBowl", &Minigame5B::FruitBowl)
            .Field("cgTissue", &Minigame5B::cgTissue)
            .Field("DishFood", &Minigame5B::DishFood)
            .Field("DishFoodEndPos", &Minigame5B::DishFoodEndPos)
            .Method("ChangeSpriteCereal", &Minigame5B::ChangeSpriteCereal)
            .Method("ChangeSpriteFruitsBowl", &Minigame5B::ChangeSpriteFruitsBowl)
            .Method("WaitChangeSprite", &Minigame5B::WaitChangeSprite)
            .Method("ShowTut", &Minigame5B::ShowTut);
    }

  private:
    friend class MinigameContract<Minigame5B>;
    int fruitCount = 0;  // kept for the scene files; nothing reads it
    int phase = 0;

    void MilkFirst();
    void Smile();
    rt::Routine InsertMilk();
    rt::Routine InsertCereal();
    rt::Routine InsertFruits();
    rt::Routine MixedFood();
    rt::Routine FeedBaby();
    rt::Routine CleanBaby();
    // the used front container slides back onto the next one's place and vanishes
    rt::Routine SlideAway(rt::Handle<rt::GameObject> front, rt::Handle<rt::GameObject> next);
    // then the next one slides forward into the front place
    rt::Routine SlideForward(rt::Handle<rt::GameObject> next, rt::Vec3 from, rt::Vec3 to);
    rt::Routine Swap(rt::Handle<rt::GameObject> front, rt::Handle<rt::GameObject> next);
    void SetStirring(bool on);
    void OpenOrSkip(int itemNo, const rt::Handle<rt::GameObject>& item, const char* phaseName);

    static constexpr int kAny = PhaseRule<Minigame5B>::kAnyPhase;
    static constexpr PhaseRule<Minigame5B> kRules[] = {
        {"InsertMilk", kAny, &Minigame5B::InsertMilk},
        {"InsertCereal", kAny, &Minigame5B::InsertCereal},
        {"InsertFruits", kAny, &Minigame5B::InsertFruits},
        {"MixedFood", kAny, &Minigame5B::MixedFood},
        {"FeedBaby", kAny, &Minigame5B::FeedBaby},
        {"CleanBaby", kAny, &Minigame5B::CleanBaby},
    };
    MinigameContract<Minigame5B> contract{*this,
                                          {.beforeReset = &Minigame5B::MilkFirst,
                                           .mood = &BabyController::BabyIdle,
                                           .completionStarted = &Minigame5B::Smile,
                                           .phaseRules = kRules}};
};

}  // namespace nursery
