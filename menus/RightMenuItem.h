// A tool button of the right-hand menu (the tissue for the nose, the toothbrush): it owns one
// drag image, an inactive object switched on and moved while the tool is used and put back
// afterwards. While dragged, its distance to its one target is tested five times a second: the
// tissue glides in and plays its animation; the toothbrush brushes while it is held near.
#pragma once
#include <string>

#include "baby/BabyController.h"
#include "dragdrop/DragContract.h"
#include "runtime/components/Animator.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace nursery {

class RightMenuItem : public rt::Script {
  public:
    bool bDrag = false;
    bool bEnableDrag = true;
    bool bSnapToTarget = false;  // glides into the target when it comes close
    bool bSnaping = false;       // the glide started; never cleared
    float x = 0, y = 0;
    rt::Vec3 dragOffset{};  // pointer world point (where it pressed) minus the image's position, z 0
    rt::Handle<rt::GameObject> StartParent;
    rt::Vec3 StartPosition{};  // local position of the drag image at start
    rt::Handle<rt::GameObject> ActiveItem;
    rt::Handle<rt::GameObject> ActiveItemHolder;
    int mouseFollowSpeed = 10;
    rt::Handle<rt::GameObject> TargetPoint;
    rt::Handle<rt::GameObject> DragImage;  // the drag image
    int itemPhaseNo = 0;                   // "Minigame 4": the count at which this tool may be used
    bool bSelectable = true;
    std::string animationName;  // "TissueClean" and "Toothbrush" also choose the release
    rt::Handle<rt::Animator> anim;
    float SnapDistance = 2;
    rt::Handle<rt::CanvasGroup> cg;
    float progres = 0;  // brushing progress, never reset
    rt::Handle<rt::ParticleSystem> psToothbrush, psToothbrush2;
    rt::Handle<rt::Image> Toothbrush1, Toothbrush2;  // at rest, in motion
    rt::Handle<BabyController> babyC;
    rt::Handle<rt::Image> BlackTeeth1, BlackTeeth2;
    rt::Handle<rt::ParticleSystem> psSparklesTeeth;
    rt::Handle<rt::GameObject> TopMovementLimit;

    void Start() override;
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool focus) override { contract.FocusChanged(focus); }

    void TestDistance();
    rt::Routine SnapToTarget();
    rt::Routine HideTissueAnim();
    rt::Routine HideToothbrushAnim();
    void HideTissue();

    static void Reflect(rt::ClassBuilder<RightMenuItem>& b) {
        b.Field("bDrag", &RightMenuItem::bDrag)
            .Field("bEnableDrag", &RightMenuItem::bEnableDrag)
            .Field("bSnapToTarget", &RightMenuItem::bSnapToTarget)
            .Field("bSnaping", &RightMenuItem::bSnaping)
            .Field("StartParent", &RightMenuItem::StartParent)
            .Field("StartPosition", &RightMenuItem::StartPosition)
            .Field("ActiveItem", &RightMenuItem::ActiveItem)
            .Field("ActiveItemHolder", &RightMenuItem::ActiveItemHolder)
            .Field("mouseFollowSpeed", &RightMenuItem::mouseFollowSpeed)
            .Field("TargetPoint", &RightMenuItem::TargetPoint)
            .Field("DragImage", &RightMenuItem::DragImage)
            .Field("itemPhaseNo", &RightMenuItem::itemPhaseNo)
            .Field("bSelectable", &RightMenuItem::bSelectable)
            .Field("animationName", &RightMenuItem::animationName)
            .Field("anim", &RightMenuItem::anim)
            .Field("SnapDistance", &RightMenuItem::SnapDistance)
            .Field("cg", &RightMenuItem::cg)
            .Field("progres", &RightMenuItem::progres)
            .Field("psToothbrush", &RightMenuItem::psToothbrush)
            .Field("psToothbrush2", &RightMenuItem::psToothbrush2)
            .Field("Toothbrush1", &RightMenuItem::Toothbrush1)
            .Field("Toothbrush2", &RightMenuItem::Toothbrush2)
            .Field("babyC", &RightMenuItem::babyC)
            .Field("BlackTeeth1", &RightMenuItem::BlackTeeth1)
            .Field("BlackTeeth2", &RightMenuItem::BlackTeeth2)
            .Field("psSparklesTeeth", &RightMenuItem::psSparklesTeeth)
            .Field("TopMovementLimit", &RightMenuItem::TopMovementLimit)
            .Method("TestDistance", &RightMenuItem::TestDistance)
            .Method("SnapToTarget", &RightMenuItem::SnapToTarget)
            .Method("HideTissueAnim", &RightMenuItem::HideTissueAnim)
            .Method("HideToothbrushAnim", &RightMenuItem::HideToothbrushAnim)
            .Method("HideTissue", &RightMenuItem::HideTissue);
    }

  private:
    bool Gate(rt::PointerEvent&);
    void Lifting();  // the drag image switched on, to be carried
    void Lifted(rt::PointerEvent&);
    bool Releasable() { return bEnableDrag; }
    void Released();
    void LetGo();  // a drag cut short by a focus loss: as if let go where it is
    void Deliver(rt::GameObject*) { StartCoroutine("SnapToTarget"); }
    void StopBrush();  // foam off, brush at rest
    bool WorksHere() const;  // assist mode: the toothbrush placed by a tap brushes there
    void SetOpacity(float a);
    float Opacity() const;
    static void Fade(const rt::Handle<rt::Image>& img, float alpha);

    DragContract<RightMenuItem> contract{*this,
                                         {.gate = &RightMenuItem::Gate,
                                          .lifting = &RightMenuItem::Lifting,
                                          .lifted = &RightMenuItem::Lifted,
                                          .releasable = &RightMenuItem::Releasable,
                                          .released = &RightMenuItem::Released,
                                          .focusLost = &RightMenuItem::LetGo,
                                          .deliver = &RightMenuItem::Deliver,
                                          .worksHere = &RightMenuItem::WorksHere,
                                          .repeatingTest = "TestDistance"}};
};

}  // namespace nursery
