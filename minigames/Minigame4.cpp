#include "minigames/Minigame4.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame4);

int Minigame4::CompletedActionNo = 0;

void Minigame4::BasketIn() {
    if (auto* a = animBasket.Get()) a->Play("ShowRightMenu");
}

// The dirty diaper is in the basket. The first one opens the strip on the fresh diapers and
// sends the basket away; the piece played its own sound, the controller adds none.
void Minigame4::DirtyClothesInBasket(int) {
    const int n = ++CompletedActionNo;
    if (auto* bar = progressBar.Get()) bar->SetProgress(float(n) / float(kTotalActions), true);
    if (n == 1) {
        selectedMenu = 1;
        if (auto* m = topMenu.Get()) {
            m->SetMenuItems(1);
            m->ShowTopMenu();
        }
        if (auto* a = animBasket.Get()) a->Play("HideRightMenu");
    }
    ShowTut();
}

// With the fresh diaper on, the tools slide in; with the tube tapped, the spots come.
void Minigame4::Counted(int n) {
    if (n == 2)
        if (auto* a = animRightMenu.Get()) a->Play("ShowRightMenu");
    if (n == 4) StartCoroutine("ShowCreamSpots");
}

// Steps 1..5 point at the next action: the fresh diaper, the tissue, the tube, the rubbing,
// the toothbrush.
void Minigame4::ShowTut() {
    const int n = CompletedActionNo;
    if (n >= 1 && n <= 5) minigame::AskForHint(n);
}

// The longer completion: two seconds after Next shows, the baby smiles.
rt::Routine Minigame4::SmileLater() {
    co_await rt::WaitForSeconds(2.0);
    if (auto* baby = babyC.Get()) baby->BabySmile();
}

// The tube, once: it shows itself squeezed and counts.
rt::Routine Minigame4::Cream() {
    bCream = true;
    if (auto* img = imgCream.Get()) img->sprite = spriteCream;
    CompletedAction();
    co_await rt::EndOfFrame();
}

// The nose is wiped: the tube takes taps from now on.
rt::Routine Minigame4::TissueClean() {
    if (auto* img = imgCream.Get())
        if (auto* tube = img->gameObject()->GetComponent<ItemAction>()) {
            tube->SetEnabled(true);
            tube->bEnabled = true;
        }
    CompletedAction();
    co_await rt::EndOfFrame();
}

// The cream is rubbed in: the area goes, the spots fade out, and the baby opens its mouth for
// the toothbrush.
rt::Routine Minigame4::Rubbed() {
    if (auto* r = RubCream.Get()) {
        r->bEnabled = false;
        r->gameObject()->SetActive(false);
    }
    StartCoroutine("HideCreamSpots");
    CompletedAction();
    if (auto* baby = babyC.Get()) baby->BabyWaitToBrushTeeth();
    co_await rt::EndOfFrame();
}

rt::Routine Minigame4::ShowCreamSpots() { co_await spots.Show(); }

rt::Routine Minigame4::HideCreamSpots() { co_await spots.Hide(); }

}  // namespace nursery
