#include "audio/SoundManager.h"
#include "dragdrop/MoveToy.h"

#include <algorithm>

#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(MoveToy);

namespace {
// The toys flying to a slot right now: a toy is listed from the start of its flight to its
// landing. A flight cut short (the toy switched off or gone) no longer holds its slot.
std::vector<rt::Handle<MoveToy>>& Flying() {
    static std::vector<rt::Handle<MoveToy>> toys;
    return toys;
}
}  // namespace

bool MoveToy::SlotTaken(const rt::GameObject& slot) {
    if (slot.ChildCount() > 0) return true;
    auto& flying = Flying();
    std::erase_if(flying, [](const rt::Handle<MoveToy>& t) { return !t.Get(); });
    return std::any_of(flying.begin(), flying.end(), [&](const rt::Handle<MoveToy>& t) {
        return t->flightSlot.Get() == &slot && t->RunningRoutines() > 0;  // still flying
    });
}

void MoveToy::Lifted(rt::PointerEvent&) {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void MoveToy::TestTarget() {
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    targetPointIndex = contract.Nearest(
        *test, TargetPoint, [](const rt::GameObject& slot) { return SlotTaken(slot); });
    if (targetPointIndex < 0)
        StartCoroutine("MoveBack");
    else
        contract.Deliver(TargetPoint[size_t(targetPointIndex)].Get());
}

void MoveToy::Deliver(rt::GameObject* slot) { StartCoroutine("SnapToTarget", rt::Arg(slot)); }

rt::Routine MoveToy::SnapToTarget(rt::Handle<rt::GameObject> slot) {
    bDrag = false;
    bIskoriscen = true;
    // the slot is this toy's from now on, not only once it has landed
    flightSlot = slot;
    Flying().push_back(rt::Handle<MoveToy>(this));
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), slot, 4);  // a quarter second
    if (auto* t = slot.Get()) {
        gameObject()->SetParent(t, true);
        gameObject()->SetLocalPosition({0, 0, 0});
    }
    flightSlot = nullptr;
    std::erase_if(Flying(), [this](const rt::Handle<MoveToy>& t) { return t.Get() == this; });
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();  // set on the shelf
    drag::TellController("NextPhase");
    co_await rt::WaitForFixedStep();
}

}  // namespace nursery
