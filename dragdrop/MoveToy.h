// A loose toy of the toys-on-shelves minigame: the child drags it and lets go; near a free
// slot of its own shelf it flies in and stays there for good (and the controller hears
// "NextPhase"), otherwise it glides back to where the drag began. The drag itself (following,
// the quick-drag rule at release, the slot test, the glides) is dragdrop/DragContract.h.
// A slot is taken from the moment a toy starts its flight to it, so two toys let go on one
// slot within the quarter-second flight never share it: the second one glides back.
#pragma once
#include <vector>

#include "dragdrop/DragContract.h"
#include "runtime/core/Script.h"

namespace nursery {

class MoveToy : public rt::Script {
  public:
    rt::Vec3 StartPosition{};                   // where the toy glides back to (world)
    bool bIskoriscen = false;                   // used: settled in a slot, ignores the pointer
    bool bDrag = false;                         // following the pointer
    float x = 0, y = 0;                         // pointer, screen pixels, this frame while dragged
    rt::Vec3 diffPos{};                         // grab offset: toy minus pointer world point, z 0
    float testDistance = 1;                     // catch radius, world units
    int ShelfIndex = 0;                         // kind 1..3, written by the controller when dealing
    rt::Handle<rt::GameObject> ParentOld;       // parent at start-up, restored on return
    rt::Handle<rt::GameObject> DragItemParent;  // "ActiveItemHolder": parent while dragged
    rt::Handle<rt::GameObject> TestPoint;       // the toy's own object
    std::vector<rt::Handle<rt::GameObject>> TargetPoint;  // slots of the shelf, ties: earlier wins
    int targetPointIndex = -1;                            // slot chosen by the last test, -1 none
    rt::Handle<rt::GameObject> TopMovementLimit;          // upper bound of the drag (y)
    bool bMovingBack = false;                             // the return glide runs
    bool appFoucs = true;                                 // app focus as last reported
    rt::Handle<rt::GameObject> flightSlot;  // the slot this toy is flying to, while it flies

    // A slot holds a toy, or a toy is on its way there.
    static bool SlotTaken(const rt::GameObject& slot);

    void Start() override { contract.Start(); }
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool focus) override { contract.FocusChanged(focus); }

    rt::Routine StartSeq() { return contract.StartUp(); }
    void TestTarget();
    rt::Routine SnapToTarget(rt::Handle<rt::GameObject> slot);  // the flight into the slot
    rt::Routine MoveBack() { return contract.GoHome(); }

    static void Reflect(rt::ClassBuilder<MoveToy>& b) {
        b.Field("StartPosition", &MoveToy::StartPosition)
            .Field("bIskoriscen", &MoveToy::bIskoriscen)
            .Field("bDrag", &MoveToy::bDrag)
            .Field("testDistance", &MoveToy::testDistance)
            .Field("ShelfIndex", &MoveToy::ShelfIndex)
            .Field("ParentOld", &MoveToy::ParentOld)
            .Field("DragItemParent", &MoveToy::DragItemParent)
            .Field("TestPoint", &MoveToy::TestPoint)
            .Field("TargetPoint", &MoveToy::TargetPoint)
            .Field("targetPointIndex", &MoveToy::targetPointIndex)
            .Field("TopMovementLimit", &MoveToy::TopMovementLimit)
            .Field("bMovingBack", &MoveToy::bMovingBack)
            .Field("appFoucs", &MoveToy::appFoucs)
            .Method("StartSeq", &MoveToy::StartSeq)
            .Method("TestTarget", &MoveToy::TestTarget)
            .Method("SnapToTarget", &MoveToy::SnapToTarget)
            .Method("MoveBack", &MoveToy::MoveBack);
    }

  private:
    bool NotInUse() const { return !bIskoriscen; }
    bool Gate(rt::PointerEvent&) { return !bIskoriscen; }
    void Lifted(rt::PointerEvent&);
    void Deliver(rt::GameObject* slot);

    DragContract<MoveToy> contract{*this,
                                   {.gate = &MoveToy::Gate,
                                    .lifted = &MoveToy::Lifted,
                                    .follows = &MoveToy::NotInUse,
                                    .released = &MoveToy::TestTarget,
                                    .focusHeld = &MoveToy::NotInUse,
                                    .deliver = &MoveToy::Deliver,
                                    .retakeHome = true,
                                    .moveHolder = true,
                                    .testPointIsSelf = true}};
};

}  // namespace nursery
