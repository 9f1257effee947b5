// Nursery: a baby-care game for small children. This is the whole binary: the engine's app
// loop with the game's first scene, its start-up options, its dump and its autoplay.
// On Android SDL_main.h renames main to SDL_main, exported from libmain.so with C linkage, which
// is what SDL's Java activity looks up and calls once the app starts; elsewhere it is main.
#include <SDL_main.h>

#include "app/GameMain.h"

int main(int argc, char* argv[]) { return nursery::RunGame(argc, argv); }
