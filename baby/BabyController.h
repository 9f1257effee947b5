// The baby's moods: turns happy idle, crying, sleepy, bathing, eating, waiting for the
// toothbrush and smiling into parameters and states of the baby's animation controller, with
// random variations, a crying loop of loud cries at random intervals and the chew / cry sounds.
#pragma once
#include <vector>

#include "baby/SetBabyAtlas.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class BabyController : public rt::Script {
  public:
    rt::Handle<rt::Animator> anim;
    rt::Handle<rt::Animator> animEyes;
    std::vector<rt::Handle<rt::GameObject>> RedSpots;
    rt::Handle<rt::Image> Diaper;
    rt::Handle<rt::GameObject> Poop;
    rt::Handle<rt::GameObject> DirtCltohes;
    rt::Handle<rt::Image> Clothes;
    rt::Handle<rt::GameObject> CleanWithTissue;
    rt::Handle<SetBabyAtlas> atlas;

    void Start() override;

    void BabyIdle();
    void BabyCryingIdle();
    void BabyCryOpenMouth();
    void BabySmile();
    void BabySleepy();
    void BabySleepy2();
    void BabySleeping();
    void BabyBath();
    void BabyWaitToEat();
    void BabyEat();
    void BabyWaitToBrushTeeth();
    void BabyBrushTeeth(bool bBrushingTeeth);
    void AnimHappyCompleted();
    void AnimCryingCompleted();
    void SelectMinigame_SetBaby(int baby, int minigame);

    static void Reflect(rt::ClassBuilder<BabyController>& b);

  private:
    rt::Animator* A();
    void VarySpeed(float lo, float hi);
    void Calm(const char* state);  // the sleepy-like moods
};

}  // namespace nursery
