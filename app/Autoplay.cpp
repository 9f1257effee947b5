#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/GameData.h"
#include "app/ParentSettings.h"
#include "dragdrop/CleaningTool.h"
#include "dragdrop/DirtyClothes.h"
#include "dragdrop/DragItem.h"
#include "dragdrop/MoveToy.h"
#include "dragdrop/Spoon.h"
#include "menus/ItemAction.h"
#include "menus/RightMenuItem.h"
#include "menus/TopMenuItem.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"

namespace nursery {

namespace {

// A press, a glide to the target, a short rest there (so a toy that trails the finger catches
// up), and the release: raw pointer events, one step per frame.
struct Gesture {
    bool active = false;
    rt::Vec2 from, to;
    double start = 0, moveEnd = 0, holdEnd = 0;
    float circle = 0;  // radius of the circling during the rest, pixels; 0: held still
    bool taps = false;  // assist mode: a tap on the tool, then one at the target at moveEnd
};

struct PlayerState {
    std::string scene;
    double sceneStart = 0;
    double nextActionAt = 0;
    Gesture gesture;
    std::map<uint64_t, int> tries;  // per object, this scene
    std::map<int, int> entered;     // minigame number -> times its scene was entered this run
};

// The minigame number a scene plays ("Minigame 5A" and "Minigame 5B" are both number 4); -1
// for the other scenes.
int MinigameOfScene(const std::string& scene) {
    const std::string prefix = "Minigame ";
    if (scene.rfind(prefix, 0) != 0 || scene.size() <= prefix.size()) return -1;
    return std::atoi(scene.c_str() + prefix.size()) - 1;
}

std::map<std::string, Autoplay::Player>& Players() {
    static std::map<std::string, Autoplay::Player> players;
    return players;
}

PlayerState& S() {
    static PlayerState s;
    return s;
}

constexpr double kSettle = 1.5;  // seconds after a scene load before the first action

}  // namespace

bool Autoplay::Register(const std::string& scene, Player player) {
    Players()[scene] = player;
    return true;
}

Autoplay::Player Autoplay::PlayerFor(const std::string& scene) {
    auto it = Players().find(scene);
    return it == Players().end() ? nullptr : it->second;
}

void Autoplay::Reset() { S() = PlayerState{}; }

void Autoplay::After(double seconds) { S().nextActionAt = rt::GameTime() + seconds; }

double Autoplay::SceneTime() { return rt::GameTime() - S().sceneStart; }

int& Autoplay::Tries(uint64_t id) { return S().tries[id]; }

rt::Vec2 Autoplay::WorldToScreen(rt::Vec3 w) {
    rt::Camera* cam = rt::Camera::Main();
    if (!cam) return {w.x, w.y};
    rt::Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

bool Autoplay::Blocked() {
    rt::GameObject* go = rt::E().Find("Canvas/BlockAll");
    if (!go) return false;
    auto* g = go->GetComponent<rt::CanvasGroup>();
    return g && g->Enabled() && g->blocksRaycasts;
}

rt::GameObject* Autoplay::FindButton(const std::string& method, int arg) {
    for (rt::Button* b : ActiveOfType<rt::Button>()) {
        if (!b->IsActiveAndEnabled() || !b->interactable) continue;
        for (auto& binding : b->onClick)
            if (binding.method == method && (arg < 0 || binding.arg.i == arg))
                return b->gameObject();
    }
    return nullptr;
}

bool Autoplay::ScreenOf(rt::GameObject* go, rt::Vec2& out) {
    if (!go || !rt::Camera::Main()) return false;
    rt::Rect r = go->LocalRect();
    rt::Vec2 w = go->WorldMatrix().Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    out = WorldToScreen({w.x, w.y, 0});
    return true;
}

// The first slot whose minigame has a scene in this build (toys first, since its player is the
// most complete); -1 when none has.
int Autoplay::PickSlot() {
    // asked once per scene name: a damaged scene is reported once, not at every look
    static std::map<std::string, bool> known;
    auto available = [](const std::string& scene) {
        auto it = known.find(scene);
        if (it == known.end()) it = known.emplace(scene, rt::E().SceneAvailable(scene)).first;
        return it->second;
    };
    // minigame n is played in "Minigame n+1"; number 4 in "Minigame 5A" and "Minigame 5B"
    auto scenes = [](int n) -> std::vector<std::string> {
        if (n == 4) return {"Minigame 5A", "Minigame 5B"};
        return {"Minigame " + std::to_string(n + 1)};
    };
    auto playable = [&](int n) {
        auto all = scenes(n);
        return std::all_of(all.begin(), all.end(), available);
    };
    auto played = [&](int n) {
        auto all = scenes(n);
        return std::all_of(all.begin(), all.end(), [](auto& s) { return PlayerFor(s) != nullptr; });
    };
    // of the slots with a player, the one whose minigame was played least often (the earlier
    // slot on a tie), so that a long run comes round to every minigame offered
    const auto& active = GameData::activeMinigames;
    int best = -1;
    for (size_t i = 0; i < active.size(); ++i)
        if (playable(active[i]) && played(active[i]) &&
            (best < 0 || S().entered[active[i]] < S().entered[active[size_t(best)]]))
            best = int(i);
    if (best >= 0) return best;
    for (size_t i = 0; i < active.size(); ++i)
        if (playable(active[i])) return int(i);
    return -1;
}

namespace {
// A tap at a screen point, logged in reference pixels from the top left as an input script
// writes it ("autoplay: tap X Y at T s").
void TapPoint(rt::Vec2 p) {
    const float s = rt::Screen::CanvasScale();
    char line[96];
    std::snprintf(line, sizeof line, "autoplay: tap %.1f %.1f at %.3f s",
                  (p.x - rt::Screen::width * 0.5f) / s + 960.0f, (rt::Screen::height - p.y) / s,
                  rt::GameTime());
    rt::Log(line);
    rt::PointerTapAt(p);
}
}  // namespace

bool Autoplay::Tap(rt::GameObject* go) {
    rt::Vec2 p;
    if (!ScreenOf(go, p)) return false;
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", rt::GameTime());
    rt::Log("autoplay: tap " + go->Path() + at);
    rt::PointerTapAt(p);
    return true;
}

namespace {
// Whether a drag from `from` would take one of the carried tools, which assist mode places by
// tapping (the ones that work while held, the soap, the towel, the toothbrush, the stirring
// spoon, stay where they are tapped down and work there).
bool CarriedToolAt(rt::Vec2 from) {
    rt::GameObject* go = rt::HandlerObject(rt::Input::Get().Raycast(from), rt::kBeginDrag);
    return go && (go->GetComponent<DragItem>() || go->GetComponent<MoveToy>() ||
                  go->GetComponent<DirtyClothes>() || go->GetComponent<CleaningTool>() ||
                  go->GetComponent<Spoon>() || go->GetComponent<TopMenuItem>() ||
                  go->GetComponent<RightMenuItem>());
}

// Whether a drag from `from` would start one of the scene's drag actions (rubbing the head or
// the cream, the blanket, the cradle), which assist mode does on a tap.
bool DragActionAt(rt::Vec2 from) {
    rt::GameObject* go = rt::HandlerObject(rt::Input::Get().Raycast(from), rt::kDrag);
    auto* a = go ? go->GetComponent<ItemAction>() : nullptr;
    return a && a->bDragForAction && a->bEnabled;
}

void StartGesture(rt::Vec2 from, rt::Vec2 to, double seconds, double hold, float circle) {
    Gesture& g = S().gesture;
    g.active = true;
    g.from = from;
    g.to = to;
    g.start = rt::GameTime();
    g.moveEnd = g.start + seconds;
    g.holdEnd = g.moveEnd + hold;
    g.circle = circle;
    // assist mode places a carried tool with two taps, as a child would there, and does a drag
    // action with one tap on it: nothing is dragged
    const bool inPlace = from.x == to.x && from.y == to.y && circle == 0;  // a press and release
    if (ParentSettings::AssistMode() && !CarriedToolAt(from) && (inPlace || DragActionAt(from))) {
        TapPoint(from);
        g.active = false;
        return;
    }
    g.taps = ParentSettings::AssistMode() && CarriedToolAt(from);
    if (g.taps)
        TapPoint(from);
    else
        rt::Input::Get().Push({rt::RawInput::Down, from});
}
}  // namespace

void Autoplay::Drag(rt::Vec2 from, rt::Vec2 to, double seconds, double hold) {
    StartGesture(from, to, seconds, hold, 0);
}

void Autoplay::DragAndCircle(rt::Vec2 from, rt::Vec2 to, double seconds, double circling,
                             float radius) {
    StartGesture(from, to, seconds, circling, radius);
}

bool Autoplay::GestureRunning() { return S().gesture.active; }

void Autoplay::FeedGesture() {
    Gesture& g = S().gesture;
    if (!g.active) return;
    const double now = rt::GameTime();
    if (g.taps) {
        if (now >= g.moveEnd && !rt::PointerBusy()) {
            TapPoint(g.to);
            g.active = false;
        }
        return;
    }
    if (now < g.moveEnd) {
        float t =
            float(std::clamp((now - g.start) / std::max(1e-6, g.moveEnd - g.start), 0.0, 1.0));
        rt::Input::Get().Push({rt::RawInput::Move, g.from + (g.to - g.from) * t});
    } else if (now < g.holdEnd) {
        const double a = 2 * 3.14159265358979 * 1.5 * (now - g.moveEnd);
        const rt::Vec2 round{g.circle * float(std::cos(a)), g.circle * float(std::sin(a))};
        rt::Input::Get().Push({rt::RawInput::Move, g.to + round});
    } else {
        rt::Input::Get().Push({rt::RawInput::Up, g.to});
        g.active = false;
    }
}

void Autoplay::Frame() {
    PlayerState& s = S();
    const std::string name = rt::E().ActiveSceneName();
    if (name != s.scene) {
        s.scene = name;
        if (const int n = MinigameOfScene(name); n >= 0) ++s.entered[n];
        s.sceneStart = rt::GameTime();
        s.nextActionAt = s.sceneStart + kSettle;
        s.tries.clear();
    }
    FeedGesture();
    if (GestureRunning() || rt::PointerBusy() || rt::GameTime() < s.nextActionAt) return;
    if (rt::E().HasPendingLoad()) return;
    // headless runs may not have drawn this scene yet: lay the canvases out before measuring
    rt::DrawList::Build(true);
    if (Player play = PlayerFor(name))
        play();
    else
        PlayWithoutPlayer();
}

namespace {

void PlayHome() {
    if (Autoplay::Blocked()) return;
    // a pop-up over the home scene is answered first, as a child would
    if (rt::GameObject* b = rt::E().Find(
            "Canvas/PopUps/DailyReward/AnimationHolder/Body/ContentHolder/ButtonCollect")) {
        if (Autoplay::Tap(b)) Autoplay::After(2.0);
        return;
    }
    if (rt::GameObject* b = rt::E().Find(
            "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/ButtonLater")) {
        if (Autoplay::Tap(b)) Autoplay::After(2.0);
        return;
    }
    rt::GameObject* play = rt::E().Find("Canvas/PlayButton");
    if (!play) play = Autoplay::FindButton("btnPlayClick");
    if (Autoplay::Tap(play)) Autoplay::After(3.0);  // still here after 3 s: tap again
}

void PlaySelect() {
    if (Autoplay::Blocked()) return;
    const int slot = Autoplay::PickSlot();
    if (slot < 0) {
        rt::Log("autoplay: no minigame offered here has a scene in this build; waiting");
        Autoplay::After(1e9);
        return;
    }
    rt::GameObject* baby = rt::E().Find("Canvas/Slots/Slot" + std::to_string(slot) + "/Baby");
    if (!baby || !FindHandler(baby, rt::kPointerClick))
        baby = Autoplay::FindButton("ButtonBabyClicked", slot);
    if (Autoplay::Tap(baby)) Autoplay::After(3.0);
}

const bool kHomePlayer = Autoplay::Register("HomeScene", &PlayHome);
const bool kSelectPlayer = Autoplay::Register("SelectMinigame", &PlaySelect);

}  // namespace

void Autoplay::PlayWithoutPlayer() {
    // a scene nobody plays yet (a minigame without its player): back home after a short look
    if (SceneTime() < 4.0 || Blocked()) return;
    if (Tap(FindButton("ButtonHomeClicked"))) After(3.0);
}

void AutoplayFrame() { Autoplay::Frame(); }

}  // namespace nursery
