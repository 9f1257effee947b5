#include "dragdrop/DragItem.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"

namespace nursery {
RT_REGISTER(DragItem);

int DragItem::OneItemEnabledNo = -1;

namespace {
void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}
bool Known(const std::string& type) {
    return type == "FruitBlender" || type == "BlenderTop" || type == "Milk" || type == "Cereal" ||
           type == "FruitBowl" || type == "TissueClean";
}
}  // namespace

void DragItem::Start() { StartCoroutine(StartSeq(), "StartSeq"); }

rt::Routine DragItem::StartSeq() {
    co_await rt::WaitForSeconds(0.1);
    DragItemParent = rt::Handle<rt::GameObject>(rt::E().Find("ActiveItemHolder"));
    StartPosition = gameObject()->Position();
    TestPoint = rt::Handle<rt::GameObject>(gameObject()->FindChild("TestPoint"));
    ParentOld = rt::Handle<rt::GameObject>(gameObject()->Parent());
    bIskoriscen = false;
}

void DragItem::Update() {
    if (!bDrag) return;
    rt::Vec3 m = rt::Input::Get().MousePosition();
    x = m.x;
    y = m.y;
    drag::Follow(*gameObject(), drag::Wanted({x, y}, diffPos, TopMovementLimit.Get()));
}

void DragItem::OnBeginDrag(rt::PointerEvent& e) {
    if (bIskoriscen || bMovingBack) return;
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    StopAllCoroutines();
    if (OneItemEnabledNo >= 0 && OneItemEnabledNo != ItemNo) {
        bDrag = false;
        return;
    }
    if (bDrag) return;
    bDrag = true;
    if (auto* sm = SoundManager::Instance()) sm->PlayPickUp();
    rt::GameObject* go = gameObject();
    StartPosition = go->Position();
    diffPos = drag::GrabOffset(*go, e.pressPosition);
    if (auto* holder = DragItemParent.Get()) {
        if (rt::GameObject* parent = go->Parent()) holder->SetPosition(parent->Position());
        homeIndex_ = go->SiblingIndex();
        go->SetParent(holder, true);
    }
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

void DragItem::OnEndDrag(rt::PointerEvent& e) {
    if (!bDrag) return;
    bDrag = false;
    releaseLag = drag::ReleaseLag(*gameObject(), e.position, diffPos, TopMovementLimit.Get());
    if (bTestOnlyOnEndDrag && !bIskoriscen) {
        TestTarget();
    } else {
        CancelInvoke("TestTarget");
        StartCoroutine("MoveBack");
    }
}

void DragItem::TestTarget() {
    if (bIskoriscen) return;
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    targetPointIndex = drag::NearestTarget(*test, releaseLag, TargetPoint, testDistance);
    if (targetPointIndex >= 0)
        StartCoroutine("SnapToTarget", rt::Arg(TargetPoint[size_t(targetPointIndex)].Get()));
    else if (bTestOnlyOnEndDrag)
        StartCoroutine("MoveBack");
}

void DragItem::StartMoveBack() {
    CancelInvoke("TestTarget");
    StartCoroutine("MoveBack");
}

rt::Routine DragItem::MoveBack() {
    if (bMovingBack) co_return;
    if (animationType == "FruitBlender")
        if (auto* a = animator.Get()) a->Play("closeCover");
    bMovingBack = true;
    co_await rt::EndOfFrame();
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), StartPosition, 2);  // 0.5 s
    drag::PutBack(*gameObject(), ParentOld.Get(), homeIndex_);
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();
    gameObject()->SetPosition(StartPosition);
    bMovingBack = false;
}

rt::Routine DragItem::SnapToTarget(rt::Handle<rt::GameObject> target) {
    OneItemEnabledNo = 0;  // closed while the delivery runs
    bDrag = false;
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
    while (arc && d > 0.2f && d < 20) {
        co_await rt::WaitForFixedStep();
        rt::GameObject* t = target.Get();
        if (!t) co_return;
        rt::Vec3 pos = go->Position();
        const float u = pos.x - x0;
        const float nx = pos.x + 2 * dx * h;
        const float ny = y0 + u * (dy / dx) + u * (2 * (t->Position().x - pos.x) / dx) / dx;
        go->SetPosition({nx, ny, pos.z});
        go->SetLocalRotation(go->LocalRotation() + 180 * h);
        d = drag::PlanarDistance(go->Position(), t->Position());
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

void DragItem::OnApplicationFocus(bool hasFocus) {
    if (!appFoucs && hasFocus && bDrag && !bIskoriscen) {
        bDrag = false;
        CancelInvoke("TestTarget");
        StartCoroutine("MoveBack");
    }
    appFoucs = hasFocus;
}

}  // namespace nursery
