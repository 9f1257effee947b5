/*
 * Runs the night scene as a chain of coroutines started by phase name through the contract: swats,
 * cream, rubbing, curtains, lamp. Each step before the lamp prepares the next, by enabling its
 * object or by unblocking its input. They share the action count, which also picks the hint, so a
 * step calls CompletedAction before ShowTut. Mosquito spawning runs beside this chain on its own
 * repeating timer, tied to it only by the limit of twelve.
 */
#include "minigames/Minigame7.h"

#include "dragdrop/GraphicIgnoreRaycast.h"
#include "dragdrop/MosquitoMove.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Minigame7);

int Minigame7::CompletedActionNo = 0;

void Minigame7::Awake() {
    // The counter is static and outlives the scene, so a new visit must clear it.
    MosquitoMove::activeSoundsCount = 0;
    contract.Awake();
    InvokeRepeating("CreatMoquiotos", 5, 4);
}

// The opening counts the mosquitoes the scene already holds (the same frame as the mood).
void Minigame7::CountMosquitoesThere() {
    if (auto* holder = MosquitosHolder.Get()) mosquitosCount = int(holder->ChildCount());
}

// A second after the curtain opens the swatter slides in.
rt::Routine Minigame7::EnableSwatter() {
    co_await rt::WaitForSeconds(1.0);
    if (auto* s = mt.Get()) s->bEnabled = true;
}

void Minigame7::StopSleepParticles() {
    if (auto* go = psSleeping.Get())
        if (auto* ps = go->GetComponent<rt::ParticleSystem>()) ps->SetEmission(false);
}

// Two more mosquitoes a call, never more than 12 in all; then the calls stop.
void Minigame7::CreatMoquiotos() {
    for (int i = 0; i < 2; ++i) {
        // Tested per copy, not per call, so an odd start cannot overshoot: with 3 in the scene the
        // count goes 5, 7, 9, 11, 12, and the fifth call, at 21 s, makes one and stops the timer.
        if (mosquitosCount >= kMosquitoes) break;
        rt::GameObject* tmpl = prefMosquito.Get();
        rt::GameObject* holder = MosquitosHolder.Get();
        if (!tmpl || !holder) break;
        rt::GameObject* m = rt::E().Instantiate(tmpl, holder);
        m->SetLocalScale({1, 1, 1});
        m->SetActive(true);
        ++mosquitosCount;
    }
    if (mosquitosCount >= kMosquitoes) CancelInvoke("CreatMoquiotos");
}

void Minigame7::ShowTut() {
    const int n = CompletedActionNo;
    if (n >= 1 && n <= 5) minigame::AskForHint(n);
}

rt::Routine Minigame7::MosquitoHit() {
    // Hits 1 to 11 end here; only the twelfth continues, and a later one could not restart the
    // sequence.
    if (++mosqitoHits != kMosquitoes) co_return;
    ++phase;
    CompletedAction();  // 1
    co_await rt::WaitForSeconds(1.0);
    if (auto* s = mt.Get()) s->Hide();
    co_await rt::WaitForSeconds(1.0);
    // Emptying this handle is also what moves the autoplay player on from swatting to the tube.
    if (auto* s = mt.Get()) rt::E().Destroy(s->gameObject());
    if (auto* k = Krema.Get()) k->bEnabled = true;
    if (auto* a = animKrema.Get()) a->Play("show");
    ShowTut();
}

rt::Routine Minigame7::Cream() {
    StartCoroutine("ShowCreamSpots");
    co_await rt::WaitForSeconds(1.0);
    if (auto* a = animKrema.Get()) a->Play("hide");
    if (auto* k = Krema.Get()) k->bEnabled = false;
    co_await rt::WaitForSeconds(1.0);
    if (auto* k = Krema.Get()) rt::E().Destroy(k->gameObject());
    CompletedAction();  // 2
    ShowTut();
}

rt::Routine Minigame7::Rubbed() {
    if (auto* r = RubCream.Get()) {
        r->bEnabled = false;
        r->gameObject()->SetActive(false);
    }
    // Runs on its own, so the smile and hint don't wait for the fade, though the curtains stay
    // blocked until it ends.
    StartCoroutine("HideCreamSpots");
    CompletedAction();  // 3
    if (auto* baby = babyC.Get()) baby->BabySmile();
    ShowTut();
    // Nothing is awaited; this makes the method a coroutine, as the rule table requires.
    co_return;
}

rt::Routine Minigame7::Curtains() {
    if (auto* baby = babyC.Get()) baby->BabySleepy();
    ++phase;
    co_await rt::WaitForSeconds(1.0);
    CompletedAction();  // 4
    rt::GameObject* parent = Curtains1.Get() ? Curtains1->Parent() : nullptr;
    if (parent)
        if (auto* action = parent->GetComponent<ItemAction>()) rt::E().Destroy(action);
    co_await rt::WaitForSeconds(1.0);
    // Looked up again because the object may have gone during the wait.
    if (parent = Curtains1.Get() ? Curtains1->Parent() : nullptr; parent)
        parent->AddComponent<GraphicIgnoreRaycast>();  // taps pass through the closed curtains
    if (auto* lamp = LampHandle.Get()) lamp->bEnabled = true;
    ShowTut();
}

rt::Routine Minigame7::Lamp() {
    if (auto* baby = babyC.Get()) baby->BabySleeping();
    if (auto* ps = psSleeping.Get()) ps->SetActive(true);
    if (auto* lamp = LampHandle.Get()) {
        lamp->bEnabled = false;
        lamp->SetEnabled(false);
    }
    ++phase;
    CompletedAction();  // 5: the completion
    co_await rt::WaitForSeconds(1.0);
}

rt::Routine Minigame7::ShowCreamSpots() { co_await spots.Show(); }

// The spots fade out; from then on the curtains take taps and drags.
rt::Routine Minigame7::HideCreamSpots() {
    co_await spots.Hide();
    for (auto* c : {Curtains1.Get(), Curtains2.Get()})
        if (c)
            if (auto* ignore = c->GetComponent<GraphicIgnoreRaycast>()) rt::E().Destroy(ignore);
}

}  // namespace nursery
