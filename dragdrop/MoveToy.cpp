#include "dragdrop/MoveToy.h"

#include <algorithm>
#include <cmath>

#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"

namespace nursery {
RT_REGISTER(MoveToy);

namespace {
rt::Vec3 Lerp(rt::Vec3 a, rt::Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

rt::Vec3 MoveToy::PointerWorld(rt::Vec2 screen) const {
    if (rt::Camera* cam = rt::Camera::Main())
        return cam->ScreenToWorldPoint({screen.x, screen.y, 10});
    return {screen.x, screen.y, 0};
}

void MoveToy::Start() { StartCoroutine(StartSeq(), "StartSeq"); }

rt::Routine MoveToy::StartSeq() {
    TestPoint = rt::Handle<rt::GameObject>(gameObject());
    co_await rt::WaitForSeconds(0.1);
    DragItemParent = rt::Handle<rt::GameObject>(rt::E().Find("ActiveItemHolder"));
    StartPosition = gameObject()->Position();
    ParentOld = rt::Handle<rt::GameObject>(gameObject()->Parent());
    bIskoriscen = false;
}

void MoveToy::Update() {
    if (!bDrag || bIskoriscen) return;
    rt::Vec3 m = rt::Input::Get().MousePosition();
    x = m.x;
    y = m.y;
    rt::Vec3 p = PointerWorld({x, y});
    rt::Vec3 wanted{p.x + diffPos.x, p.y + diffPos.y, p.z + diffPos.z};
    if (auto* top = TopMovementLimit.Get())
        if (wanted.y > top->Position().y) wanted.y = top->Position().y;
    gameObject()->SetPosition(Lerp(gameObject()->Position(), wanted, 10 * rt::DeltaTime()));
}

void MoveToy::OnBeginDrag(rt::PointerEvent& e) {
    if (bMovingBack || bIskoriscen || bDrag) return;
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    bDrag = true;
    rt::GameObject* go = gameObject();
    StartPosition = go->Position();
    rt::Vec3 p = PointerWorld(e.position);
    diffPos = {StartPosition.x - p.x, StartPosition.y - p.y, 0};
    if (auto* holder = DragItemParent.Get()) {
        if (rt::GameObject* parent = go->Parent()) holder->SetPosition(parent->Position());
        go->SetParent(holder, true);
    }
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void MoveToy::OnEndDrag(rt::PointerEvent&) {
    if (!bDrag || bIskoriscen) return;
    bDrag = false;
    TestTarget();
}

void MoveToy::TestTarget() {
    rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    rt::Vec3 tp = test->Position();
    float best = 1000;
    targetPointIndex = -1;
    for (size_t i = 0; i < TargetPoint.size(); ++i) {
        rt::GameObject* slot = TargetPoint[i].Get();
        if (!slot || slot->ChildCount() > 0) continue;  // gone or already holds a toy
        rt::Vec3 sp = slot->Position();
        float d = std::hypot(tp.x - sp.x, tp.y - sp.y);
        if (d < testDistance && d < best) {
            best = d;
            targetPointIndex = int(i);
        }
    }
    if (targetPointIndex < 0)
        StartCoroutine("MoveBack");
    else
        StartCoroutine("SnapToTarget", rt::Arg(TargetPoint[size_t(targetPointIndex)].Get()));
}

rt::Routine MoveToy::SnapToTarget(rt::GameObject* target) {
    rt::Handle<rt::GameObject> slot(target);
    bDrag = false;
    bIskoriscen = true;
    rt::Vec3 s = gameObject()->Position();
    float p = 0;
    // a quarter-second flight: 4 of the way per second of fixed steps
    while (p < 1) {
        p += 4 * rt::FixedDeltaTime();
        if (auto* t = slot.Get()) gameObject()->SetPosition(Lerp(s, t->Position(), p));
        co_await rt::WaitForFixedStep();
    }
    if (auto* t = slot.Get()) {
        gameObject()->SetParent(t, true);
        gameObject()->SetLocalPosition({0, 0, 0});
    }
    // the controller lives on the main camera's object; no receiver is fine
    rt::Camera* cam = rt::Camera::Main();
    rt::GameObject* ctrl = cam ? cam->gameObject() : rt::E().Find("Main Camera");
    if (ctrl) ctrl->SendMessage("NextPhase", {}, false);
    co_await rt::WaitForFixedStep();
}

rt::Routine MoveToy::MoveBack() {
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await rt::EndOfFrame();
    rt::Vec3 s = gameObject()->Position();
    float p = 0;
    // half a second: 2 of the way per second of fixed steps
    while (p < 1) {
        p += 2 * rt::FixedDeltaTime();
        gameObject()->SetPosition(Lerp(s, StartPosition, p));
        co_await rt::WaitForFixedStep();
    }
    if (auto* parent = ParentOld.Get()) gameObject()->SetParent(parent, true);
    gameObject()->SetPosition(StartPosition);
    bMovingBack = false;
}

void MoveToy::OnApplicationFocus(bool focus) {
    if (focus && !appFoucs && bDrag && !bIskoriscen) {
        bDrag = false;
        StartCoroutine("MoveBack");
    }
    appFoucs = focus;
}

}  // namespace nursery
