// The nursery binary: start-up of every engine module, the main loop (a window, headless on the
// virtual clock, or a recorded session played again), screenshots, dumps and shutdown. The
// command line is CommandLine.h, the SDL side SdlBackend.h, the dump Dump.h, scripted input
// ScriptedInput.h and recorded sessions Session.h; the frame itself is Engine::Frame.
// Tests use the same functions through a headless AppOptions.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/platform/CommandLine.h"
#include "runtime/platform/Dump.h"
#include "runtime/platform/ScriptedInput.h"

namespace rt {

// What the game adds to the engine's binary.
struct GameHooks {
    std::string firstScene;
    // scenes that take no input and only lead on to the next one (the first scene, a splash):
    // when the scene one of them loads next cannot be loaded, the run ends with one line
    // instead of leaving the child on a screen that never changes
    std::vector<std::string> leadOnScenes;
    // the game's own check of the start options ("" when they are fine, else why not); a
    // refused run ends with code 2 before anything starts
    std::function<std::string(const AppOptions&)> checkOptions;
    std::function<void(const AppOptions&)> configure;  // before the first scene loads
    std::function<nlohmann::json()> dumpState;         // game state for --dump
    std::function<void()> autoplayFrame;               // once per frame with --autoplay
};

int RunApp(int argc, char** argv, const GameHooks& hooks);

// ---- pieces of the loop, shared with the test harness ----------------------------------------
bool InitRuntime(const AppOptions& opt, const GameHooks& hooks);
// One frame: window events (or the recorded frame's events), scripted input and autoplay,
// Engine::Frame with the step of the clock (wall clock in a window, the virtual step headless,
// the recorded step in a replay), sound, screenshots, then the frame is shown.
void StepFrame();
bool ReplayFinished();  // a replay has played its last recorded frame
void ShutdownRuntime();
const AppOptions& CurrentOptions();
const GameHooks& CurrentHooks();

}  // namespace rt
