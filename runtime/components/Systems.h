// The engine's own per-frame work, hooked into the frame loop (see the frame order in
// Engine.h): canvas layout (step 1), posted messages and input events (step 2), animators and
// particles (step 8), and around a scene load (step 13) the pages of pictures: a new scene for
// the sprite library before the scene is built, and after it the pages no loaded scene's
// picture wants are freed. Drawing (step 10) is hooked by the app, which knows when a picture
// is wanted.
//
// Every program that runs frames calls InstallSystems() once before its first frame: the game's
// start (rt::Init in App.cpp), the test runner (tests/main.cpp) and the benchmarks. They are not
// installed by static initialisers, which would run only while the engine is linked as object
// files (a static library drops an object file nothing refers to). Calling it again does
// nothing.
#pragma once

namespace rt {

void InstallSystems();

}  // namespace rt
