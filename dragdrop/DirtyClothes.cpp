/*
 * Supplies the steps of a carried garment that the shared drag contract leaves to it: what happens
 * on lifting, the target tests, the flight into the basket and the return. A lift starts a
 * repeated test; that test or the one at release hands a reached target to the contract, whose
 * delivery hook starts the flight, while a miss at release starts the return. Flight and return
 * run as routines and keep out of each other's way through bSnapToTarget and bMovingBack.
 */
#include "dragdrop/DirtyClothes.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "guidance/SceneRules.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(DirtyClothes);

namespace {
void Click() {
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
}
}  // namespace

// Asked by the lift, follow and release hooks alike; without the turn rule it is true for any
// piece.
bool DirtyClothes::OnTurn() const {
    const SceneRules& rules = SceneRulesNow();
    return !rules.piecesInTurn || DirtyItemNo == rules.Count();
}

void DirtyClothes::Lifted(rt::PointerEvent&) {
    InvokeRepeating("TestDistance", 0, 0.1);
    if (Flower.Get()) StartCoroutine("ShowFlower");
    Click();
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

// A quick drag lets go while the piece still trails the finger: it is caught where it is or
// where it would come to rest under the finger.
void DirtyClothes::Released() {
    if (const rt::GameObject* test = TestPoint.Get(), *target = TargetPoint.Get();
        test && target && contract.Reaches(*test, *target)) {
        CancelInvoke("TestDistance");
        contract.Deliver(TargetPoint.Get());
        return;
    }
    contract.SendHome();
}

void DirtyClothes::TestDistance() {
    const rt::GameObject* test = TestPoint.Get();
    const rt::GameObject* target = TargetPoint.Get();
    if (!test || !target) return;
    // While the piece is held the contract's lag is zero, so this measures from the test point
    // alone.
    if (contract.Reaches(*test, *target)) {
        contract.Deliver(TargetPoint.Get());
        // With bDrag cleared the contract stops following the pointer, and the finger's later
        // release is ignored.
        bDrag = false;
    }
}

rt::Routine DirtyClothes::SnapToParent() {
    if (bMovingBack) {
        co_await rt::WaitForFixedStep();
        co_return;
    }
    bSnapToTarget = true;
    bDrag = false;
    bEnableDrag = false;
    CancelInvoke("TestDistance");
    if (rt::GameObject* t = TargetPoint.Get())
        if (rt::GameObject* basket = t->Parent())
            if (auto* a = basket->GetComponent<rt::Animator>()) a->Play("Basket");
    Click();
    rt::GameObject* go = gameObject();
    for (float t = 0; t < 1; t += rt::FixedDeltaTime()) {
        co_await rt::WaitForFixedStep();
        if (const rt::GameObject* target = TargetPoint.Get())
            go->SetPosition(rt::Vec3::Lerp(go->Position(), target->Position(), 2 * t));
        // Each step shrinks what is left of the scale by the share t, so the shrinking compounds:
        // at t = 0.5 one step halves the remaining size.
        const rt::Vec3 s = go->LocalScale();
        go->SetLocalScale(rt::Vec3::Lerp(s, {0, 0, 0}, t));
    }
    drag::TellController("DirtyClothesInBasket", rt::Arg(DirtyItemNo), true);
    rt::E().Destroy(go, 0.5);
    co_await rt::WaitForFixedStep();
}

rt::Routine DirtyClothes::MoveBack() {
    bDrag = false;
    bEnableDrag = false;
    // After this wait the flags show whether a flight or another return has begun; either one
    // makes this return give up.
    co_await rt::WaitForFixedStep();
    if (bMovingBack || bSnapToTarget) {
        bEnableDrag = true;
        co_return;
    }
    bMovingBack = true;
    co_await rt::WaitForSeconds(0.1);
    rt::GameObject* go = gameObject();
    const rt::Vec3 here = go->Position();
    const float d = std::sqrt((here.x - StartPosition.x) * (here.x - StartPosition.x) +
                              (here.y - StartPosition.y) * (here.y - StartPosition.y) +
                              (here.z - StartPosition.z) * (here.z - StartPosition.z));
    // The glide's rate is a share of the way per second, so 10 / d keeps the speed constant: 5
    // units give rate 2, half a second. The threshold also keeps d away from zero in that
    // division.
    if (d > 0.05f) {
        co_await rt::EndOfFrame();
        co_await drag::Glide(rt::Handle<rt::GameObject>(go), StartPosition, 10 / d);
    }
    bMovingBack = false;
    contract.PutBack(*go);
    go->SetPosition(StartPosition);
    if (SceneRulesNow().FlowerFadesAfter(DirtyItemNo)) StartCoroutine("HideFlower");
    bEnableDrag = true;
}

rt::Routine DirtyClothes::ShowFlower() {
    // The opposite fade is stopped first, or both would write the colour in turn.
    StopCoroutine("HideFlower");
    co_await rt::EndOfFrame();
    if (!Flower.Get()) co_return;
    float a = Flower->color.a;
    // The handle is tested again after each wait, as the image may be gone by then.
    while (Flower.Get() && Flower->color.a < 1) {
        a += 4 * rt::FixedDeltaTime();
        Flower->color = {1, 1, 1, a};
        co_await rt::WaitForFixedStep();
    }
    if (Flower.Get()) Flower->color = {1, 1, 1, 1};
}

rt::Routine DirtyClothes::HideFlower() {
    StopCoroutine("ShowFlower");
    co_await rt::EndOfFrame();
    if (!Flower.Get()) co_return;
    float a = Flower->color.a;
    while (Flower.Get() && Flower->color.a > 0) {
        a -= 4 * rt::FixedDeltaTime();
        Flower->color = {1, 1, 1, a};
        co_await rt::WaitForFixedStep();
    }
    // The last step can carry alpha below zero, so it is set exactly.
    if (Flower.Get()) Flower->color = {1, 1, 1, 0};
}

}  // namespace nursery
