// The autoplay player of "Minigame 6" (toys on shelves): drags each toy onto a free slot of its
// own shelf through real pointer events, waits while a toy follows the finger, glides back or
// flies into its slot, gives a toy up after six tries, and taps Next once it shows.
#include "app/Autoplay.h"
#include "dragdrop/MoveToy.h"
#include "runtime/core/Log.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;  // drags per toy before it is left alone

bool InTargets(const MoveToy* t, const rt::GameObject* parent) {
    for (auto& h : t->TargetPoint)
        if (h.Get() && h.Get() == parent) return true;
    return false;
}

rt::GameObject* FreeSlot(const MoveToy* t) {
    for (auto& h : t->TargetPoint)
        if (rt::GameObject* slot = h.Get())
            if (!MoveToy::SlotTaken(*slot) && slot->ActiveInHierarchy()) return slot;
    return nullptr;
}

void PlayToys() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    std::vector<MoveToy*> toys = Autoplay::ActiveOfType<MoveToy>();
    // wait while a toy follows a finger, glides back or is still flying into its slot
    for (MoveToy* t : toys) {
        if (t->bDrag || t->bMovingBack) return;
        if (t->bIskoriscen && !InTargets(t, t->gameObject()->Parent())) return;
    }
    for (MoveToy* t : toys) {
        if (t->bIskoriscen || t->TargetPoint.empty()) continue;
        int& tries = Autoplay::Tries(t->gameObject()->Id());
        if (tries >= kMaxTries) continue;
        rt::GameObject* slot = FreeSlot(t);
        if (!slot) continue;
        rt::Vec2 from = Autoplay::WorldToScreen(t->gameObject()->Position());
        rt::Vec2 to = Autoplay::WorldToScreen(slot->Position());
        ++tries;
        rt::Log("autoplay: drag " + t->gameObject()->Name() + " to " + slot->Path());
        Autoplay::Drag(from, to, 0.6, 0.35);
        Autoplay::After(0.6 + 0.35 + 0.5);
        return;
    }
    Autoplay::After(0.5);
}

const bool kPlayer = Autoplay::Register("Minigame 6", &PlayToys);

}  // namespace
}  // namespace nursery
