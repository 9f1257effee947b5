// The autoplay player of "Minigame 8" (the lullaby): through real pointer events it plays the
// three instruments once, drags a record from the strip onto the gramophone, switches the lamp
// off with its cord, waits while the music lulls the baby to sleep, and taps Next once it shows.
#include <vector>

#include "app/Autoplay.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame8.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/ui/Camera.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

// A record the child can see: inside the strip's view (the arrows' caps hide the others).
bool InView(rt::GameObject* item) {
    rt::GameObject* view = rt::E().Find("Canvas/TopMenu/View");
    rt::Vec2 at, middle;
    if (!item || !view || !Autoplay::ScreenOf(item, at) || !Autoplay::ScreenOf(view, middle))
        return false;
    const float half = 0.5f * view->RectSize().x * rt::Screen::CanvasScale();
    return at.x > middle.x - half && at.x < middle.x + half;
}

void PlayLullaby() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<Minigame8>();
    if (!mg) return;
    for (TopMenuItem* t : Autoplay::ActiveOfType<TopMenuItem>())
        if (t->bDrag) return;
    if (rt::GameObject* place = rt::E().Find("Canvas/Gramophone/RecordPlace");
        place && mg->PlayingRecordNo() == 0) {
        std::vector<rt::GameObject*> seen;
        for (int k = 1; k <= 5; ++k)
            if (rt::GameObject* r =
                    rt::E().Find("Canvas/TopMenu/View/Content/M07_0" + std::to_string(k));
                InView(r))
                seen.push_back(r);
        rt::GameObject* record =
            seen.empty() ? nullptr : seen[size_t(rt::Random::Range(0, int(seen.size())))];
        const std::string key = record ? record->Name() : "";
        rt::Vec2 from;
        if (record && Autoplay::ScreenOf(record, from) &&
            Autoplay::Tries(place->Id())++ < kMaxTries) {
            rt::Log("autoplay: drag " + key + " to the gramophone");
            Autoplay::Drag(from, Autoplay::WorldToScreen(place->Position()), 0.7, 0.35);
            Autoplay::After(0.7 + 0.35 + 0.8);
            return;
        }
    }
    for (const char* name : {"Canvas/ButtonRattle", "Canvas/ButtonChymes", "Canvas/ButtonTriangle"})
        if (rt::GameObject* b = rt::E().Find(name); b && Autoplay::Tries(b->Id()) == 0) {
            ++Autoplay::Tries(b->Id());
            Autoplay::Tap(b);
            Autoplay::After(0.6);
            return;
        }
    if (!mg->LampOff())
        if (rt::GameObject* cord = rt::E().Find("Canvas/Lamp/LampHandle");
            cord && Autoplay::Tries(cord->Id())++ < kMaxTries) {
            Autoplay::Tap(cord);
            Autoplay::After(0.8);
            return;
        }
    Autoplay::After(0.5);  // the music plays on
}

const bool kPlayer = Autoplay::Register("Minigame 8", &PlayLullaby);

}  // namespace
}  // namespace nursery
