// Autoplay for --autoplay runs: one player per scene taps and drags through real pointer
// events, the way a child would (home → selection → a minigame → Next → ...). It waits for the
// click blocker, for gestures and flights to finish, and retries what did not work.
//
// The players are found by scene name in a table. A minigame's player lives beside its
// controller (minigames/Minigame6Autoplay.cpp) and registers itself there:
//   static const bool kPlayer = Autoplay::Register("Minigame 6", &PlayToys);
// Registration runs from a static initialiser, like the class tables (RT_REGISTER); the game's
// code is an object library, so every file and its registrations are linked in. A scene with
// no player is left through its Home button after a short look.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Math.h"

namespace nursery {

class Autoplay {
  public:
    // Called once a frame while its scene is active and nothing else is under way: no gesture
    // of the player's, no press, no scene load pending, and the wait asked for by After() over.
    using Player = void (*)();
    static bool Register(const std::string& scene, Player player);  // true: for static inits
    static Player PlayerFor(const std::string& scene);              // nullptr: none

    static void Frame();  // once per frame, before the engine's frame
    static void Reset();  // forget the player's progress (tests, a new run)

    // What the players use.
    static bool Blocked();  // the scene's blocker is on
    static rt::GameObject* FindButton(const std::string& method, int arg = -1);  // by binding
    static bool ScreenOf(rt::GameObject* go, rt::Vec2& out);  // centre of its rectangle
    static rt::Vec2 WorldToScreen(rt::Vec3 world);
    static bool Tap(rt::GameObject* go);  // logged as "autoplay: tap PATH at T s"
    // A press, a glide to the target over `seconds`, a rest there of `hold` seconds, and the
    // release: raw pointer events, one step per frame.
    static void Drag(rt::Vec2 from, rt::Vec2 to, double seconds, double hold);
    // The same, but the rest is spent circling `to` at `radius` pixels, one and a half turns a
    // second (stirring a bowl): the pointer moves in every frame of it.
    static void DragAndCircle(rt::Vec2 from, rt::Vec2 to, double seconds, double circling,
                              float radius);
    static void After(double seconds);  // the next call of the player, at the earliest
    static double SceneTime();          // seconds since this scene became active
    static int& Tries(uint64_t id);     // a count per object id, forgotten at every new scene
    static int
    PickSlot();  // a slot whose minigame has a player (the least played), else any playable
    template <class T>
    static std::vector<T*> ActiveOfType() {  // the active ones in the active scene
        std::vector<T*> out;
        if (rt::Scene* s = rt::E().ActiveScene())
            for (auto& r : s->Roots()) r->GetComponentsInChildren<T>(out, false);
        return out;
    }

  private:
    static bool GestureRunning();
    static void FeedGesture();
    static void PlayWithoutPlayer();
};

// The hook the game's main installs as rt::GameHooks::autoplayFrame.
void AutoplayFrame();

}  // namespace nursery
