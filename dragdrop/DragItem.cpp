/*
 * Supplies the steps that DragContract calls during a drag and the delivery for each animation
 * type. Gate decides whether a drag may begin, Lifted starts its effects, and TestTarget, run on
 * release or every 0.1 s, looks for a target. A hit leads to SnapToTarget, which sets the shared
 * gate, marks the item used and splits by type: a fruit passes through FruitIntoBlender and is
 * destroyed, the tissue stays at the target, the others start back home. Each known type reports
 * its phase through TellController.
 */
#include "dragdrop/DragItem.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(DragItem);

int DragItem::OneItemEnabledNo = -1;

namespace {
void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}
// The types that have a delivery. With any other type, lifting the item leaves the hint running
// and SnapToTarget ends before the item is marked used.
bool Known(const std::string& type) {
    return type == "FruitBlender" || type == "BlenderTop" || type == "Milk" || type == "Cereal" ||
           type == "FruitBowl" || type == "TissueClean";
}
}  // namespace

bool DragItem::Gate(rt::PointerEvent&) {
    // Checked before StopAllCoroutines, so that a press on a used item does not cut short the
    // delivery it is running. For an unused item the stop ends a glide home still under way.
    if (bIskoriscen) return false;
    StopAllCoroutines();
    if (OneItemEnabledNo >= 0 && OneItemEnabledNo != ItemNo) {
        bDrag = false;
        return false;
    }
    return true;
}

void DragItem::Lifted(rt::PointerEvent&) {
    if (!bTestOnlyOnEndDrag) InvokeRepeating("TestTarget", 0, 0.1);
    if (animationType == "FruitBlender") {
        if (auto* a = animator.Get()) {
            a->Play("openCover");
            StopHint();
        }
    } else if (Known(animationType)) {
        StopHint();
    }
}

// When testing on release, TestTarget settles both outcomes, delivery or the way home. Otherwise
// the tests ran during the drag, and letting go only sends the item home.
void DragItem::Released() {
    if (bTestOnlyOnEndDrag && !bIskoriscen)
        TestTarget();
    else
        contract.SendHome();
}

void DragItem::TestTarget() {
    if (bIskoriscen) return;
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    targetPointIndex = contract.Nearest(*test, TargetPoint);
    // A miss sends the item home only when testing on release; in the repeated mode the drag goes
    // on until the next test.
    if (targetPointIndex >= 0)
        contract.Deliver(TargetPoint[size_t(targetPointIndex)].Get());
    else if (bTestOnlyOnEndDrag)
        StartCoroutine("MoveBack");
}

void DragItem::Deliver(rt::GameObject* target) { StartCoroutine("SnapToTarget", rt::Arg(target)); }

void DragItem::CloseBlender() {
    if (animationType == "FruitBlender")
        if (auto* a = animator.Get()) a->Play("closeCover");
}

rt::Routine DragItem::SnapToTarget(rt::Handle<rt::GameObject> target) {
    OneItemEnabledNo = 0;  // closed while the delivery runs
    bDrag = false;
    // The item is not marked used until after the wait below, so a repeated test left running
    // could start a second delivery.
    CancelInvoke("TestTarget");
    co_await rt::EndOfFrame();
    rt::Animator* anim = animator.Get();
    if (!anim || !Known(animationType) || !target.Get()) co_return;
    bIskoriscen = true;
    const std::string& type = animationType;
    if (type == "FruitBlender") {
        co_await FruitIntoBlender(target);
        co_return;
    }
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), target, 2);  // 0.5 s
    if (type == "TissueClean") {
        if (auto* smear = rt::E().Find("CleanWithTissue")) rt::E().Destroy(smear);
        if (auto* a = animator.Get()) a->Play("TissueClean");
        co_await rt::WaitForSeconds(1.3);
        drag::TellController("NextPhase", rt::Arg("CleanBaby"), false);
        co_return;  // stays at the target, used
    }
    // the containers and the jug pour, tell the controller, and go home used
    const std::string state = type == "BlenderTop" ? "PourMash"
                              : type == "Milk"     ? "InsertMilk"
                              : type == "Cereal"   ? "InsertCereal"
                                                   : "InsertFruits";
    // One string names both the animation and the phase: for Milk, InsertMilk is played and 0.1 s
    // later sent as the argument of NextPhase.
    if (auto* a = animator.Get()) {
        a->SetEnabled(true);
        a->Play(state);
    }
    co_await rt::WaitForSeconds(0.1);
    drag::TellController("NextPhase", rt::Arg(state), false);
    co_await rt::WaitForSeconds(1.3);
    if (type == "BlenderTop")
        if (auto* a = animator.Get()) a->SetEnabled(false);
    StartCoroutine("MoveBack");
}

rt::Routine DragItem::FruitIntoBlender(rt::Handle<rt::GameObject> target) {
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->ShowItem);
    rt::GameObject* go = gameObject();
    go->SetParent(target.Get(), true);
    const rt::Vec3 start = go->Position();
    const float x0 = start.x, y0 = start.y;
    const rt::Vec3 tp = target->Position();
    const float dx = tp.x - x0, dy = tp.y - y0;
    float d = drag::PlanarDistance(start, tp);
    const float h = rt::FixedDeltaTime();
    // the arc: the straight line to the blender raised by a parabola 0.5 high half-way. A fruit
    // dropped straight above the blender (no horizontal way to go) skips it and only sinks.
    const bool arc = std::fabs(dx) > 1e-4f;
    // A start 0.2 or less, or 20 or more, from the blender skips the flight and goes straight to
    // the sinking glide.
    while (arc && d > 0.2f && d < 20) {
        co_await rt::WaitForFixedStep();
        rt::GameObject* t = target.Get();
        if (!t) co_return;
        rt::Vec3 pos = go->Position();
        const float u = pos.x - x0;
        const float nx = pos.x + 2 * dx * h;
        // With dx = 4 and dy = -2, half-way (u = 2) the line gives -1 and the last term 2 * (2 * 2
        // / 4) / 4 = 0.5, so the fruit is at y0 - 0.5. The last term is 0 at both ends.
        const float ny = y0 + u * (dy / dx) + u * (2 * (t->Position().x - pos.x) / dx) / dx;
        go->SetPosition({nx, ny, pos.z});
        go->SetLocalRotation(go->LocalRotation() + 180 * h);
        d = drag::PlanarDistance(go->Position(), t->Position());
        // Each step starts from the present scale, so the shrinking is fast at first and slows
        // near EndScaleFactor.
        const float sc = rt::Lerp(go->LocalScale().x, EndScaleFactor, 3 * h);
        go->SetLocalScale({sc, sc, sc});
    }
    if (auto* a = animator.Get()) a->Play("closeCover");
    // sink a unit into the jug in a quarter of a second
    if (auto* t = target.Get())
        co_await drag::Glide(rt::Handle<rt::GameObject>(go), t->Position() - rt::Vec3{0, 1, 0}, 4);
    OneItemEnabledNo = -1;
    drag::TellController("NextPhase", rt::Arg("FruitBlender"), false);
    co_await rt::WaitForSeconds(0.2);
    drag::TellController("ShowChoppedFruitBlender", rt::Arg(ItemNo), true);
    if (rt::GameObject* first = go->Child(0)) first->SetActive(false);
    rt::E().Destroy(go, 1.0);
}

}  // namespace nursery
