// The game's entry: the engine's app loop with the game's first scene, start-up options, dump
// of the game state and the autoplay players.
#pragma once
#include "runtime/platform/App.h"

namespace nursery {
int RunGame(int argc, char** argv);
rt::GameHooks Hooks();  // what RunGame adds to the engine's loop (benchmarks run it in-process)
}  // namespace nursery
