// A bath tool (soap, shampoo bottle, towel, plug; also a spray): dragged over the baby or the
// tub, it tests every 0.1 s whether its test point touches a shape on its own collision layer
// ("Tool" + ToolNo + "Interact") and reacts by type. When its work is done it tells the
// controller once and glides home, used up. All tools share one gate, `OneToolEnabledNo`, and
// one reaction runs at a time (`bCleaning`). The shampoo bottle, which jumps onto its spot at the
// first touch, is tested once more at release where it would come to rest under the finger, so a
// quick drag released on the spot counts.
#pragma once
#include <vector>

#include "dragdrop/BubblesListHolder.h"
#include "dragdrop/DragContract.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class CleaningTool : public rt::Script {
  public:
    enum class ToolType { soap = 0, shampoo = 1, towel = 2, bathtub_plug = 3, spray = 4 };
    enum class ToolBehavior {
        AnimateWhenHoveringOverObject = 0,
        AnimateWhenDroppedOnObject = 1,
        AnimateOnlyWhenMovingOverObject = 2,  // the pointer must move for rubs and bubbles
    };

    ToolType toolType = ToolType::soap;
    rt::Vec3 StartPosition{};  // the tool's place, taken once at start
    bool bIskoriscen = false;  // used: finished, never dragged again
    bool bDrag = false;
    static int OneToolEnabledNo;  // the gate: negative any tool, otherwise only ToolNo equal to it
    float x = 0, y = 0;
    float testDistance = 0.2f;  // touch radius around the test point, world units
    int ToolNo = 0;
    static int activeToolNo;               // ToolNo of the tool dragged last
    static bool bCleaning;                 // a reaction animation runs
    rt::Handle<rt::GameObject> trPom;      // what the last touch test hit
    rt::Handle<rt::GameObject> TestPoint;  // the child "TestPoint"
    ToolBehavior toolBehavior = ToolBehavior::AnimateWhenHoveringOverObject;
    rt::PointerEvent pointerEventData;
    rt::Handle<rt::Animator> AnimationChild;  // reactions, on a child (its events reach us)
    rt::Handle<rt::GameObject> ParentOld;
    rt::Handle<rt::GameObject> DragItemParent;  // "ActiveItemHolder"
    rt::Handle<rt::GameObject> BubblesPref;     // the soap's bubble (trigger "tHide")
    int bubblesCount = 0;
    rt::Handle<rt::GameObject> ShampooCover;
    rt::Handle<rt::GameObject> ShampooDrop;  // state "ShampooDrop"
    int cyclesToFinish = 5;
    int cycles = 0;
    rt::Handle<BubblesListHolder> bubblesAnimHolder;  // on the main camera's object (soap)
    rt::Handle<rt::Image> TowelImage;  // the towel in the hand; its parent shows it folded
    rt::Handle<rt::GameObject> TopMovementLimit;
    bool bMovingBack = false;
    bool appFoucs = true;

    static constexpr int kBubblesToFinish = 50;

    void Awake() override;
    void Start() override;
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool hasFocus) override { contract.FocusChanged(hasFocus); }

    rt::Routine StartSeq();
    void TestClean();
    void CreateBubbles();
    rt::Routine SnapToTarget(rt::Handle<rt::GameObject> target);
    rt::Routine MoveBack() { return contract.GoHome(); }
    void StartMoveBack() { contract.SendHome(); }
    void ToolCleaningFinished();
    // relayed from the reaction animations of the child
    void ShampooBottleDrop();
    void ShampooBottleMoveBack();
    void BathTubgPlugMoveBack();
    void CleaningAnimationFinished();

    static void Reflect(rt::ClassBuilder<CleaningTool>& b) {
        b.EnumField("toolType", &CleaningTool::toolType,
                    {"soap", "shampoo", "towel", "bathtub_plug", "spray"})
            .Field("StartPosition", &CleaningTool::StartPosition)
            .Field("bIskoriscen", &CleaningTool::bIskoriscen)
            .Field("bDrag", &CleaningTool::bDrag)
            .Field("testDistance", &CleaningTool::testDistance)
            .Field("ToolNo", &CleaningTool::ToolNo)
            .Field("trPom", &CleaningTool::trPom)
            .Field("TestPoint", &CleaningTool::TestPoint)
            .EnumField("toolBehavior", &CleaningTool::toolBehavior,
                       {"AnimateWhenHoveringOverObject", "AnimateWhenDroppedOnObject",
                        "AnimateOnlyWhenMovingOverObject"})
            .Field("AnimationChild", &CleaningTool::AnimationChild)
            .Field("ParentOld", &CleaningTool::ParentOld)
            .Field("DragItemParent", &CleaningTool::DragItemParent)
            .Field("BubblesPref", &CleaningTool::BubblesPref)
            .Field("bubblesCount", &CleaningTool::bubblesCount)
            .Field("ShampooCover", &CleaningTool::ShampooCover)
            .Field("ShampooDrop", &CleaningTool::ShampooDrop)
            .Field("cyclesToFinish", &CleaningTool::cyclesToFinish)
            .Field("cycles", &CleaningTool::cycles)
            .Field("bubblesAnimHolder", &CleaningTool::bubblesAnimHolder)
            .Field("TowelImage", &CleaningTool::TowelImage)
            .Field("TopMovementLimit", &CleaningTool::TopMovementLimit)
            .Field("bMovingBack", &CleaningTool::bMovingBack)
            .Field("appFoucs", &CleaningTool::appFoucs)
            .Method("StartSeq", &CleaningTool::StartSeq)
            .Method("TestClean", &CleaningTool::TestClean)
            .Method("CreateBubbles", &CleaningTool::CreateBubbles)
            .Method("SnapToTarget", &CleaningTool::SnapToTarget)
            .Method("MoveBack", &CleaningTool::MoveBack)
            .Method("StartMoveBack", &CleaningTool::StartMoveBack)
            .Method("ToolCleaningFinished", &CleaningTool::ToolCleaningFinished)
            .Method("ShampooBottleDrop", &CleaningTool::ShampooBottleDrop)
            .Method("ShampooBottleMoveBack", &CleaningTool::ShampooBottleMoveBack)
            .Method("BathTubgPlugMoveBack", &CleaningTool::BathTubgPlugMoveBack)
            .Method("CleaningAnimationFinished", &CleaningTool::CleaningAnimationFinished);
    }

  private:
    // shapes of this tool's layer under the test point, or where it would rest under the finger
    std::vector<rt::GameObject*> Touching(rt::Vec3 lag = {}) const;
    // the touch test (`held`: the bottle may still jump onto its spot); true when it touched
    bool Touch(rt::Vec3 lag, bool held);
    bool PointerStill() const;  // "only when moving" and the pointer did not move this frame
    bool Gate(rt::PointerEvent& e);
    void Lifted(rt::PointerEvent&);
    bool Releasable();
    void Released();
    bool NotInUse() const { return !bIskoriscen; }
    void HomeStep(float p);  // shrinks back from 1.4 to 1 (the plug keeps its size)
    void Home();             // the cover back on, the towel folded
    void Deliver(rt::GameObject* target);
    bool WorksHere() const;  // assist mode: placed by a tap, it stays and works there

    DragContract<CleaningTool> contract{*this,
                                        {.gate = &CleaningTool::Gate,
                                         .lifted = &CleaningTool::Lifted,
                                         .releasable = &CleaningTool::Releasable,
                                         .released = &CleaningTool::Released,
                                         .focusHeld = &CleaningTool::NotInUse,
                                         .homeStep = &CleaningTool::HomeStep,
                                         .home = &CleaningTool::Home,
                                         .deliver = &CleaningTool::Deliver,
                                         .worksHere = &CleaningTool::WorksHere,
                                         .repeatingTest = "TestClean"}};
};

}  // namespace nursery
