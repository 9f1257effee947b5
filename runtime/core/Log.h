// One-line UTF-8 log of the game: stdout (logcat on Android), an optional file, and capture
// hooks for tests. Every line is written whole; no line ever contains a line feed.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

void Log(std::string_view line);          // writes one line (line feeds become spaces)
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
