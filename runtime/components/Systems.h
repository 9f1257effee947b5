// The engine's own per-frame work, hooked into the frame loop (see the frame order in
// Engine.h): canvas layout (step 1), posted messages and input events (step 2), animators and
// particles (step 8). Drawing (step 10) is hooked by the app, which knows when a picture is
// wanted.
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
