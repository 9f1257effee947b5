// One-line UTF-8 log of the game: stdout (logcat on Android), an optional file, and capture
// hooks for tests. Every line is written whole; no line ever contains a line feed.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Writes one line: line feeds become spaces, invalid UTF-8 becomes U+FFFD.
void Log(std::string_view line);
// Writes the line only the first time the process logs exactly this line: for faults that
// repeat every frame or every loop of an animation (one line per cause, not per occurrence).
void LogOnce(std::string_view line);
void LogToFile(const std::string& path);  // also write every later line to this file (made anew)
void SetLogEcho(bool toStdout);           // stdout on/off (tests switch it off)

// Captures every line written while it lives; tests read `lines`.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
    bool Contains(std::string_view text) const;  // some line contains text
    int Count(std::string_view text) const;      // lines that contain text
};

}  // namespace rt
