// Controller of "Minigame 1", undressing and dressing: the crying baby's two dirty pieces (the
// onesie, then the diaper) go into the laundry basket, then the child dresses the baby with one
// item of each of four categories from the top strip (diapers, onesies, socks, bibs), choosing
// the category with the four buttons of the right-hand menu. Six actions: the two pieces, then
// the categories in order; the senders keep the order (a piece moves only on its turn, an item
// of category c drags once the count reaches c + 1 and counts only at exactly c + 1). The
// opening, counting, completion, Home and Next are the shared ones (MinigameContract.h).
#pragma once
#include <vector>

#include "menus/TopMenu.h"
#include "minigames/MinigameContract.h"
#include "runtime/components/Animator.h"
#include "runtime/ui/Image.h"

namespace nursery {

class MiniGame1 : public rt::Script {
  public:
    static constexpr int kTotalActions = 6;

    rt::SpriteRef rmbActive = nullptr;                         // the selected category's button
    rt::SpriteRef rmbInactive = nullptr;                       // the other buttons
    std::vector<rt::Handle<rt::Image>> rightMenuButtonImages;  // category 1 at index 0
    rt::Handle<TopMenu> topMenu;
    rt::Handle<rt::Animator> animRightMenu;  // "ShowRightMenu"
    rt::Handle<ProgressBar> progressBar;
    static int CompletedActionNo;
    rt::Handle<rt::GameObject> ButtonHome;
    rt::Handle<rt::GameObject> ButtonNext;
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::ParticleSystem> psLevelCompleted;

    void Awake() override { contract.Awake(); }
    void Start() override { contract.Start(); }
    void CompletedAction() { contract.CompletedAction(); }
    rt::Routine LevelCompleted() { return contract.LevelCompleted(); }
    void ButtonHomeClicked() { contract.Home(); }
    void ButtonNextClicked() { contract.Next(); }
    void DirtyClothesInBasket(int itemNo);
    void RightMenuButtonClicked(int menu);
    void ShowTut();

    int SelectedMenu() const { return selectedMenu; }

    static void Reflect(rt::ClassBuilder<MiniGame1>& b) {
        MinigameContract<MiniGame1>::Reflect(b);
        b.Field("rmbActive", &MiniGame1::rmbActive)
            .Field("rmbInactive", &MiniGame1::rmbInactive)
            .Field("rightMenuButtonImages", &MiniGame1::rightMenuButtonImages)
            .Field("topMenu", &MiniGame1::topMenu)
            .Field("animRightMenu", &MiniGame1::animRightMenu)
            .Method("DirtyClothesInBasket", &MiniGame1::DirtyClothesInBasket)
            .Method("RightMenuButtonClicked", &MiniGame1::RightMenuButtonClicked)
            .Method("ShowTut", &MiniGame1::ShowTut);
    }

  private:
    void SlideRightMenuIn();
    void SmileWhenDressed(int n);

    int selectedMenu = 1;
    MinigameContract<MiniGame1> contract{*this,
                                         {.afterBlocker = &MiniGame1::SlideRightMenuIn,
                                          .mood = &BabyController::BabyCryingIdle,
                                          .counted = &MiniGame1::SmileWhenDressed,
                                          .showTut = &MiniGame1::ShowTut}};
};

}  // namespace nursery
