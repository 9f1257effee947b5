// A dirty piece of clothing on the baby (the onesie, the diaper) that the child pulls off and
// drops into the laundry basket. While held it follows the finger and is tested every 0.1 s
// against the basket's target point; within SnapDistance (x and y, strictly) it flies into the
// basket, shrinking to nothing over one second, the basket plays "Basket", and the controller
// hears "DirtyClothesInBasket" with the piece's number; the piece is destroyed half a second
// later; let go while it still trails the finger, it is judged where it would rest under the
// finger. Let go elsewhere, it glides back onto the baby at 10 world units a second. In
// "Minigame 1" the pieces come off in turn: a piece acts only while its number equals the
// dressing minigame's count. An optional flower fades in (a quarter second) while a piece is
// held and out again when it has come back (not after the first piece in "Minigame 1").
//
// Timing: the follow step runs each frame (twice the clamped share 10·Δt of the gap); the
// flight, the return and the fades are routines of fixed steps.
#pragma once
#include "dragdrop/DragContract.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class DirtyClothes : public rt::Script {
  public:
    bool bDrag = false;
    bool bEnableDrag = true;
    bool bMovingBack = false;
    bool bSnapToTarget = false;
    float x = 0, y = 0;  // the pointer this frame while held, screen pixels
    rt::Vec3 StartPosition{};
    rt::Handle<rt::GameObject> StartParent;
    rt::Handle<rt::GameObject> ActiveItemHolder;
    int mouseFollowSpeed = 10;
    rt::Handle<rt::GameObject> TargetPoint;  // its parent carries the basket's Animator
    rt::Handle<rt::GameObject> TestPoint;
    float SnapDistance = 1;
    int DirtyItemNo = 0;
    rt::Handle<rt::Image> Flower;
    rt::Handle<rt::GameObject> TestTopMovementLimit;
    rt::Handle<rt::GameObject> TopMovementLimit;
    bool appFoucs = true;

    void Start() override { contract.RememberHome(gameObject(), true); }
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool focus) override { contract.FocusChanged(focus); }

    void TestDistance();
    rt::Routine SnapToParent();
    rt::Routine MoveBack();
    rt::Routine ShowFlower();
    rt::Routine HideFlower();

    bool OnTurn() const;  // in "Minigame 1": its number equals the count

    static void Reflect(rt::ClassBuilder<DirtyClothes>& b) {
        b.Field("bDrag", &DirtyClothes::bDrag)
            .Field("bEnableDrag", &DirtyClothes::bEnableDrag)
            .Field("bMovingBack", &DirtyClothes::bMovingBack)
            .Field("bSnapToTarget", &DirtyClothes::bSnapToTarget)
            .Field("StartPosition", &DirtyClothes::StartPosition)
            .Field("StartParent", &DirtyClothes::StartParent)
            .Field("ActiveItemHolder", &DirtyClothes::ActiveItemHolder)
            .Field("mouseFollowSpeed", &DirtyClothes::mouseFollowSpeed)
            .Field("TargetPoint", &DirtyClothes::TargetPoint)
            .Field("TestPoint", &DirtyClothes::TestPoint)
            .Field("SnapDistance", &DirtyClothes::SnapDistance)
            .Field("DirtyItemNo", &DirtyClothes::DirtyItemNo)
            .Field("Flower", &DirtyClothes::Flower)
            .Field("TestTopMovementLimit", &DirtyClothes::TestTopMovementLimit)
            .Field("TopMovementLimit", &DirtyClothes::TopMovementLimit)
            .Field("appFoucs", &DirtyClothes::appFoucs)
            .Method("TestDistance", &DirtyClothes::TestDistance)
            .Method("SnapToParent", &DirtyClothes::SnapToParent)
            .Method("MoveBack", &DirtyClothes::MoveBack)
            .Method("ShowFlower", &DirtyClothes::ShowFlower)
            .Method("HideFlower", &DirtyClothes::HideFlower);
    }

  private:
    bool Gate(rt::PointerEvent&) { return OnTurn() && bEnableDrag; }
    void Lifted(rt::PointerEvent&);
    bool Releasable() { return OnTurn() && !bSnapToTarget; }
    void Released();
    void Deliver(rt::GameObject*) { StartCoroutine("SnapToParent"); }

    DragContract<DirtyClothes> contract{*this,
                                        {.gate = &DirtyClothes::Gate,
                                         .lifted = &DirtyClothes::Lifted,
                                         .follows = &DirtyClothes::OnTurn,
                                         .releasable = &DirtyClothes::Releasable,
                                         .released = &DirtyClothes::Released,
                                         .deliver = &DirtyClothes::Deliver,
                                         .repeatingTest = "TestDistance",
                                         .findLimit = false,
                                         .firstFollowRate = 10}};
};

}  // namespace nursery
