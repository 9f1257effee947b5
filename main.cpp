// Nursery: a baby-care game for small children. This is the whole binary: the engine's app
// loop with the game's first scene, its start-up options, its dump and its autoplay.
#include "app/GameMain.h"

int main(int argc, char** argv) { return nursery::RunGame(argc, argv); }
