// The autoplay player of "Minigame 3" (bedtime): through real pointer events it drags a toy and
// the pacifier from the strip onto the baby, pulls the blanket up, switches the lamp off with its
// cord, then rocks the cradle with alternating sideways drags until the baby sleeps, and taps
// Next once it shows. It waits while a copy is out or a swing is under way.
#include "app/Autoplay.h"
#include "menus/ItemAction.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame3.h"
#include "runtime/core/Log.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

rt::GameObject* Named(const char* path) { return rt::E().Find(path); }

bool Busy() {
    for (TopMenuItem* t : Autoplay::ActiveOfType<TopMenuItem>())
        if (t->CopyMoving()) return true;
    for (ItemAction* a : Autoplay::ActiveOfType<ItemAction>())
        if (!a->bEnabled || a->moveCredle != 0) return true;
    return false;
}

// Drags `what` to `where` (both objects), at most kMaxTries times.
bool DragTo(rt::GameObject* what, rt::Vec2 to, const char* label) {
    if (!what) return false;
    int& tries = Autoplay::Tries(what->Id());
    if (tries >= kMaxTries) return false;
    rt::Vec2 from;
    if (!Autoplay::ScreenOf(what, from)) return false;
    ++tries;
    rt::Log(std::string("autoplay: drag ") + label);
    Autoplay::Drag(from, to, 0.6, 0.3);
    Autoplay::After(0.6 + 0.3 + 0.6);
    return true;
}

void PlayBedtime() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<Minigame3>();
    if (!mg || Busy()) {
        Autoplay::After(0.2);
        return;
    }
    auto screen = [](rt::GameObject* go) {
        return go ? Autoplay::WorldToScreen(go->Position()) : rt::Vec2{};
    };
    if (!mg->HasToy() && DragTo(Named("Canvas/TopMenu/View/Content/Teddy"),
                                screen(Named("Canvas/Cradle/Baby/ToyPlace")), "a toy to the baby"))
        return;
    if (!mg->HasPacifier() &&
        DragTo(Named("Canvas/TopMenu/View/Content/Pacifier"),
               screen(Named("Canvas/Cradle/Baby/Cucla")), "the pacifier to the baby"))
        return;
    if (!mg->HasBlanket()) {
        rt::GameObject* blanket = Named("Canvas/Cradle/Blanket");
        rt::Vec2 p;
        if (blanket && Autoplay::ScreenOf(blanket, p) &&
            Autoplay::Tries(blanket->Id()) < kMaxTries) {
            ++Autoplay::Tries(blanket->Id());
            rt::Log("autoplay: pull the blanket up");
            Autoplay::Drag(p, {p.x, p.y + 120}, 0.4, 0.1);
            Autoplay::After(0.4 + 0.1 + 1.4);  // the blanket takes a second to cover
            return;
        }
    }
    if (!mg->HasLamp()) {
        if (rt::GameObject* cord = Named("Canvas/Lamp/LampHandle");
            cord && Autoplay::Tries(cord->Id()) < kMaxTries) {
            ++Autoplay::Tries(cord->Id());
            Autoplay::Tap(cord);
            Autoplay::After(0.8);
            return;
        }
    }
    if (mg->phase == 4) {
        // rock: one sideways drag a swing, left and right in turn
        rt::GameObject* cradle = Named("Canvas/Cradle");
        rt::Vec2 p;
        if (cradle && Autoplay::ScreenOf(cradle, p)) {
            int& swings = Autoplay::Tries(cradle->Id());
            const float dx = (swings++ % 2 == 0 ? -1.0f : 1.0f) * 140;
            rt::Log("autoplay: rock the cradle");
            Autoplay::Drag({p.x, p.y - 60}, {p.x + dx, p.y - 60}, 0.35, 0.15);
            Autoplay::After(0.35 + 0.15 + 0.5);
            return;
        }
    }
    Autoplay::After(0.5);
}

const bool kPlayer = Autoplay::Register("Minigame 3", &PlayBedtime);

}  // namespace
}  // namespace nursery
