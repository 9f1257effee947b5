// The autoplay player of "Minigame 4" (changing and care): through real pointer events it drags
// the dirty diaper into the basket, a fresh diaper from the top strip onto the baby, the tissue
// onto the cheek, taps the cream tube once it takes taps, rubs the cream in with circles over
// the baby, and holds the toothbrush at the mouth, circling, until the teeth are clean. It taps
// Next once the baby has smiled, two and a half seconds after Next shows. It waits while a
// piece, a copy or a tool is moving, and gives a move up after a few tries.
#include "app/Autoplay.h"
#include "app/GameData.h"
#include "dragdrop/DirtyClothes.h"
#include "menus/ItemAction.h"
#include "menus/MenuItems.h"
#include "menus/RightMenuItem.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Log.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

bool Busy() {
    for (DirtyClothes* d : Autoplay::ActiveOfType<DirtyClothes>())
        if (d->bDrag || d->bMovingBack || d->bSnapToTarget || !d->bEnableDrag) return true;
    for (TopMenuItem* t : Autoplay::ActiveOfType<TopMenuItem>())
        if (t->CopyMoving()) return true;
    for (RightMenuItem* r : Autoplay::ActiveOfType<RightMenuItem>())
        if (r->bDrag || (r->DragImage.Get() && r->DragImage->ActiveSelf() && r->bSelectable))
            return true;  // in the hand, wiping, or on its way home
    return false;
}

bool Try(rt::GameObject* what, const std::string& label) {
    if (!what) return false;
    int& tries = Autoplay::Tries(what->Id());
    if (tries >= kMaxTries) return false;
    ++tries;
    rt::Log("autoplay: " + label);
    return true;
}

bool DragTo(rt::GameObject* what, rt::GameObject* to, const std::string& label, double hold) {
    if (!to || !Try(what, "drag " + label)) return false;
    Autoplay::Drag(Autoplay::WorldToScreen(what->Position()),
                   Autoplay::WorldToScreen(to->Position()), 0.6, hold);
    Autoplay::After(0.6 + hold + 0.6);
    return true;
}

RightMenuItem* Tool(const char* animationName) {
    for (RightMenuItem* r : Autoplay::ActiveOfType<RightMenuItem>())
        if (r->animationName == animationName) return r;
    return nullptr;
}

void PlayCare() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        // the baby smiles two seconds after Next shows, and only then is the minigame done
        if (Autoplay::Tries(next->Id())++ == 0)
            Autoplay::After(2.5);
        else if (Autoplay::Tap(next))
            Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<Minigame4>();
    if (!mg || Busy()) {
        Autoplay::After(0.2);
        return;
    }
    switch (Minigame4::CompletedActionNo) {
        case 0:
            for (DirtyClothes* d : Autoplay::ActiveOfType<DirtyClothes>())
                if (DragTo(d->gameObject(), d->TargetPoint.Get(), "the dirty diaper to the basket",
                           0.4))
                    return;
            break;
        case 1:
            if (TopMenu* menu = mg->topMenu.Get(); menu && !menu->DragTargetPositions.empty()) {
                // one of the first three diapers, a different one for each baby
                const int p = 1 + GameData::GetSelectedBaby() % 3;
                rt::GameObject* item =
                    rt::E().Find("Canvas/TopMenu/View/Content/" + MenuItems::Key(1, p));
                if (DragTo(item, menu->DragTargetPositions[0].Get(), "a fresh diaper to the baby",
                           0.4))
                    return;
            }
            break;
        case 2:
            if (RightMenuItem* t = Tool("TissueClean"))
                if (DragTo(t->gameObject(), t->TargetPoint.Get(), "the tissue to the cheek", 0.6))
                    return;
            break;
        case 3:
            if (rt::Image* tube = mg->imgCream.Get())
                if (auto* a = tube->gameObject()->GetComponent<ItemAction>();
                    a && a->Enabled() && a->bEnabled && Try(tube->gameObject(), "tap the cream")) {
                    Autoplay::Tap(tube->gameObject());
                    Autoplay::After(1.0);
                    return;
                }
            break;
        case 4:
            if (ItemAction* rub = mg->RubCream.Get(); rub && rub->bEnabled) {
                rt::GameObject* area = rub->gameObject();
                if (!Try(area, "rub the cream in")) break;
                const rt::Vec2 at = Autoplay::WorldToScreen(area->Position());
                Autoplay::DragAndCircle({at.x - 80, at.y}, at, 0.3, 1.6, 70);
                Autoplay::After(0.3 + 1.6 + 0.5);
                return;
            }
            break;
        case 5:
            if (RightMenuItem* t = Tool("Toothbrush"); t && t->TargetPoint.Get()) {
                if (!Try(t->gameObject(), "brush the teeth")) break;
                Autoplay::DragAndCircle(Autoplay::WorldToScreen(t->gameObject()->Position()),
                                        Autoplay::WorldToScreen(t->TargetPoint->Position()), 0.6,
                                        7.0, 18);
                Autoplay::After(0.6 + 7.0 + 0.6);
                return;
            }
            break;
    }
    Autoplay::After(0.5);
}

const bool kPlayer = Autoplay::Register("Minigame 4", &PlayCare);

}  // namespace
}  // namespace nursery
