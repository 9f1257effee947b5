#include "dragdrop/MoveToy.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"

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
    drag::Follow(*gameObject(), drag::Wanted({x, y}, diffPos, TopMovementLimit.Get()));
}

void MoveToy::OnBeginDrag(rt::PointerEvent& e) {
    if (bMovingBack || bIskoriscen || bDrag) return;
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    bDrag = true;
    if (auto* sm = SoundManager::Instance()) sm->PlayPickUp();
    rt::GameObject* go = gameObject();
    StartPosition = go->Position();
    // held where the finger first touched it: a flick has moved far before the drag starts
    diffPos = drag::GrabOffset(*go, e.pressPosition);
    if (auto* holder = DragItemParent.Get()) {
        if (rt::GameObject* parent = go->Parent()) holder->SetPosition(parent->Position());
        homeIndex_ = go->SiblingIndex();
        go->SetParent(holder, true);
    }
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void MoveToy::OnEndDrag(rt::PointerEvent& e) {
    if (!bDrag || bIskoriscen) return;
    bDrag = false;
    releaseLag = drag::ReleaseLag(*gameObject(), e.position, diffPos, TopMovementLimit.Get());
    TestTarget();
}

void MoveToy::TestTarget() {
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    targetPointIndex =
        drag::NearestTarget(*test, releaseLag, TargetPoint, testDistance,
                            [](const rt::GameObject& slot) { return SlotTaken(slot); });
    if (targetPointIndex < 0)
        StartCoroutine("MoveBack");
    else
        StartCoroutine("SnapToTarget", rt::Arg(TargetPoint[size_t(targetPointIndex)].Get()));
}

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
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();
    flightSlot = nullptr;
    std::erase_if(Flying(), [this](const rt::Handle<MoveToy>& t) { return t.Get() == this; });
    drag::TellController("NextPhase");
    co_await rt::WaitForFixedStep();
}

rt::Routine MoveToy::MoveBack() {
    if (bMovingBack) co_return;
    bMovingBack = true;
    co_await rt::EndOfFrame();
    co_await drag::Glide(rt::Handle<rt::GameObject>(gameObject()), StartPosition,
                         2);  // half a second
    drag::PutBack(*gameObject(), ParentOld.Get(), homeIndex_);
    if (auto* sm = SoundManager::Instance()) sm->PlayDrop();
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
