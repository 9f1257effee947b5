// A toy that plays one of its animations when tapped; the rattle ("Zvecka") also rattles.
#pragma once
#include <string>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class ToyClickAnimation : public rt::Script {
  public:
    std::string AnimationName;      // state to play, set in the scene file
    rt::Handle<rt::Animator> anim;  // the controller on this object, found on first tap

    void OnPointerClick(rt::PointerEvent& e) override;

    static void Reflect(rt::ClassBuilder<ToyClickAnimation>& b) {
        b.Field("AnimationName", &ToyClickAnimation::AnimationName)
            .Field("anim", &ToyClickAnimation::anim);
    }
};

}  // namespace nursery
