// A phone's events played to the real game: the game runs in a child of the test process
// (headless, on the offscreen renderer and the loopback sound device, through the same start,
// frame and shutdown the binary uses), and the test pushes onto SDL's queue, before a frame's
// event pump, exactly the events SDL delivers on Android: fingers from 0 to 1, the app going to
// the background and back, a lost renderer, low memory, termination, the back key. What the
// child finds is written to files in its folder and read by the test afterwards.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Math.h"
#include "tests/e2e/e2e_support.h"

namespace e2e::phone {

// Runs `play` in a child process that started the game as `nursery --headless --seed 1
// --data-dir DIR/data ARGS` (the game's own first scene unless ARGS name one); after it the
// child shuts the game down as the binary does (settings saved, capture written). Returns the
// child's exit code: 0, or 3 when the game did not start, -9 when it outlived `timeout` seconds
// of wall time. `play` may end the child itself (a termination).
int PlayInChild(const TempDir& dir, std::vector<std::string> args,
                const std::function<void()>& play, double timeout = 120);

// ---- in the child -------------------------------------------------------------------------
void Frames(int n);                                      // n frames of the game's own loop
void Finger(Uint32 type, SDL_FingerID id, float x, float y);  // 0..1 from the top left
void Mouse(Uint32 type, int x, int y);                   // left button, pixels from the top left
void App(Uint32 type);                                   // a lifecycle or renderer event
void Key(SDL_Keycode key);                               // pressed and released
// The centre of the object at path (as in a dump), pixels from the top left; {-1, -1} if none.
rt::Vec2 PixelOf(const std::string& path);
void Write(const std::string& path, const json& j);

}  // namespace e2e::phone
