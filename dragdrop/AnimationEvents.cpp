/*
 * Most handlers follow one of three routes: a message up to the parent object, a message to the
 * camera's object, or a call on the sound manager. Small helpers carry these routes and do nothing
 * when their target is missing, so a clip can run in a scene that lacks it. For the bath tools the
 * parent is the receiver: CleaningTool has methods with the same names and continues its work when
 * they arrive. The handlers keep no state apart from the cached animator handle.
 */
#include "dragdrop/AnimationEvents.h"

#include "app/LevelTransition.h"
#include "audio/SoundManager.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/ui/Camera.h"

namespace nursery {
RT_REGISTER(AnimationEvents);

// Methods are registered under string names, so spelling matters. "BathTubgPlugMoveBack", for
// example, is also the message sent to the parent and the name CleaningTool registers, and all of
// these must change together.
void AnimationEvents::Reflect(rt::ClassBuilder<AnimationEvents>& b) {
    b.Field("anim", &AnimationEvents::anim)
        .Method("ShampooBottleDrop", &AnimationEvents::ShampooBottleDrop)
        .Method("ShampooBottleMoveBack", &AnimationEvents::ShampooBottleMoveBack)
        .Method("BathTubgPlugMoveBack", &AnimationEvents::BathTubgPlugMoveBack)
        .Method("CleaningAnimationFinished", &AnimationEvents::CleaningAnimationFinished)
        .Method("StartParticles", &AnimationEvents::StartParticles)
        .Method("MosquitoAnimEnd", &AnimationEvents::MosquitoAnimEnd)
        .Method("AnimSmackEnd", &AnimationEvents::AnimSmackEnd)
        .Method("AnimCerealChangeSprite1", &AnimationEvents::AnimCerealChangeSprite1)
        .Method("AnimCerealChangeSprite2", &AnimationEvents::AnimCerealChangeSprite2)
        .Method("AnimFruitsBowlChangeSprite", &AnimationEvents::AnimFruitsBowlChangeSprite)
        .Method("AnimLiquidIn", &AnimationEvents::AnimLiquidIn)
        .Method("AnimLiquidStop", &AnimationEvents::AnimLiquidStop)
        .Method("AnimCerealIn", &AnimationEvents::AnimCerealIn)
        .Method("AnimCerealStop", &AnimationEvents::AnimCerealStop)
        .Method("AnimBlenderOn", &AnimationEvents::AnimBlenderOn)
        .Method("AnimBlenderOff", &AnimationEvents::AnimBlenderOff)
        .Method("AnimTissueCleanEnd", &AnimationEvents::AnimTissueCleanEnd)
        .Method("AnimEventHideSceneAnimStarted", &AnimationEvents::AnimEventHideSceneAnimStarted)
        .Method("AnimEventShowSceneAnimFinished", &AnimationEvents::AnimEventShowSceneAnimFinished);
}

namespace {
// An object without a parent sends nothing. The required flag goes straight through to
// SendMessage.
void ToParent(rt::GameObject* self, const char* msg, bool required) {
    if (auto* p = self->Parent()) p->SendMessage(msg, {}, required);
}
// Prefers the object of the current main camera and looks up "Main Camera" by name only when that
// gives nothing. Messages go out with required set to false.
void ToCamera(const char* msg, const rt::Arg& arg = {}) {
    rt::GameObject* cam = nullptr;
    if (rt::Camera* c = rt::Camera::Main()) cam = c->gameObject();
    if (!cam) cam = rt::E().Find("Main Camera");
    if (cam) cam->SendMessage(msg, arg, false);
}
// Callers get a reference, so their lambdas need no null check; without a manager the lambda is
// not run.
template <class F>
void WithSound(F f) {
    if (auto* sm = SoundManager::Instance()) f(*sm);
}
}  // namespace

void AnimationEvents::ShampooBottleDrop() {
    WithSound([](SoundManager& sm) { sm.Play_Sound(sm.CreamTube); });
    ToParent(gameObject(), "ShampooBottleDrop", true);
}
void AnimationEvents::ShampooBottleMoveBack() {
    ToParent(gameObject(), "ShampooBottleMoveBack", true);
}
void AnimationEvents::BathTubgPlugMoveBack() {
    WithSound([](SoundManager& sm) { sm.Play_Sound(sm.BathtubPlug); });
    ToParent(gameObject(), "BathTubgPlugMoveBack", true);
}
// Sent with required set to false, unlike the other parent messages here. In CleaningTool it ends
// the running reaction and counts one cycle.
void AnimationEvents::CleaningAnimationFinished() {
    ToParent(gameObject(), "CleaningAnimationFinished", false);
}
void AnimationEvents::StartParticles() {
    if (auto* ps = gameObject()->GetComponentInChildren<rt::ParticleSystem>()) ps->Play(true);
}
void AnimationEvents::MosquitoAnimEnd() {
    // The animator is looked up on first use and kept in the handle; without one, the drawn number
    // is simply dropped.
    if (!anim.Get()) anim = gameObject()->GetComponent<rt::Animator>();
    int n = rt::Random::Range(1, 7);
    if (auto* a = anim.Get()) a->SetInteger("moveAnimNo", n);
}
void AnimationEvents::AnimSmackEnd() { ToParent(gameObject(), "AnimSmackEnd", true); }
// Both cereal events share one message, and the number 1 or 2 tells them apart.
void AnimationEvents::AnimCerealChangeSprite1() { ToCamera("ChangeSpriteCereal", rt::Arg(1)); }
void AnimationEvents::AnimCerealChangeSprite2() { ToCamera("ChangeSpriteCereal", rt::Arg(2)); }
void AnimationEvents::AnimFruitsBowlChangeSprite() { ToCamera("ChangeSpriteFruitsBowl"); }
void AnimationEvents::AnimLiquidIn() {
    WithSound([](SoundManager& sm) { sm.Play_Sound(sm.Liquid); });
}
void AnimationEvents::AnimLiquidStop() {
    WithSound([](SoundManager& sm) { sm.Stop_Sound(sm.Liquid); });
}
void AnimationEvents::AnimCerealIn() {
    WithSound([](SoundManager& sm) { sm.Play_Sound(sm.Cereal); });
}
void AnimationEvents::AnimCerealStop() {
    WithSound([](SoundManager& sm) { sm.Stop_Sound(sm.Cereal); });
}
void AnimationEvents::AnimBlenderOn() {
    WithSound([](SoundManager& sm) {
        sm.Play_Sound(sm.Blender);
        // The normal stop comes from AnimBlenderOff; this sound alone is also registered for
        // stopping on exit.
        sm.AddStopOnExit(sm.Blender);
    });
}
void AnimationEvents::AnimBlenderOff() {
    WithSound([](SoundManager& sm) { sm.Stop_Sound(sm.Blender); });
}
void AnimationEvents::AnimTissueCleanEnd() {
    // rfind with position 0 is a prefix test: "Minigame 5" and "Minigame 5 Bath" both return here,
    // while "Old Minigame 5" goes on to the tissue box.
    if (rt::E().ActiveSceneName().rfind("Minigame 5", 0) == 0) return;
    // the tissue box of the right-hand menu hides its tissue
    if (auto* box = rt::E().Find("RightMenu/ButtonsHolder/TissueBox"))
        box->SendMessage("HideTissue", {}, true);
}
void AnimationEvents::AnimEventHideSceneAnimStarted() {
    if (auto* lt = LevelTransition::Instance.Get()) lt->AnimEventHideSceneAnimStarted();
}
void AnimationEvents::AnimEventShowSceneAnimFinished() {
    if (auto* lt = LevelTransition::Instance.Get()) lt->AnimEventShowSceneAnimFinished();
}

}  // namespace nursery
