// The autoplay player of "Minigame 1" (undressing and dressing): through real pointer events it
// drags the dirty onesie, then the dirty diaper into the basket, then for each category in turn
// taps its button in the right-hand menu (when another one is selected) and drags an item of
// it from the top strip onto its place on the baby; it taps Next once it shows. It waits while
// a piece or a copy is moving, and gives a drag up after a few tries.
#include "app/Autoplay.h"
#include "app/GameData.h"
#include "dragdrop/DirtyClothes.h"
#include "menus/TopMenuItem.h"
#include "minigames/MiniGame1.h"
#include "runtime/core/Log.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

bool Busy() {
    for (DirtyClothes* d : Autoplay::ActiveOfType<DirtyClothes>())
        if (d->bDrag || d->bMovingBack || d->bSnapToTarget || !d->bEnableDrag) return true;
    for (TopMenuItem* t : Autoplay::ActiveOfType<TopMenuItem>())
        if (t->CopyMoving()) return true;
    return false;
}

bool DragTo(rt::GameObject* what, rt::GameObject* to, const std::string& label) {
    if (!what || !to) return false;
    int& tries = Autoplay::Tries(what->Id());
    if (tries >= kMaxTries) return false;
    ++tries;
    rt::Log("autoplay: drag " + label);
    Autoplay::Drag(Autoplay::WorldToScreen(what->Position()),
                   Autoplay::WorldToScreen(to->Position()), 0.6, 0.4);
    Autoplay::After(0.6 + 0.4 + 0.6);
    return true;
}

void PlayDressing() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<MiniGame1>();
    if (!mg || Busy()) {
        Autoplay::After(0.2);
        return;
    }
    const int n = MiniGame1::CompletedActionNo;
    if (n < 2) {
        for (DirtyClothes* d : Autoplay::ActiveOfType<DirtyClothes>())
            if (d->DirtyItemNo == n &&
                DragTo(d->gameObject(), d->TargetPoint.Get(), "a dirty piece to the basket"))
                return;
    } else if (n < MiniGame1::kTotalActions) {
        const int category = n - 1;
        if (mg->SelectedMenu() != category) {
            if (rt::GameObject* b = Autoplay::FindButton("RightMenuButtonClicked", category);
                b && Autoplay::Tries(b->Id())++ < kMaxTries) {
                Autoplay::Tap(b);
                Autoplay::After(0.8);
                return;
            }
        } else if (TopMenu* menu = mg->topMenu.Get()) {
            // one of the first three items, a different one for each baby
            const int p = 1 + (GameData::GetSelectedBaby() + category) % 3;
            rt::GameObject* item =
                rt::E().Find("Canvas/TopMenu/View/Content/" + MenuItems::Key(category, p));
            rt::GameObject* place = size_t(category) <= menu->DragTargetPositions.size()
                                        ? menu->DragTargetPositions[size_t(category - 1)].Get()
                                        : nullptr;
            if (DragTo(item, place,
                       "an item of category " + std::to_string(category) + " to the baby"))
                return;
        }
    }
    Autoplay::After(0.5);
}

const bool kPlayer = Autoplay::Register("Minigame 1", &PlayDressing);

}  // namespace
}  // namespace nursery
