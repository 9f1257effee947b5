// An ingredient or utensil of the two meals (a fruit, the blender jug, the milk, the cereal, the
// fruit bowl, the tissue): the child drags it; when its test point comes near one of its
// targets it flies there and plays its delivery, chosen by `animationType`, and tells the
// controller; otherwise it glides back to where the drag began. All items share one gate.
#pragma once
#include <string>
#include <vector>

#include "dragdrop/DragContract.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class DragItem : public rt::Script {
  public:
    rt::Vec3 StartPosition{};     // where the item returns (world), taken again at each drag start
    float EndScaleFactor = 0;     // the scale a fruit shrinks towards on its way into the blender
    bool bIskoriscen = false;     // used: a delivery has taken the item
    bool bDrag = false;           // following the pointer
    static int OneItemEnabledNo;  // the gate: -1 any item, otherwise only ItemNo equal to it
    int ItemNo = 0;
    float x = 0, y = 0;                 // pointer, screen pixels, this frame while dragged
    rt::Vec3 diffPos{};                 // grab offset (z 0)
    float testDistance = 2.5f;          // snap radius, world units
    rt::Handle<rt::Animator> animator;  // what the delivery drives
    std::string animationType;          // "FruitBlender", "BlenderTop", "Milk", "Cereal", ...
    rt::Handle<rt::GameObject> ParentOld;
    rt::Handle<rt::GameObject> DragItemParent;            // "ActiveItemHolder"
    rt::Handle<rt::GameObject> TestPoint;                 // the child "TestPoint"
    std::vector<rt::Handle<rt::GameObject>> TargetPoint;  // ties: the earlier entry wins
    int targetPointIndex = -1;
    bool bTestOnlyOnEndDrag = true;  // false: tested every 0.1 s during the drag
    rt::Handle<rt::GameObject> TopMovementLimit;
    bool bMovingBack = false;
    bool appFoucs = true;

    void Start() override { contract.Start(); }
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool hasFocus) override { contract.FocusChanged(hasFocus); }

    rt::Routine StartSeq() { return contract.StartUp(); }
    void TestTarget();
    rt::Routine SnapToTarget(rt::Handle<rt::GameObject> target);
    rt::Routine MoveBack() { return contract.GoHome(); }
    void StartMoveBack() { contract.SendHome(); }

    static void Reflect(rt::ClassBuilder<DragItem>& b) {
        b.Field("StartPosition", &DragItem::StartPosition)
            .Field("EndScaleFactor", &DragItem::EndScaleFactor)
            .Field("bIskoriscen", &DragItem::bIskoriscen)
            .Field("bDrag", &DragItem::bDrag)
            .Field("ItemNo", &DragItem::ItemNo)
            .Field("diffPos", &DragItem::diffPos)
            .Field("testDistance", &DragItem::testDistance)
            .Field("animator", &DragItem::animator)
            .Field("animationType", &DragItem::animationType)
            .Field("ParentOld", &DragItem::ParentOld)
            .Field("DragItemParent", &DragItem::DragItemParent)
            .Field("TestPoint", &DragItem::TestPoint)
            .Field("TargetPoint", &DragItem::TargetPoint)
            .Field("targetPointIndex", &DragItem::targetPointIndex)
            .Field("bTestOnlyOnEndDrag", &DragItem::bTestOnlyOnEndDrag)
            .Field("TopMovementLimit", &DragItem::TopMovementLimit)
            .Field("bMovingBack", &DragItem::bMovingBack)
            .Field("appFoucs", &DragItem::appFoucs)
            .Method("StartSeq", &DragItem::StartSeq)
            .Method("TestTarget", &DragItem::TestTarget)
            .Method("SnapToTarget", &DragItem::SnapToTarget)
            .Method("MoveBack", &DragItem::MoveBack)
            .Method("StartMoveBack", &DragItem::StartMoveBack);
    }

  private:
    rt::Routine FruitIntoBlender(rt::Handle<rt::GameObject> target);
    bool Gate(rt::PointerEvent&);  // not in use; the shared gate open for it
    void Lifted(rt::PointerEvent&);
    void Released();
    bool NotInUse() const { return !bIskoriscen; }
    void CloseBlender();
    void Deliver(rt::GameObject* target);

    DragContract<DragItem> contract{*this,
                                {.gate = &DragItem::Gate,
                                 .lifted = &DragItem::Lifted,
                                 .released = &DragItem::Released,
                                 .focusHeld = &DragItem::NotInUse,
                                 .goingHome = &DragItem::CloseBlender,
                                 .deliver = &DragItem::Deliver,
                                 .repeatingTest = "TestTarget",
                                 .retakeHome = true,
                                 .moveHolder = true}};
};

}  // namespace nursery
