// The autoplay players of the two meals ("Minigame 5A", "Minigame 5B"), through real pointer
// events: the item the gate lets go is dragged onto its target (each fruit into the blender,
// the jug over the dish, the containers over the bowl, the tissue to the face), the blender
// button is tapped once it works, the spoon stirs by circling the bowl and feeds by going from
// the bowl to the mouth and back, and Next is tapped once it shows. A player waits while
// anything follows a finger, flies or glides home, and gives an item up after a few tries.
#include <string>

#include "app/Autoplay.h"
#include "dragdrop/DragItem.h"
#include "dragdrop/Spoon.h"
#include "menus/ItemAction.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Canvas.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

rt::Vec2 ScreenAt(const rt::GameObject* go) { return Autoplay::WorldToScreen(go->Position()); }

// Something is on its way: wait for it.
bool Busy() {
    for (DragItem* d : Autoplay::ActiveOfType<DragItem>())
        if (d->bDrag || d->bMovingBack) return true;
    for (Spoon* s : Autoplay::ActiveOfType<Spoon>())
        if (s->bDrag || s->bMovingBack) return true;
    return false;
}

bool Opened(const DragItem* d) {
    return d->IsActiveAndEnabled() && !d->bIskoriscen &&
           (DragItem::OneItemEnabledNo < 0 || DragItem::OneItemEnabledNo == d->ItemNo);
}

// Drags the item so that its test point ends on its first target.
bool DeliverItem(DragItem* d) {
    if (d->TargetPoint.empty() || !d->TargetPoint[0].Get()) return false;
    int& tries = Autoplay::Tries(d->gameObject()->Id());
    if (tries >= kMaxTries) return false;
    ++tries;
    rt::GameObject* go = d->gameObject();
    const rt::GameObject* test = d->TestPoint.Get() ? d->TestPoint.Get() : go;
    const rt::Vec3 aim = d->TargetPoint[0]->Position() - (test->Position() - go->Position());
    rt::Log("autoplay: drag " + go->Name() + " to " + d->TargetPoint[0]->Name());
    Autoplay::Drag(ScreenAt(go), Autoplay::WorldToScreen(aim), 0.6, 0.35);
    Autoplay::After(0.6 + 0.35 + 0.4);
    return true;
}

// The one draggable item the gate lets go, in the scene's order (fruits before the jug, the
// containers by their numbers, the tissue last); the tissue only once it has faded in.
bool DeliverNextItem() {
    for (DragItem* d : Autoplay::ActiveOfType<DragItem>()) {
        if (!Opened(d)) continue;
        if (d->animationType == "TissueClean")
            if (auto* g = d->gameObject()->GetComponent<rt::CanvasGroup>(); g && g->alpha < 1)
                continue;
        if (DeliverItem(d)) return true;
    }
    return false;
}

// The spoon, once its script runs and its showing clip has ended: it stirs or feeds.
bool UseSpoon() {
    for (Spoon* s : Autoplay::ActiveOfType<Spoon>()) {
        if (!s->IsActiveAndEnabled() || s->bFixAnimationMove || s->TargetPoint.size() < 2) continue;
        auto* anim = s->gameObject()->GetComponent<rt::Animator>();
        if (anim && anim->Enabled()) continue;  // still popping in
        rt::GameObject* go = s->gameObject();
        const rt::GameObject* test = s->TestPoint.Get() ? s->TestPoint.Get() : go;
        const rt::Vec3 tip =
            test->Position() - go->Position();  // the spoon's origin is under the finger
        const bool toBowl = s->bMixingFood || s->spoonTestPoint == Spoon::SpoonTestPoint::Bowl;
        rt::GameObject* point = s->TargetPoint[toBowl ? 0 : 1].Get();
        if (!point) continue;
        const rt::Vec2 to = Autoplay::WorldToScreen(point->Position() - tip);
        if (s->bMixingFood) {
            rt::Log("autoplay: stir the bowl");
            Autoplay::DragAndCircle(ScreenAt(go), to, 0.5, 6.5, 22);
            Autoplay::After(0.5 + 6.5 + 0.8);
        } else {
            rt::Log(std::string("autoplay: spoon to the ") + (toBowl ? "bowl" : "mouth"));
            Autoplay::Drag(ScreenAt(go), to, 0.5, 0.45);
            Autoplay::After(0.5 + 0.45 + 0.3);
        }
        return true;
    }
    return false;
}

bool TapBlenderButton() {
    for (ItemAction* a : Autoplay::ActiveOfType<ItemAction>()) {
        if (a->gamePhaseState != "BlenderButton" || !a->IsActiveAndEnabled() || !a->bEnabled)
            continue;
        int& tries = Autoplay::Tries(a->gameObject()->Id());
        if (tries >= kMaxTries) continue;
        ++tries;
        if (Autoplay::Tap(a->gameObject())) Autoplay::After(1.5);
        return true;
    }
    return false;
}

void PlayMeal() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    if (Busy()) return;
    if (TapBlenderButton() || DeliverNextItem() || UseSpoon()) return;
    Autoplay::After(0.3);  // the kitchen is changing: look again soon
}

const bool kBlenderPlayer = Autoplay::Register("Minigame 5A", &PlayMeal);
const bool kCerealPlayer = Autoplay::Register("Minigame 5B", &PlayMeal);

}  // namespace
}  // namespace nursery
