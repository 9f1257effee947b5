// The game's entry: the engine's app loop with the game's first scene, start-up options, dump
// of the game state and the autoplay players.
#pragma once

namespace nursery {
int RunGame(int argc, char** argv);
}
