#include "dragdrop/Muhotepaljka.h"

#include <algorithm>
#include <vector>

#include "audio/SoundManager.h"
#include "guidance/Tutorial.h"
#include "runtime/components/Collider2D.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace nursery {
RT_REGISTER(Muhotepaljka);

namespace {

// Room kept between the swatter's pictures and the screen's edge: the swing leans and grows
// them a little.
constexpr float kEdgeRoom = 0.25f;

// Keeps `to` where the swatter's pictures (now around `at`) stay whole on the screen: a tap
// at the very edge sends it as far as it goes there.
rt::Vec3 KeptOnScreen(const rt::GameObject* swatter, rt::Vec3 at, rt::Vec3 to,
                      const rt::Camera* cam) {
    std::vector<rt::Image*> pics;
    swatter->GetComponentsInChildren(pics);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  // the pictures around `at`
    for (const rt::Image* img : pics) {
        if (!img->ActiveSprite()) continue;
        const rt::GameObject* g = img->gameObject();
        const rt::Rect r = g->LocalRect();
        for (rt::Vec2 c : {rt::Vec2{r.x, r.y}, rt::Vec2{r.x + r.w, r.y}, rt::Vec2{r.x, r.y + r.h},
                           rt::Vec2{r.x + r.w, r.y + r.h}}) {
            const rt::Vec2 w = g->WorldMatrix().Apply(c);
            x0 = std::min(x0, w.x - at.x), x1 = std::max(x1, w.x - at.x);
            y0 = std::min(y0, w.y - at.y), y1 = std::max(y1, w.y - at.y);
        }
    }
    if (x0 > x1) return to;
    const rt::Vec3 lo = cam->ScreenToWorldPoint({0, 0, 10});
    const rt::Vec3 hi =
        cam->ScreenToWorldPoint({float(rt::Screen::width), float(rt::Screen::height), 10});
    const auto keep = [](float v, float a, float b) {
        return a > b ? (a + b) / 2 : std::clamp(v, a, b);
    };
    to.x = keep(to.x, lo.x - x0 + kEdgeRoom, hi.x - x1 - kEdgeRoom);
    to.y = keep(to.y, lo.y - y0 + kEdgeRoom, hi.y - y1 - kEdgeRoom);
    return to;
}

}  // namespace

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
    startPos = child->Position();
    endPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 10});
    if (const rt::GameObject* limit = TopMovementLimit.Get())
        if (endPos.y > limit->Position().y) endPos.y = limit->Position().y;
    endPos = KeptOnScreen(child, startPos, endPos, cam);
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
