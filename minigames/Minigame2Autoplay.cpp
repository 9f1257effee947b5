// The autoplay player of "Minigame 2" (the bath): through real pointer events it taps the shower
// tap to fill the tub, drags a toy from the strip into the water, holds the soap over the baby,
// drags the shampoo bottle above the head and rubs the head, taps the tap twice for the shower,
// pulls the plug, dries the baby with the towel, and taps Next once it shows. It follows the
// controller's phase and the tool gate, and waits while a tool moves or a step is under way.
#include "app/Autoplay.h"
#include "app/ParentSettings.h"
#include "dragdrop/CleaningTool.h"
#include "menus/ItemAction.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame2.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Camera.h"

namespace nursery {
namespace {

constexpr int kMaxTries = 6;

rt::GameObject* Named(const char* path) { return rt::E().Find(path); }

rt::Vec2 ScreenAt(const char* path) {
    rt::GameObject* go = Named(path);
    return go ? Autoplay::WorldToScreen(go->Position()) : rt::Vec2{};
}

bool Busy() {
    for (CleaningTool* t : Autoplay::ActiveOfType<CleaningTool>())
        if (t->bDrag || t->bMovingBack) return true;
    for (TopMenuItem* t : Autoplay::ActiveOfType<TopMenuItem>()) {
        rt::GameObject* copy = t->ActiveItem.Get();
        if (t->bDrag || (copy && copy->Parent() && copy->Parent()->Name() == "ActiveItemHolder"))
            return true;
    }
    return false;
}

// One try more on `what` (at most kMaxTries): a drag from it to `to`, resting `hold` seconds.
bool DragFrom(const char* what, rt::Vec2 to, double seconds, double hold, const char* label) {
    rt::GameObject* go = Named(what);
    rt::Vec2 from;
    if (!go || !Autoplay::ScreenOf(go, from)) return false;
    // in assist mode the toy is tapped, and a tap lands on the screen: the strip's toys slide
    // in from above it, so the tap waits until they are there
    if (ParentSettings::AssistMode() && (from.y < 0 || from.y > float(rt::Screen::height)))
        return false;
    int& tries = Autoplay::Tries(go->Id());
    if (tries >= kMaxTries) return false;
    ++tries;
    rt::Log(std::string("autoplay: ") + label);
    Autoplay::Drag(from, to, seconds, hold);
    Autoplay::After(seconds + hold + 0.6);
    return true;
}

bool TapTap() {
    rt::GameObject* tap = Named("Canvas/ShowerTap");
    if (!tap || !Autoplay::Tap(tap)) return false;
    Autoplay::After(1.0);
    return true;
}

void PlayBath() {
    if (Autoplay::Blocked()) return;
    if (rt::GameObject* next = Autoplay::FindButton("ButtonNextClicked")) {
        if (Autoplay::Tap(next)) Autoplay::After(3.0);
        return;
    }
    auto* mg = rt::E().FindObjectOfType<Minigame2>();
    if (!mg || Busy()) {
        Autoplay::After(0.2);
        return;
    }
    const int gate = CleaningTool::OneToolEnabledNo;
    switch (mg->phase) {
        case 0:
        case 5:
        case 7:
            if (TapTap()) return;
            break;
        case 2:
            if (DragFrom("Canvas/TopMenu/View/Content/Duck", ScreenAt("Canvas/BathWater/ToyPlace"),
                         0.6, 0.3, "drag a toy into the tub"))
                return;
            break;
        case 3:
            if (gate == 1 && DragFrom("Canvas/Soap", ScreenAt("Canvas/BabyShapes/SoapArea"), 0.5,
                                      5.6, "soap the baby"))
                return;
            if (gate == 2 && DragFrom("Canvas/Shampoo", ScreenAt("Canvas/BabyShapes/ShampooSpot"),
                                      0.5, 0.6, "shampoo over the head"))
                return;
            break;
        case 4:
            if (rt::GameObject* rub = Named("Canvas/ShampooDrop/HeadRub");
                rub && rub->ActiveInHierarchy()) {
                rt::Vec2 c;
                if (Autoplay::ScreenOf(rub, c) && Autoplay::Tries(rub->Id()) < kMaxTries) {
                    ++Autoplay::Tries(rub->Id());
                    rt::Log("autoplay: rub the shampoo into the head");
                    const float dx = 110 * rt::Screen::CanvasScale();
                    Autoplay::Drag({c.x - dx, c.y}, {c.x + dx, c.y}, 3.0, 0.1);
                    Autoplay::After(3.0 + 0.1 + 0.5);
                    return;
                }
            }
            if (gate == 2 && DragFrom("Canvas/Shampoo", ScreenAt("Canvas/BabyShapes/ShampooSpot"),
                                      0.5, 0.6, "shampoo over the head"))
                return;
            break;
        case 9:
            if (gate == 3) {
                rt::Vec2 p = ScreenAt("Canvas/Plug");
                if (DragFrom("Canvas/Plug", {p.x, p.y - 60}, 0.3, 0.4, "pull the plug")) return;
            }
            break;
        case 11:
            if (gate == 4 && DragFrom("Canvas/Towel", ScreenAt("Canvas/BabyShapes/TowelArea"), 0.5,
                                      3.5, "dry the baby"))
                return;
            break;
        default:
            break;
    }
    Autoplay::After(0.3);
}

const bool kPlayer = Autoplay::Register("Minigame 2", &PlayBath);

}  // namespace
}  // namespace nursery
