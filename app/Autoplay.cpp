#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/GameData.h"
#include "dragdrop/MoveToy.h"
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
};

struct PlayerState {
    std::string scene;
    double sceneStart = 0;
    double nextActionAt = 0;
    Gesture gesture;
    std::map<uint64_t, int> attempts;  // drags tried per toy
};

PlayerState& S() {
    static PlayerState s;
    return s;
}

constexpr double kSettle = 1.5;  // seconds after a scene load before the first action
constexpr int kMaxAttempts = 6;  // drags per toy before it is left alone

void After(double seconds) { S().nextActionAt = rt::GameTime() + seconds; }

rt::Vec2 WorldToScreen(rt::Vec3 w) {
    rt::Camera* cam = rt::Camera::Main();
    if (!cam) return {w.x, w.y};
    rt::Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

template <class T>
std::vector<T*> ActiveOfType() {
    std::vector<T*> out;
    if (rt::Scene* s = rt::E().ActiveScene())
        for (auto& r : s->Roots()) r->GetComponentsInChildren<T>(out, false);
    return out;
}

bool InTargets(const MoveToy* t, const rt::GameObject* parent) {
    for (auto& h : t->TargetPoint)
        if (h.Get() && h.Get() == parent) return true;
    return false;
}

rt::GameObject* FreeSlot(const MoveToy* t) {
    for (auto& h : t->TargetPoint)
        if (rt::GameObject* slot = h.Get())
            if (slot->ChildCount() == 0 && slot->ActiveInHierarchy()) return slot;
    return nullptr;
}

}  // namespace

void Autoplay::Reset() { S() = PlayerState{}; }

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
    auto playable = [&](int n) {
        return n == 4 ? available("Minigame 5A") && available("Minigame 5B")
                      : available("Minigame " + std::to_string(n + 1));
    };
    const auto& active = GameData::activeMinigames;
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i] == 5 && playable(5)) return int(i);
    for (size_t i = 0; i < active.size(); ++i)
        if (playable(active[i])) return int(i);
    return -1;
}

bool Autoplay::Tap(rt::GameObject* go) {
    rt::Vec2 p;
    if (!ScreenOf(go, p)) return false;
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", rt::GameTime());
    rt::Log("autoplay: tap " + go->Path() + at);
    rt::PointerTapAt(p);
    return true;
}

void Autoplay::Drag(rt::Vec2 from, rt::Vec2 to, double seconds, double hold) {
    Gesture& g = S().gesture;
    g.active = true;
    g.from = from;
    g.to = to;
    g.start = rt::GameTime();
    g.moveEnd = g.start + seconds;
    g.holdEnd = g.moveEnd + hold;
    rt::Input::Get().Push({rt::RawInput::Down, from});
}

bool Autoplay::GestureRunning() { return S().gesture.active; }

void Autoplay::FeedGesture() {
    Gesture& g = S().gesture;
    if (!g.active) return;
    const double now = rt::GameTime();
    if (now < g.moveEnd) {
        float t =
            float(std::clamp((now - g.start) / std::max(1e-6, g.moveEnd - g.start), 0.0, 1.0));
        rt::Input::Get().Push({rt::RawInput::Move, g.from + (g.to - g.from) * t});
    } else if (now < g.holdEnd) {
        rt::Input::Get().Push({rt::RawInput::Move, g.to});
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
        s.sceneStart = rt::GameTime();
        s.nextActionAt = s.sceneStart + kSettle;
        s.attempts.clear();
    }
    FeedGesture();
    if (GestureRunning() || rt::PointerBusy() || rt::GameTime() < s.nextActionAt) return;
    if (rt::E().HasPendingLoad()) return;
    // headless runs may not have drawn this scene yet: lay the canvases out before measuring
    rt::DrawList::Build(true);
    if (name == "HomeScene")
        PlayHome();
    else if (name == "SelectMinigame")
        PlaySelect();
    else if (name == "Minigame 6")
        PlayToys();
    else if (name.rfind("Minigame ", 0) == 0)
        PlayOther();
}

void Autoplay::PlayHome() {
    if (Blocked()) return;
    // a pop-up over the home scene is answered first, as a child would
    if (rt::GameObject* b = rt::E().Find(
            "Canvas/PopUps/DailyReward/AnimationHolder/Body/ContentHolder/ButtonCollect")) {
        if (Tap(b)) After(2.0);
        return;
    }
    if (rt::GameObject* b = rt::E().Find(
            "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/ButtonLater")) {
        if (Tap(b)) After(2.0);
        return;
    }
    rt::GameObject* play = rt::E().Find("Canvas/PlayButton");
    if (!play) play = FindButton("btnPlayClick");
    if (Tap(play)) After(3.0);  // still here after 3 s: tap again
}

void Autoplay::PlaySelect() {
    if (Blocked()) return;
    const int slot = PickSlot();
    if (slot < 0) {
        rt::Log("autoplay: no minigame offered here has a scene in this build; waiting");
        After(1e9);
        return;
    }
    rt::GameObject* baby = rt::E().Find("Canvas/Slots/Slot" + std::to_string(slot) + "/Baby");
    if (!baby || !FindHandler(baby, rt::kPointerClick))
        baby = FindButton("ButtonBabyClicked", slot);
    if (Tap(baby)) After(3.0);
}

void Autoplay::PlayToys() {
    if (Blocked()) return;
    if (rt::GameObject* next = FindButton("ButtonNextClicked")) {
        if (Tap(next)) After(3.0);
        return;
    }
    std::vector<MoveToy*> toys = ActiveOfType<MoveToy>();
    // wait while a toy follows a finger, glides back or is still flying into its slot
    for (MoveToy* t : toys) {
        if (t->bDrag || t->bMovingBack) return;
        if (t->bIskoriscen && !InTargets(t, t->gameObject()->Parent())) return;
    }
    for (MoveToy* t : toys) {
        if (t->bIskoriscen || t->TargetPoint.empty()) continue;
        int& tries = S().attempts[t->gameObject()->Id()];
        if (tries >= kMaxAttempts) continue;
        rt::GameObject* slot = FreeSlot(t);
        if (!slot) continue;
        rt::Vec2 from = WorldToScreen(t->gameObject()->Position());
        rt::Vec2 to = WorldToScreen(slot->Position());
        ++tries;
        rt::Log("autoplay: drag " + t->gameObject()->Name() + " to " + slot->Path());
        Drag(from, to, 0.6, 0.35);
        After(0.6 + 0.35 + 0.5);
        return;
    }
    After(0.5);
}

void Autoplay::PlayOther() {
    // no player for this minigame: go back after a short look
    if (rt::GameTime() - S().sceneStart < 4.0 || Blocked()) return;
    if (Tap(FindButton("ButtonHomeClicked"))) After(3.0);
}

void AutoplayFrame() { Autoplay::Frame(); }

}  // namespace nursery
