// A recorded window session (--record FILE) and its replay (--replay FILE): what a run needs to
// happen again exactly, headless, down to the same --dump. The file is text, one item a line:
//
//   nursery session 1
//   seed 8071223                     the random generator's seed
//   size 1024 768                    the screen in pixels
//   scene Minigame 6                 optional: the start options that shape the run
//   slot 0 / baby 2 / channel hw / age 12
//   settings {"SoundOn":1}           the settings the run started with (one JSON line)
//   frame 0.016667                   a frame and its time step in seconds; the events below it
//   down 512 300                     are queued before that frame (screen pixels, y up):
//   move 530 310 / up 530 310        pointer, "back", "focus off|on", "resize W H"
//
// Numbers keep every digit, so the replay steps the very same clock. The recorder writes each
// frame as it ends, so a run that dies still leaves its session up to its last frame.
#pragma once
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/Input.h"

namespace rt {

struct SessionEvent {
    RawInput input{RawInput::Move, {}};
    bool resize = false;  // a window size change to input.pos (width, height)
};

struct SessionFrame {
    double dt = 0;
    std::vector<SessionEvent> events;
};

struct Session {
    uint64_t seed = 0;
    int width = 0, height = 0;
    std::string scene, channel;
    int slot = -1, baby = -1, age = -1;
    nlohmann::json settings = nlohmann::json::object();
    std::vector<SessionFrame> frames;
};

// The session of a file's text; nullopt and "line N: what is wrong" for a bad file.
std::optional<Session> ParseSession(const std::string& text, std::string* error);

class SessionRecorder {
  public:
    // Writes the header; false when the file cannot be written.
    bool Start(const std::string& path, const Session& header);
    void Frame(double dt, const std::vector<SessionEvent>& events);  // writes one frame
    bool Active() const { return out_.is_open(); }
    void Finish();

  private:
    std::ofstream out_;
};

}  // namespace rt
