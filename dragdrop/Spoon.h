// The spoon of the two meals. As a stirrer (`bMixingFood`, cereal meal only) it stirs the bowl:
// after 5 s of stirring in total it returns and the controller hears "MixedFood". As a feeder
// it is dipped into the bowl (food on the spoon, the bowl's food sinks and shrinks) and carried
// to the mouth (the baby eats, the smear on its face grows); after the fifth spoonful the
// controller hears "FeedBaby" and the spoon is held still where it is.
#pragma once
#include <vector>

#include "baby/BabyController.h"
#include "dragdrop/DragContract.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class Spoon : public rt::Script {
  public:
    enum class SpoonTestPoint { Bowl = 0, Mouth = 1 };

    rt::Vec3 StartPosition{};
    bool bDrag = false;
    float x = 0, y = 0;
    float testDistance = 0.25f;  // dip and feed radius, world units
    int feedCount = 0;
    rt::PointerEvent pointerEventData;
    rt::Handle<rt::GameObject> ParentOld;
    rt::Handle<rt::GameObject> DragItemParent;            // "ActiveItemHolder"
    rt::Handle<rt::GameObject> TestPoint;                 // the child "TestPoint"
    std::vector<rt::Handle<rt::GameObject>> TargetPoint;  // 0 the bowl, 1 the mouth
    SpoonTestPoint spoonTestPoint = SpoonTestPoint::Bowl;
    rt::Handle<rt::Image> FoodSpoon;
    rt::Handle<rt::GameObject> FoodBowl;
    rt::Handle<rt::GameObject> FoodBowlStartPos;
    rt::Handle<rt::GameObject> FoodBowlEndPos;
    bool bMixingFood = false;               // a stirrer (set by the cereal meal)
    bool bMixingFoodStarted = false;        // stirring under way
    float timeMixingFood = 0;               // seconds stirred so far
    rt::Handle<rt::Image> MixingFood;       // mirrored once per second of stirring
    rt::Handle<rt::Image> CleanWithTissue;  // the smear on the baby's face (optional)
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::GameObject> TopMovementLimit;
    float mixVal = 1;  // stirring time at which the next stir sound plays
    float timeNotMove = 0;
    bool bFixAnimationMove = false;  // after the fifth spoonful: pinned at endAnimPos
    rt::Vec3 endAnimPos{};
    bool bMovingBack = false;
    bool appFoucs = true;

    void Awake() override;
    void Start() override { contract.Start(); }
    void Update() override;
    void LateUpdate() override;
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnDrag(rt::PointerEvent& e) override;
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool hasFocus) override { contract.FocusChanged(hasFocus); }

    rt::Routine StartSeq() { return contract.StartUp(); }
    void TestTarget();
    rt::Routine MoveBack() { return contract.GoHome(); }
    void StartMoveBack() { contract.SendHome(); }

    static void Reflect(rt::ClassBuilder<Spoon>& b) {
        b.Field("StartPosition", &Spoon::StartPosition)
            .Field("bDrag", &Spoon::bDrag)
            .Field("testDistance", &Spoon::testDistance)
            .Field("feedCount", &Spoon::feedCount)
            .Field("ParentOld", &Spoon::ParentOld)
            .Field("DragItemParent", &Spoon::DragItemParent)
            .Field("TestPoint", &Spoon::TestPoint)
            .Field("TargetPoint", &Spoon::TargetPoint)
            .EnumField("spoonTestPoint", &Spoon::spoonTestPoint, {"Bowl", "Mouth"})
            .Field("FoodSpoon", &Spoon::FoodSpoon)
            .Field("FoodBowl", &Spoon::FoodBowl)
            .Field("FoodBowlStartPos", &Spoon::FoodBowlStartPos)
            .Field("FoodBowlEndPos", &Spoon::FoodBowlEndPos)
            .Field("bMixingFood", &Spoon::bMixingFood)
            .Field("bMixingFoodStarted", &Spoon::bMixingFoodStarted)
            .Field("timeMixingFood", &Spoon::timeMixingFood)
            .Field("MixingFood", &Spoon::MixingFood)
            .Field("CleanWithTissue", &Spoon::CleanWithTissue)
            .Field("babyC", &Spoon::babyC)
            .Field("TopMovementLimit", &Spoon::TopMovementLimit)
            .Field("mixVal", &Spoon::mixVal)
            .Field("timeNotMove", &Spoon::timeNotMove)
            .Field("bFixAnimationMove", &Spoon::bFixAnimationMove)
            .Field("endAnimPos", &Spoon::endAnimPos)
            .Field("bMovingBack", &Spoon::bMovingBack)
            .Field("appFoucs", &Spoon::appFoucs)
            .Method("StartSeq", &Spoon::StartSeq)
            .Method("TestTarget", &Spoon::TestTarget)
            .Method("MoveBack", &Spoon::MoveBack)
            .Method("StartMoveBack", &Spoon::StartMoveBack);
    }

  private:
    rt::GameObject* Target(int i) const;
    bool Gate(rt::PointerEvent& e);
    void Lifted(rt::PointerEvent&);
    void Released();
    bool NearBowl(rt::Vec3 lag) const;  // the test point (moved by `lag`) over the bowl, to stir
    bool WorksHere() const { return bMixingFood && NearBowl(contract.Lag()); }

    DragContract<Spoon> contract{*this,
                                 {.gate = &Spoon::Gate,
                                  .lifted = &Spoon::Lifted,
                                  .released = &Spoon::Released,
                                  .worksHere = &Spoon::WorksHere,
                                  .repeatingTest = "TestTarget",
                                  .retakeHome = true,
                                  .moveHolder = true}};
};

}  // namespace nursery
