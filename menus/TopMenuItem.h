// One item of a top strip: a button of the top menu, or an item the scene puts in its strip.
// Pressing and dragging it makes a copy that follows the finger; released far enough below the
// button (or near its first target) the copy glides into the nearest target and replaces what
// that target held, and the minigame controller is told; released elsewhere it fades out and is
// destroyed. The button stays in the strip and can be dragged again. A record
// (bChangeIconSpriteOnDrag) leaves its place empty while it is out, and the record put on
// before gets its picture back.
#pragma once
#include <string>
#include <vector>

#include "dragdrop/DragContract.h"
#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"

namespace nursery {

class TopMenuItem : public rt::Script {
  public:
    bool bDrag = false;
    bool bEnableDrag = true;
    bool bSnapToTarget = false;
    float x = 0, y = 0;  // the pointer's last screen position
    rt::Vec3 StartPosition{};
    rt::Handle<rt::GameObject> ActiveItem;
    rt::Handle<rt::GameObject> ActiveItemHolder;
    int mouseFollowSpeed = 10;
    std::vector<rt::Handle<rt::GameObject>> TargetPoint;
    rt::Handle<rt::GameObject> itemPref;  // the copy: an Image and a CanvasGroup
    float DisposeItemDistance = 5;
    rt::SpriteRef dragSprite = nullptr;
    bool bChangeSpriteOnDrag = false;
    bool bChangeIconSpriteOnDrag = false;
    rt::SpriteRef emptyIconSprite = nullptr;
    rt::Vec2 ImgeSize{0, 0};
    int activeMenu = 0;
    static rt::Handle<rt::Image> SelectedRecord;  // the button picture of the record put on last
    static rt::SpriteRef SelectedRecordSprite;    // that record's own picture
    bool bSelectable = true;
    bool bUseSnapDistance = false;
    float SnapDistance = 1;
    rt::Vec3 testPointOffset{};
    rt::Handle<rt::GameObject> TestTopMovementLimit;
    rt::Handle<rt::GameObject> TopMovementLimit;
    bool appFoucs = true;

    void Start() override;
    void Update() override { contract.Follow(); }
    void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
    void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
    void OnPointerClick(rt::PointerEvent& e) override { contract.Tapped(e); }  // assist mode
    void OnApplicationFocus(bool focus) override { contract.FocusChanged(focus); }

    rt::Routine TestEndDrag();
    rt::Routine FadeFlower();

    rt::Image* Picture() const;  // the button's first child
    // Held, or its copy still under the holder: following the finger, flying or fading.
    bool CopyMoving() const;

    static void Reflect(rt::ClassBuilder<TopMenuItem>& b) {
        b.Field("bDrag", &TopMenuItem::bDrag)
            .Field("bEnableDrag", &TopMenuItem::bEnableDrag)
            .Field("bSnapToTarget", &TopMenuItem::bSnapToTarget)
            .Field("StartPosition", &TopMenuItem::StartPosition)
            .Field("ActiveItemHolder", &TopMenuItem::ActiveItemHolder)
            .Field("mouseFollowSpeed", &TopMenuItem::mouseFollowSpeed)
            .Field("TargetPoint", &TopMenuItem::TargetPoint)
            .Field("itemPref", &TopMenuItem::itemPref)
            .Field("DisposeItemDistance", &TopMenuItem::DisposeItemDistance)
            .Field("dragSprite", &TopMenuItem::dragSprite)
            .Field("bChangeSpriteOnDrag", &TopMenuItem::bChangeSpriteOnDrag)
            .Field("bChangeIconSpriteOnDrag", &TopMenuItem::bChangeIconSpriteOnDrag)
            .Field("emptyIconSprite", &TopMenuItem::emptyIconSprite)
            .Field("ImgeSize", &TopMenuItem::ImgeSize)
            .Field("activeMenu", &TopMenuItem::activeMenu)
            .Field("bSelectable", &TopMenuItem::bSelectable)
            .Field("bUseSnapDistance", &TopMenuItem::bUseSnapDistance)
            .Field("SnapDistance", &TopMenuItem::SnapDistance)
            .Field("testPointOffset", &TopMenuItem::testPointOffset)
            .Field("TopMovementLimit", &TopMenuItem::TopMovementLimit)
            .Method("TestEndDrag", &TopMenuItem::TestEndDrag)
            .Method("FadeFlower", &TopMenuItem::FadeFlower);
    }

  private:
    bool Gate(rt::PointerEvent&);
    void MakeCopy();  // the copy to carry, under the holder at the button
    void Lifted(rt::PointerEvent& e);
    bool Releasable() { return bEnableDrag && !bSnapToTarget; }
    void Released();
    bool NotPlaced() const { return !bSnapToTarget; }
    void JudgeWhereItIs();  // a drag cut short by a focus loss: judged as released
    void Deliver(rt::GameObject* target);
    rt::Routine PlaceCopy(rt::Handle<rt::GameObject> target);

    rt::Vec3 releaseLag_{};  // how far the copy trailed the finger when it was let go
    DragContract<TopMenuItem> contract{*this,
                                       {.gate = &TopMenuItem::Gate,
                                        .lifting = &TopMenuItem::MakeCopy,
                                        .lifted = &TopMenuItem::Lifted,
                                        .releasable = &TopMenuItem::Releasable,
                                        .released = &TopMenuItem::Released,
                                        .focusHeld = &TopMenuItem::NotPlaced,
                                        .focusLost = &TopMenuItem::JudgeWhereItIs,
                                        .deliver = &TopMenuItem::Deliver}};
};

}  // namespace nursery
