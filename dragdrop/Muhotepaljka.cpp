/*
 * Drives the swatter with two flags and a progress value: a tap sets a new start and end and
 * zeroes timePom, and Update then moves the first child until timePom reaches 1. The hit is tested
 * separately in AnimSmackEnd, which also clears bAnimation, so no further tap counts until it has
 * been called.
 */
#include "dragdrop/Muhotepaljka.h"

#include "audio/SoundManager.h"
#include "guidance/Tutorial.h"
#include "runtime/components/Collider2D.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Camera.h"

namespace nursery {
RT_REGISTER(Muhotepaljka);

void Muhotepaljka::Start() {
    startPos = {5, -2, 0};
    endPos = {0.5f, -2, 0};
    if (rt::GameObject* child = gameObject()->Child(0))
        anim = rt::Handle<rt::Animator>(child->GetComponent<rt::Animator>());
}

// The slide: a quarter of a second from startPos to endPos (the first one brings it in).
void Muhotepaljka::Update() {
    // timePom begins at 0, so setting bEnabled is enough to start the first slide.
    if (!bEnabled || timePom >= 1) return;
    timePom += 4 * rt::DeltaTime();
    if (rt::GameObject* child = gameObject()->Child(0))
        child->SetPosition(rt::Vec3::Lerp(startPos, endPos, timePom));
}

void Muhotepaljka::OnPointerClick(rt::PointerEvent& e) {
    if (!bEnabled || bAnimation) return;
    if (!TopMovementLimit.Get())
        TopMovementLimit = rt::Handle<rt::GameObject>(rt::E().Find("TopMovementLimit"));
    rt::GameObject* child = gameObject()->Child(0);
    rt::Camera* cam = rt::Camera::Main();
    if (!child || !cam) return;
    timePom = 0;
    // Starting from where the child is now keeps it from jumping if the last slide was cut short.
    startPos = child->Position();
    endPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 10});
    if (const rt::GameObject* limit = TopMovementLimit.Get())
        if (endPos.y > limit->Position().y) endPos.y = limit->Position().y;
    if (auto* a = anim.Get()) a->Play("Smack", 0);
    bAnimation = true;
    if (auto* t = Tutorial::Instance.Get()) t->StopTutorial();
}

void Muhotepaljka::AnimSmackEnd() {
    bAnimation = false;
    const rt::GameObject* test = TestPoint.Get() ? TestPoint.Get() : gameObject();
    const rt::Vec3 p = test->Position();
    for (rt::Collider2D* c :
         rt::Collider2D::OverlapCircleAll({p.x, p.y}, testDistance, "Tool1Interact"))
        c->gameObject()->SendMessage("Smack", {}, true);
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->MoquitoSmack);
}

void Muhotepaljka::Hide() {
    bEnabled = false;
    // bEnabled alone already blocks taps and movement, even if a late AnimSmackEnd clears
    // bAnimation again.
    bAnimation = true;
    if (auto* a = anim.Get()) a->Play("completed", 0);
}

}  // namespace nursery
