// The fly swatter of the mosquito room. Its object is the area the child taps; its first child
// is the swatter that moves and animates. Once enabled it slides in from the right; a tap sends
// it there in a quarter of a second while it swings ("Smack"), and at the swing's hit
// (AnimSmackEnd, relayed from the child) every mosquito within `testDistance` of the head's
// `TestPoint` is swatted. Nothing is swatted above "TopMovementLimit": a tap there sends the
// swatter to the limit's height, and a tap at the screen's edge sends it only as far as it stays
// whole on the screen. One swat at a time; `Hide` takes it away for good.
#pragma once
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class Muhotepaljka : public rt::Script {
  public:
    bool bEnabled = false;
    bool bAnimation = false;
    rt::Handle<rt::GameObject> TestPoint;
    float testDistance = 0.5f;
    rt::Handle<rt::Animator> anim;
    float timePom = 0;
    rt::Vec3 startPos{}, endPos{};
    rt::Handle<rt::GameObject> TopMovementLimit;

    void Start() override;
    void Update() override;
    void OnPointerClick(rt::PointerEvent& e) override;
    void AnimSmackEnd();
    void Hide();

    static void Reflect(rt::ClassBuilder<Muhotepaljka>& b) {
        b.Field("bEnabled", &Muhotepaljka::bEnabled)
            .Field("TestPoint", &Muhotepaljka::TestPoint)
            .Field("TopMovementLimit", &Muhotepaljka::TopMovementLimit)
            .Method("AnimSmackEnd", &Muhotepaljka::AnimSmackEnd)
            .Method("Hide", &Muhotepaljka::Hide);
    }
};

}  // namespace nursery
