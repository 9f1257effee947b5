// The one receiver of the game's animation events: each event method turns a key moment of a
// clip into one small action (a named message to the parent or the main camera's object, a
// sound, particles, an animation parameter, or a call on a known object).
#pragma once
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class AnimationEvents : public rt::Script {
  public:
    rt::Handle<rt::Animator> anim;  // own controller, looked up by MosquitoAnimEnd

    void ShampooBottleDrop();
    void ShampooBottleMoveBack();
    void BathTubgPlugMoveBack();
    void CleaningAnimationFinished();
    void StartParticles();
    void MosquitoAnimEnd();
    void AnimSmackEnd();
    void AnimCerealChangeSprite1();
    void AnimCerealChangeSprite2();
    void AnimFruitsBowlChangeSprite();
    void AnimLiquidIn();
    void AnimLiquidStop();
    void AnimCerealIn();
    void AnimCerealStop();
    void AnimBlenderOn();
    void AnimBlenderOff();
    void AnimTissueCleanEnd();
    // the scene curtain's events, forwarded to the shared transition controller
    void AnimEventHideSceneAnimStarted();
    void AnimEventShowSceneAnimFinished();

    static void Reflect(rt::ClassBuilder<AnimationEvents>& b);
};

}  // namespace nursery
