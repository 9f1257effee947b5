// Autoplay for --autoplay runs: one player per scene taps and drags through real pointer
// events, the way a child would (home → selection → toys on shelves → Next → ...). It waits
// for the click blocker, for gestures and flights to finish, and retries what did not work.
#pragma once
#include <string>

#include "runtime/core/Math.h"

namespace rt {
class GameObject;
}

namespace nursery {

class Autoplay {
  public:
    static void Frame();  // once per frame, before the engine's frame
    static void Reset();  // forget the player's progress (tests, a new run)

    // What the players look at; public for tests.
    static bool Blocked();  // the scene's blocker is on
    static rt::GameObject* FindButton(const std::string& method, int arg = -1);  // by binding
    static bool ScreenOf(rt::GameObject* go, rt::Vec2& out);  // centre of its rectangle
    static int PickSlot();                                    // the toys slot, else 0

  private:
    static void PlayHome();
    static void PlaySelect();
    static void PlayToys();
    static void PlayOther();
    static bool Tap(rt::GameObject* go);
    static void Drag(rt::Vec2 from, rt::Vec2 to, double seconds, double hold);
    static bool GestureRunning();
    static void FeedGesture();
};

// The hook the game's main installs as rt::GameHooks::autoplayFrame.
void AutoplayFrame();

}  // namespace nursery
