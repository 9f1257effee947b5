// The nursery binary: command line, start-up of every engine module, the main loop (window or
// headless on the virtual clock), scripted input, autoplay, screenshots, dumps and shutdown.
// Tests use the same functions through a headless AppOptions.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

struct AppOptions {
    bool headless = false;
    bool render = false;  // headless: draw every frame (default: only frames that are
                          // looked at, i.e. screenshots; a window always draws)
    double seconds = -1;  // stop after this much game time (headless default 10)
    std::optional<uint64_t> seed;
    int width = 1920, height = 1080;
    std::string scene;         // start here instead of the game's first scene
    int slot = -1, baby = -1;  // as if picked in the selection scene
    std::string inputFile;
    std::vector<std::pair<double, std::string>> screenshots;
    std::string dumpPath, logPath, audioOut, dataDir;
    std::string channel;  // answers of the desktop stand-in for the native layer
    int age = -1;
    bool autoplay = false;
    bool checkAssets = false;
    bool listClasses = false;     // print every registered class name and stop
    std::string assetsDir;        // override both asset roots
    double frameTime = 1.0 / 60;  // virtual clock step
};

// What the game adds to the engine's binary.
struct GameHooks {
    std::string firstScene;
    std::function<void(const AppOptions&)> configure;  // before the first scene loads
    std::function<nlohmann::json()> dumpState;         // game state for --dump
    std::function<void()> autoplayFrame;               // once per frame with --autoplay
};

// Parses the command line; nullopt and a message on stderr for a bad one.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv);

int RunApp(int argc, char** argv, const GameHooks& hooks);

// ---- pieces of the loop, shared with the test harness ----------------------------------------
bool InitRuntime(const AppOptions& opt, const GameHooks& hooks);
void StepFrame();  // one frame of the current clock (virtual when headless)
void ShutdownRuntime();
const AppOptions& CurrentOptions();
nlohmann::json DumpState();  // scene tree, settings and game state
bool WriteDump(const std::string& path);

// Scripted input ("T tap X Y", "T drag X1 Y1 X2 Y2 D", "T down/move/up X Y", "T back",
// "T focus off|on"; X Y in reference pixels 1920x1080 from the top left, or @Path/To/Object).
struct ScriptedEvent {
    double time = 0;
    std::string kind;  // tap, down, move, up, drag, back, focus
    std::string a, b;  // targets: "x y" pairs or "@Path"
    double duration = 0;
    bool on = true;
};
std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text,
                                                           std::string* error);
void QueueScriptedEvents(std::vector<ScriptedEvent> events);  // times are game seconds from now
Vec2 ReferenceToScreen(Vec2 refTopLeft);  // reference pixel → screen pixel (y up)
std::optional<Vec2> ObjectScreenCentre(const std::string& path);

// Pointer helpers for autoplay players and tests: they queue real raw pointer events.
void PointerTapAt(Vec2 screen);
void PointerDragPath(Vec2 from, Vec2 to, double seconds);  // across the coming frames
bool PointerBusy();                                        // a queued gesture is still running

}  // namespace rt
