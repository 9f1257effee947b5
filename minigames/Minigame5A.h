// Controller of "Minigame 5A", the blender meal: three fruits into the blender, the button
// blends them (4 s), the jug pours the mash into the dish, the blender leaves and the spoon
// comes, five spoonfuls, and the tissue wipes the baby's mouth. Five counted actions.
#pragma once
#include <string>
#include <vector>

#include "dragdrop/DragItem.h"
#include "menus/ItemAction.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Minigame5A : public rt::Script {
  public:
    static constexpr int kTotalActions = 5;

    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<rt::Animator> animDish;     // "showDish"
    rt::Handle<rt::Animator> animSpoon;    // "showSpoon", "hideSpoon"; the Spoon script beside it
    rt::Handle<rt::Animator> animBlender;  // "showBlender", "BlenderOn", "hideBlender"
    rt::Handle<ItemAction> BlenderButton;
    rt::Handle<DragItem> BlenderTopPart;   // the jug, switched on once the fruit is blended
    rt::Handle<rt::CanvasGroup> cgTissue;  // the tissue (item 4), inactive until the baby has eaten
    rt::Handle<rt::Image> DishFood;        // the mash, inactive until poured
    rt::Handle<rt::GameObject> DishFoodEndPos;
    std::vector<rt::Handle<rt::Image>> FruitChops;  // the jug's three slots, in drop order
    std::vector<rt::SpriteRef> SpriteFruitChops;    // chopped look of fruit n at n - 1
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
    void ShowChoppedFruitBlender(int fruitNo);
    void ShowTut();

    int Phase() const { return phase; }
    int FruitCount() const { return fruitCount; }

    static void Reflect(rt::ClassBuilder<Minigame5A>& b) {
        MinigameContract<Minigame5A>::Reflect(b);
        b.Field("animDish", &Minigame5A::animDish)
            .Field("animSpoon", &Minigame5A::animSpoon)
            .Field("animBlender", &Minigame5A::animBlender)
            .Field("BlenderButton", &Minigame5A::BlenderButton)
            .Field("BlenderTopPart", &Minigame5A::BlenderTopPart)
            .Field("cgTissue", &Minigame5A::cgTissue)
            .Field("DishFood", &Minigame5A::DishFood)
            .Field("DishFoodEndPos", &Minigame5A::DishFoodEndPos)
            .Field("FruitChops", &Minigame5A::FruitChops)
            .Field("SpriteFruitChops", &Minigame5A::SpriteFruitChops)
            .Method("ShowChoppedFruitBlender", &Minigame5A::ShowChoppedFruitBlender)
            .Method("ShowTut", &Minigame5A::ShowTut);
    }

  private:
    friend class MinigameContract<Minigame5A>;
    int fruitCount = 0;  // fruits in the blender so far
    int phase = 0;       // completed stages

    // the opening's own steps
    void OpenAllItems();
    void ButtonOffAtFirst();
    rt::Routine BlenderArrives();
    void Smile();
    // the step machine
    rt::Routine FruitInBlender();
    rt::Routine Blend();
    rt::Routine PourMash();
    rt::Routine FeedBaby();
    rt::Routine CleanBaby();
    void SkipTo(const char* phaseName);  // a step whose object is missing is taken as done

    static constexpr PhaseRule<Minigame5A> kRules[] = {
        {"FruitBlender", PhaseRule<Minigame5A>::kAnyPhase, &Minigame5A::FruitInBlender},
        {"BlenderButton", 1, &Minigame5A::Blend},
        {"PourMash", PhaseRule<Minigame5A>::kAnyPhase, &Minigame5A::PourMash},
        {"FeedBaby", PhaseRule<Minigame5A>::kAnyPhase, &Minigame5A::FeedBaby},
        {"CleanBaby", PhaseRule<Minigame5A>::kAnyPhase, &Minigame5A::CleanBaby},
    };
    MinigameContract<Minigame5A> contract{*this,
                                          {.beforeReset = &Minigame5A::OpenAllItems,
                                           .beforeLook = &Minigame5A::ButtonOffAtFirst,
                                           .mood = &BabyController::BabyIdle,
                                           .afterCurtain = &Minigame5A::BlenderArrives,
                                           .completionStarted = &Minigame5A::Smile,
                                           .phaseRules = kRules}};
};

}  // namespace nursery
