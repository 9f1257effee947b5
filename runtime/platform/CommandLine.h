// The nursery binary's command line. Every value is checked here, before anything starts: a bad
// one gets one line on stderr naming the option and what it wants, and the binary exits with
// code 2 (RunApp). Files named by options are looked at now too (an input script or a session
// to replay is read and parsed, a log must be writable, the folder of an output must exist), so
// a mistake never surfaces halfway through a run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/platform/ScriptedInput.h"
#include "runtime/platform/Session.h"

namespace rt {

struct AppOptions {
    bool headless = false;
    bool render = false;  // headless: draw every frame (default: only frames that are
                          // looked at, i.e. screenshots; a window always draws)
    double seconds = -1;  // stop after this much game time (headless default 10)
    std::optional<uint64_t> seed;
    int width = 1920, height = 1080;
    std::string scene;         // start here instead of the game's first scene
    int slot = -1, baby = -1;  // as if picked in the selection scene (checked by the game)
    std::string inputFile;
    std::vector<ScriptedEvent> input;  // the parsed --input script
    std::vector<std::pair<double, std::string>> screenshots;
    std::string dumpPath, logPath, audioOut, dataDir;
    std::string channel;  // answers of the desktop stand-in for the native layer
    int age = -1;
    bool autoplay = false;
    bool checkAssets = false;
    bool listClasses = false;  // print every registered class name and stop
    std::string assetsDir;          // the assets folder instead of the one beside the binary
    std::string recordFile;         // --record: the window session is written here
    std::string replayFile;         // --replay: that session is played again, headless
    std::optional<Session> replay;  // the parsed --replay file
    double frameTime = 1.0 / 60;    // virtual clock step
};

// Parses and checks the command line; nullopt after one message on stderr for a bad one.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv);

// Strict number readers for command-line values and script files: the whole text must be the
// number, finite and in range.
std::optional<double> ParseFiniteNumber(const std::string& text);
std::optional<long long> ParseWholeNumber(const std::string& text);

}  // namespace rt
