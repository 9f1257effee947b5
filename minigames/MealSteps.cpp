/*
 * Runs the meals' shared steps as coroutines and small helpers that keep no state of their own.
 * The routines hold handles and resolve them again after each wait, since an object can be
 * destroyed while they are suspended; a step whose object is gone does nothing. ShowSpoon leaves
 * the animator off and HideSpoon turns it back on, so they run in that order.
 */
#include "minigames/MealSteps.h"

#include "audio/SoundManager.h"
#include "dragdrop/Spoon.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery::meal {

void ShowItemSound() {
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->ShowItem);
}

void StopHint() {
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void HintForCount(int count, int lastStep) {
    // Out of range, a hint already showing stays: with lastStep 4, count 5 neither shows nor stops
    // one.
    if (count < 1 || count > lastStep) return;
    if (auto* t = Tutorial::Instance.Get()) t->ShowTutorial(count);
}

rt::Routine SlideIntoDish(rt::Handle<rt::GameObject> food, rt::Handle<rt::GameObject> rest) {
    rt::GameObject* f = food.Get();
    if (!f) co_return;
    f->SetActive(true);
    // The start is fixed once, while the dish's position is read every step, so the food follows a
    // moving dish.
    const rt::Vec3 s = f->Position();
    float t = 0;
    while (t < 1) {
        t += rt::FixedDeltaTime();
        if (rt::GameObject* g = food.Get()) {
            if (rt::GameObject* r = rest.Get()) g->SetPosition(rt::Vec3::Lerp(s, r->Position(), t));
            // The last step can carry t past 1; the cap keeps the scale at 1. Halfway, t = 0.5
            // gives 0.9.
            const float k = 0.8f + 0.2f * std::min(t, 1.0f);
            g->SetLocalScale({k, k, k});
        }
        co_await rt::WaitForFixedStep();
    }
}

rt::Routine ShowSpoon(rt::Handle<rt::Animator> animSpoon, bool sound) {
    rt::Animator* a = animSpoon.Get();
    if (!a) co_return;
    a->Play("showSpoon");
    if (sound) ShowItemSound();
    if (auto* spoon = a->gameObject()->GetComponent<Spoon>()) spoon->SetEnabled(true);
    co_await rt::WaitForSeconds(0.8);
    if (auto* anim = animSpoon.Get()) anim->SetEnabled(false);
}

void HideSpoon(rt::Animator* animSpoon) {
    if (!animSpoon) return;
    // ShowSpoon switched the animator off, and it must run again for the state below to play.
    animSpoon->SetEnabled(true);
    animSpoon->Play("hideSpoon");
    rt::E().Destroy(animSpoon->gameObject(), 1.0);
}

rt::Routine TissueIn(rt::Handle<rt::CanvasGroup> tissue) {
    rt::CanvasGroup* g = tissue.Get();
    if (!g) co_return;
    g->alpha = 0;
    g->gameObject()->SetActive(true);
    while (tissue.Get() && tissue->alpha < 0.99f) {
        tissue->alpha += 2 * rt::FixedDeltaTime();
        co_await rt::WaitForFixedStep();
    }
    if (auto* t = tissue.Get()) t->alpha = 1;
}

rt::Routine TissueOut(rt::Handle<rt::CanvasGroup> tissue) {
    // Fades from the current alpha, so a tissue at 0.05 or less is switched off without a wait.
    while (tissue.Get() && tissue->alpha > 0.05f) {
        tissue->alpha -= 2 * rt::FixedDeltaTime();
        co_await rt::WaitForFixedStep();
    }
    if (auto* t = tissue.Get()) t->gameObject()->SetActive(false);
}

bool Present(const void* thing, const char* scene, const char* what) {
    if (thing) return true;
    rt::Log(std::string(scene) + ": the scene has no " + what + "; that step is skipped");
    return false;
}

}  // namespace nursery::meal
