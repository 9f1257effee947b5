// Controller of "Minigame 4", changing and care: the crying baby's dirty diaper goes into the
// laundry basket, which then rolls away while the top strip opens on the fresh diapers; one of
// them goes on the baby. The right-hand menu slides in with the tissue, which wipes the baby's
// nose; then the cream tube can be tapped: cream spots fade in on the head and body, the child
// rubs them in, and the baby waits with its mouth open for the toothbrush. Six actions, in an
// order the senders keep by reading the count (the strip counts its diaper only at 1, each tool
// of the right-hand menu drags only at its own count). The opening, counting, Home and Next are
// the shared ones (MinigameContract.h); the completion goes on two seconds past Next, and the
// baby smiles at its end.
#pragma once
#include <string>
#include <vector>

#include "menus/ItemAction.h"
#include "menus/TopMenu.h"
#include "minigames/CreamSpots.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Minigame4 : public rt::Script {
  private:
    int selectedMenu = 1;  // the strip's category, 1 once it is shown

  public:
    static constexpr int kTotalActions = 6;

    rt::Handle<TopMenu> topMenu;
    rt::Handle<rt::Animator> animBasket;  // "ShowRightMenu" (comes in), "HideRightMenu" (goes out)
    rt::Handle<rt::Animator> animRightMenu;  // the tissue and the toothbrush: "ShowRightMenu"
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<rt::GameObject> ButtonHome;

  private:
    bool bCream = false;  // the tube was tapped

  public:
    rt::Handle<rt::Image>
        imgCream;  // the tube; its object's ItemAction "Cream" waits for the tissue
    rt::SpriteRef spriteCream = nullptr;  // the tube once squeezed
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::GameObject> SpotsHolderHead, SpotsHolderBody;  // spot places, each a spot image
    std::vector<rt::Handle<rt::Image>>
        CremeSpots;                   // head spots first; empty: built from the holders
    rt::Handle<ItemAction> RubCream;  // where the cream is rubbed in; there only meanwhile
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void NextPhase(std::string s) { contract.NextPhase(std::move(s)); }
    rt::Routine WaitNextPhase(std::string s) { return contract.WaitNextPhase(std::move(s)); }
    void DirtyClothesInBasket(int itemNo);
    void ShowTut();
    rt::Routine ShowCreamSpots();
    rt::Routine HideCreamSpots();

    int SelectedMenu() const { return selectedMenu; }
    bool Creamed() const { return bCream; }

    static void Reflect(rt::ClassBuilder<Minigame4>& b) {
        MinigameContract<Minigame4>::Reflect(b);
        b.Field("topMenu", &Minigame4::topMenu)
            .Field("animBasket", &Minigame4::animBasket)
            .Field("animRightMenu", &Minigame4::animRightMenu)
            .Field("imgCream", &Minigame4::imgCream)
            .Field("spriteCream", &Minigame4::spriteCream)
            .Field("SpotsHolderHead", &Minigame4::SpotsHolderHead)
            .Field("SpotsHolderBody", &Minigame4::SpotsHolderBody)
            .Field("CremeSpots", &Minigame4::CremeSpots)
            .Field("RubCream", &Minigame4::RubCream)
            .Method("DirtyClothesInBasket", &Minigame4::DirtyClothesInBasket)
            .Method("ShowTut", &Minigame4::ShowTut)
            .Method("ShowCreamSpots", &Minigame4::ShowCreamSpots)
            .Method("HideCreamSpots", &Minigame4::HideCreamSpots);
    }

  private:
    void BasketIn();
    void Counted(int n);
    rt::Routine SmileLater();
    bool NotCreamed() const { return !bCream; }
    rt::Routine Cream();
    rt::Routine TissueClean();
    rt::Routine Rubbed();

    // Each rule ends at the end of its frame, like a message that matches none.
    static constexpr int kAny = PhaseRule<Minigame4>::kAnyPhase;
    static constexpr PhaseRule<Minigame4> kRules[] = {
        {"Cream", kAny, &Minigame4::Cream, &Minigame4::NotCreamed},
        {"TissueClean", kAny, &Minigame4::TissueClean},
        {"RubCream", kAny, &Minigame4::Rubbed},
    };
    CreamSpots spots{CremeSpots, SpotsHolderHead, SpotsHolderBody, RubCream};
    MinigameContract<Minigame4> contract{*this,
                                         {.afterBlocker = &Minigame4::BasketIn,
                                          .mood = &BabyController::BabyCryingIdle,
                                          .counted = &Minigame4::Counted,
                                          .showTut = &Minigame4::ShowTut,
                                          .afterNextShown = &Minigame4::SmileLater,
                                          .phaseRules = kRules}};
};

}  // namespace nursery
