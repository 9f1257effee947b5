/*
 * Turns a requested mood into animator parameters, a directly played state and, for crying, a
 * timer that renews itself. Moods that play a new state cancel pending timers, so the cry loop
 * does not outlive the crying, while BabyBrushTeeth and the two Completed methods leave timers
 * running. SelectMinigame_SetBaby dresses the baby through SetBabyAtlas and then starts the mood
 * for that minigame. Without an animator the parameters are skipped, but timers and sounds still
 * go ahead.
 */
#include "baby/BabyController.h"

#include "audio/SoundManager.h"
#include "runtime/core/Random.h"

namespace nursery {
RT_REGISTER(BabyController);

// Scene data sets fields by these strings, so a spelling such as DirtCltohes can only change
// together with that data. BabyCryOpenMouth is also the name passed to Invoke.
void BabyController::Reflect(rt::ClassBuilder<BabyController>& b) {
    b.Field("anim", &BabyController::anim)
        .Field("animEyes", &BabyController::animEyes)
        .Field("RedSpots", &BabyController::RedSpots)
        .Field("Diaper", &BabyController::Diaper)
        .Field("Poop", &BabyController::Poop)
        .Field("DirtCltohes", &BabyController::DirtCltohes)
        .Field("Clothes", &BabyController::Clothes)
        .Field("CleanWithTissue", &BabyController::CleanWithTissue)
        .Field("atlas", &BabyController::atlas)
        .Method("BabyIdle", &BabyController::BabyIdle)
        .Method("BabyCryingIdle", &BabyController::BabyCryingIdle)
        .Method("BabyCryOpenMouth", &BabyController::BabyCryOpenMouth)
        .Method("BabySmile", &BabyController::BabySmile)
        .Method("BabySleepy", &BabyController::BabySleepy)
        .Method("BabySleepy2", &BabyController::BabySleepy2)
        .Method("BabySleeping", &BabyController::BabySleeping)
        .Method("BabyBath", &BabyController::BabyBath)
        .Method("BabyWaitToEat", &BabyController::BabyWaitToEat)
        .Method("BabyEat", &BabyController::BabyEat)
        .Method("BabyWaitToBrushTeeth", &BabyController::BabyWaitToBrushTeeth)
        .Method("BabyBrushTeeth", &BabyController::BabyBrushTeeth)
        .Method("AnimHappyCompleted", &BabyController::AnimHappyCompleted)
        .Method("AnimCryingCompleted", &BabyController::AnimCryingCompleted);
}

// Looks the animator up only while the handle is empty, so moods can be requested before Start has
// run. The result can still be null, and callers check it.
rt::Animator* BabyController::A() {
    if (!anim.Get()) anim = gameObject()->GetComponent<rt::Animator>();
    return anim.Get();
}

void BabyController::VarySpeed(float lo, float hi) {
    float s = rt::Random::Range(lo, hi);
    if (auto* a = A()) a->SetSpeed(s);
}

void BabyController::Start() {
    anim = gameObject()->GetComponent<rt::Animator>();
    if (auto* sm = SoundManager::Instance()) {
        sm->AddStopOnExit(sm->BabyChew);
        sm->AddStopOnExit(sm->BabyCry);
    }
}

void BabyController::BabyIdle() {
    CancelInvoke();
    rt::Animator* a = A();
    int n = rt::Random::Range(1, 4);
    if (a) {
        a->SetBool("bCrying", false);
        a->SetInteger("Crying", 0);
        a->SetBool("bEat", false);
        // Drops a smile that is still pending, so it cannot interrupt the idle state later.
        a->ResetTrigger("tSmile");
        // 1 and 2 pick their own state, any other n the third. Happy then gets the same n, so
        // parameter and state agree.
        a->Play(n == 1 ? "BabyHappyIdle" : n == 2 ? "BabyHappyIdle2" : "BabyHappyIdle3");
        a->SetInteger("Happy", n);
    }
    VarySpeed(0.9f, 1.2f);
}

void BabyController::BabyCryingIdle() {
    rt::Animator* a = A();
    int n = rt::Random::Range(1, 4);
    if (a) {
        a->SetInteger("Happy", 0);
        a->SetBool("bCrying", true);
        a->Play(n == 1 ? "BabyCryingIdle" : n == 2 ? "BabyCryingIdle2" : "BabyCryingIdle3");
    }
    VarySpeed(0.9f, 1.2f);
    // Cancelling before Invoke keeps one cry pending however often this is called. The first comes
    // after 1.5 to 4 s and later ones 4.5 to 12 s apart: a first cry at 2 s puts the second
    // between 6.5 and 14 s.
    CancelInvoke();
    Invoke("BabyCryOpenMouth", rt::Random::Range(1.5f, 4.0f));
}

void BabyController::BabyCryOpenMouth() {
    if (rt::Animator* a = A()) {
        a->SetInteger("Happy", 0);
        a->SetBool("bCrying", true);
        a->SetTrigger("tCryOpenMouth");
    }
    CancelInvoke();
    // Each cry schedules the next, so the loop runs until another mood calls CancelInvoke.
    Invoke("BabyCryOpenMouth", rt::Random::Range(4.5f, 12.0f));
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->BabyCry, 0.1f);
}

void BabyController::BabySmile() {
    CancelInvoke();
    if (rt::Animator* a = A()) {
        a->SetBool("bCrying", false);
        a->SetInteger("Crying", 0);
        a->SetBool("bEat", false);
        a->SetInteger("Happy", 2);
        a->SetTrigger("tSmile");
    }
}

// Clears the mood flags and a pending cry trigger before Play, so leftovers of the previous mood
// do not pull the animator out of the new state.
void BabyController::Calm(const char* state) {
    if (rt::Animator* a = A()) {
        a->SetInteger("Happy", 0);
        a->SetInteger("Crying", 0);
        a->SetBool("bCrying", false);
        a->SetBool("bEat", false);
        a->ResetTrigger("tCryOpenMouth");
        a->Play(state);
    }
    CancelInvoke();
}

void BabyController::BabySleepy() { Calm("Sleepy"); }
void BabyController::BabySleepy2() { Calm("Sleepy2"); }
void BabyController::BabySleeping() { Calm("Sleeping"); }
void BabyController::BabyBath() { Calm("BabyBath"); }

void BabyController::BabyWaitToEat() {
    CancelInvoke();
    if (rt::Animator* a = A()) {
        a->Play("BabyWaitEatAnimation");
        // Stays set through BabyEat until BabyIdle, BabySmile or Calm clears it.
        a->SetBool("bEat", true);
        a->SetInteger("Happy", 0);
    }
}

void BabyController::BabyEat() {
    CancelInvoke();
    if (rt::Animator* a = A()) {
        a->Play("BabyEatAnimation");
        a->SetBool("bEat", true);
    }
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->BabyChew, 0.1f);
}

void BabyController::BabyWaitToBrushTeeth() {
    CancelInvoke();
    if (rt::Animator* a = A()) {
        a->Play("BrushTeethWait");
        a->SetBool("bBrushingTeeth", false);
        a->SetInteger("Happy", 0);
    }
}

// Plays no state itself: BabyWaitToBrushTeeth enters the waiting state first, and this flag then
// switches brushing on and off.
void BabyController::BabyBrushTeeth(bool bBrushingTeeth) {
    if (rt::Animator* a = A()) a->SetBool("bBrushingTeeth", bBrushingTeeth);
}

void BabyController::AnimHappyCompleted() {
    int n = rt::Random::Range(1, 4);
    if (rt::Animator* a = A()) a->SetInteger("Happy", n);
    VarySpeed(0.8f, 1.2f);
}

// Leaves timers alone on purpose of the cry loop: the next loud cry stays pending while the crying
// variation changes.
void BabyController::AnimCryingCompleted() {
    int n = rt::Random::Range(1, 4);
    if (rt::Animator* a = A()) a->SetInteger("Crying", n);
    VarySpeed(0.8f, 1.2f);
}

void BabyController::SelectMinigame_SetBaby(int baby, int minigame) {
    // Both components are fetched here, so the call does not depend on Start having run.
    anim = gameObject()->GetComponent<rt::Animator>();
    atlas = gameObject()->GetComponent<SetBabyAtlas>();
    if (auto* at = atlas.Get()) {
        at->SetBaby(baby);
        at->SetMinigame(minigame);
    }
    // Only ever shows objects; hiding is left to SetMinigame, which therefore has to run before
    // the switch. For minigame 3 it turns clothes, bib and dirt off, then the switch shows the
    // spots, tissue and poop and starts the crying.
    auto show = [](const rt::Handle<rt::GameObject>& h) {
        if (auto* g = h.Get()) g->SetActive(true);
    };
    switch (minigame) {
        case 0:
            if (auto* c = Clothes.Get()) c->gameObject()->SetActive(true);
            show(DirtCltohes);
            BabyCryingIdle();
            break;
        case 1:
            BabyIdle();
            break;
        case 2:
            if (auto* c = Clothes.Get()) c->gameObject()->SetActive(true);
            BabySleepy();
            break;
        case 3:
            for (size_t i = 0; i < 2 && i < RedSpots.size(); ++i) show(RedSpots[i]);
            show(CleanWithTissue);
            show(Poop);
            BabyCryingIdle();
            break;
        case 4:
            BabyCryingIdle();
            break;
        case 5:
            BabyIdle();
            break;
        case 6:
            BabySleepy();
            break;
        case 7:
            BabyCryingIdle();
            break;
        default:
            BabyIdle();
            break;
    }
}

}  // namespace nursery
