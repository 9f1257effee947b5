// The autoplay player of "Minigame 7" (the mosquitoes): through real pointer events it taps
// where a flying mosquito will be when the swatter lands (a quarter of a second ahead), only
// inside the screen and under the swatter's top limit; then taps the cream tube, rubs the cream
// in with a long drag across the baby, taps the curtains and the lamp's cord, and taps Next.
#include "app/Autoplay.h"
#include "dragdrop/GraphicIgnoreRaycast.h"
#include "dragdrop/MosquitoMove.h"
#include "dragdrop/Muhotepaljka.h"
#include "menus/ItemAction.h"
#include "minigames/Minigame7.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Camera.h"

namespace nursery {
namespace {

constexpr float kLanding = 0.25f;  // the swatter's slide

// A tap at a screen point through the scripted pointer: a press and release in place.
void TapAt(rt::Vec2 p) { Autoplay::Drag(p, p, 0.0, 0.02); }

bool SwatOne(Muhotepaljka* swatter) {
    if (!swatter->bEnabled || swatter->bAnimation) return false;
    const rt::GameObject* limit = rt::E().Find("TopMovementLimit");
    const float top = limit ? limit->Position().y : 1e9f;
    for (MosquitoMove* m : Autoplay::ActiveOfType<MosquitoMove>()) {
        if (!m->InFlight()) continue;
        const rt::Vec3 at = m->Ahead(kLanding + 1.0f / 60);
        if (at.y > top - 0.3f) continue;
        const rt::Vec2 s = Autoplay::WorldToScreen(at);
        if (s.x < 40 || s.y < 40 || s.x > rt::Screen::width - 40 || s.y > rt::Screen::height - 40)
            continue;
        rt::Log("autoplay: swat a mosquito");
        TapAt(s);
        Autoplay::After(0.5);
        return true;
    }
    return false;
}

bool TapEnabled(const char* path) {
    rt::GameObject* go = rt::E().Find(path);
    auto* a = go ? go->GetComponent<ItemAction>() : nullptr;
    if (!a || !a->bEnabled || !a->Enabled() || !go->ActiveInHierarchy()) return false;
    if (!Autoplay::Tap(go)) return false;
    Autoplay::After(1.0);
    return true;
}

void PlayMosquitoes() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<Minigame7>();
    if (!mg) {
        Autoplay::After(0.2);
        return;
    }
    if (Muhotepaljka* swatter = mg->mt.Get()) {
        if (!SwatOne(swatter)) Autoplay::After(1.0 / 60);
        return;
    }
    // the tube once it has slid in
    if (rt::Animator* tube = mg->animKrema.Get(); tube && tube->CurrentState() == "Wait" &&
                                                  TapEnabled("Canvas/Krema"))
        return;
    if (ItemAction* rub = mg->RubCream.Get();
        rub && rub->bEnabled && rub->gameObject()->ActiveInHierarchy()) {
        rt::Vec2 c;
        if (Autoplay::ScreenOf(rub->gameObject(), c)) {
            rt::Log("autoplay: rub the cream in");
            const float dx = 120 * rt::Screen::CanvasScale();
            Autoplay::Drag({c.x - dx, c.y}, {c.x + dx, c.y}, 1.6, 0.1);
            Autoplay::After(2.2);
            return;
        }
    }
    if (rt::GameObject* left = mg->Curtains1.Get())
        if (auto* action = left->Parent() ? left->Parent()->GetComponent<ItemAction>() : nullptr;
            action && action->bEnabled && !left->GetComponent<GraphicIgnoreRaycast>()) {
            if (Autoplay::Tap(left)) Autoplay::After(2.5);
            return;
        }
    if (TapEnabled("Canvas/Lamp/LampHandle")) return;
    Autoplay::After(0.3);
}

const bool kPlayer = Autoplay::Register("Minigame 7", &PlayMosquitoes);

}  // namespace
}  // namespace nursery
