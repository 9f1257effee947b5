#include "dragdrop/DirtyClothes.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "minigames/MiniGame1.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"

namespace nursery {
RT_REGISTER(DirtyClothes);

namespace {
void Click() {
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick2);
}
}  // namespace

bool DirtyClothes::OnTurn() const {
    return rt::E().ActiveSceneName() != "Minigame 1" || DirtyItemNo == MiniGame1::CompletedActionNo;
}

void DirtyClothes::Start() {
    StartPosition = gameObject()->Position();
    StartParent = rt::Handle<rt::GameObject>(gameObject()->Parent());
}

void DirtyClothes::Update() {
    if (!OnTurn() || !bDrag || !bEnableDrag) return;
    const rt::Vec3 m = rt::Input::Get().MousePosition();
    x = m.x;
    y = m.y;
    rt::Vec3 p = drag::PointerWorld({x, y});  // no grab offset: the piece hangs from the finger
    rt::GameObject* go = gameObject();
    if (const rt::GameObject* edge = TestTopMovementLimit.Get(), *limit = TopMovementLimit.Get();
        edge && limit) {
        const float f = edge->Position().y - go->Position().y;
        if (limit->Position().y < p.y + f) p.y = limit->Position().y - f;
    }
    drag::Follow(*go, p, 10);
    drag::Follow(*go, p, float(mouseFollowSpeed));
}

void DirtyClothes::OnBeginDrag(rt::PointerEvent&) {
    if (!OnTurn() || !bEnableDrag) return;
    bDrag = true;
    if (rt::GameObject* holder = ActiveItemHolder.Get()) {
        homeIndex_ = gameObject()->SiblingIndex();
        gameObject()->SetParent(holder, true);
    }
    InvokeRepeating("TestDistance", 0, 0.1);
    if (Flower.Get()) StartCoroutine("ShowFlower");
    Click();
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void DirtyClothes::OnEndDrag(rt::PointerEvent& e) {
    if (!OnTurn() || !bDrag || bSnapToTarget) return;
    // A quick drag lets go while the piece still trails the finger: the catch test is made once
    // more where the piece would come to rest under the finger.
    if (const rt::GameObject* test = TestPoint.Get(), *target = TargetPoint.Get(); test && target) {
        const rt::Vec3 lag = drag::ReleaseLag(*gameObject(), e.position, {}, nullptr);
        if (drag::PlanarDistance(test->Position() + lag, target->Position()) < SnapDistance) {
            CancelInvoke("TestDistance");
            bDrag = false;
            StartCoroutine("SnapToParent");
            return;
        }
    }
    StartCoroutine("MoveBack");
    CancelInvoke("TestDistance");
}

void DirtyClothes::OnApplicationFocus(bool focus) {
    if (focus && !appFoucs && bDrag) {
        bDrag = false;
        CancelInvoke("TestDistance");
        StartCoroutine("MoveBack");
    }
    appFoucs = focus;
}

void DirtyClothes::TestDistance() {
    const rt::GameObject* test = TestPoint.Get();
    const rt::GameObject* target = TargetPoint.Get();
    if (!test || !target) return;
    if (drag::PlanarDistance(test->Position(), target->Position()) < SnapDistance) {
        StartCoroutine("SnapToParent");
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
    if (d > 0.05f) {
        co_await rt::EndOfFrame();
        co_await drag::Glide(rt::Handle<rt::GameObject>(go), StartPosition, 10 / d);
    }
    bMovingBack = false;
    drag::PutBack(*go, StartParent.Get(), homeIndex_);
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();
    go->SetPosition(StartPosition);
    const std::string scene = rt::E().ActiveSceneName();
    if ((scene == "Minigame 1" && DirtyItemNo == 1) || scene == "Minigame 4")
        StartCoroutine("HideFlower");
    bEnableDrag = true;
}

rt::Routine DirtyClothes::ShowFlower() {
    StopCoroutine("HideFlower");
    co_await rt::EndOfFrame();
    if (!Flower.Get()) co_return;
    float a = Flower->color.a;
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
    if (Flower.Get()) Flower->color = {1, 1, 1, 0};
}

}  // namespace nursery
