/*
 * Cleans a line once, then sends the same text to logcat or stdout, to the file if one is set, and
 * to each living capture. These share one state without a lock, so calls must not overlap between
 * threads.
 */
#include "runtime/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "runtime/core/Utf8.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace rt {
namespace {
struct LogState {
    bool echo = true;
    std::unordered_set<std::string> once;
    std::unique_ptr<std::ofstream> file;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log(std::string_view line) {
    // lines quote file contents, which may be anything: the log itself stays valid UTF-8
    std::string text = ReplaceInvalidUtf8(line);
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    LogState& s = State();
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_INFO, "Nursery", text.c_str());
#else
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
#endif
    // Flushed per line, so the file is up to date even if the process dies right after.
    if (s.file) *s.file << text << '\n' << std::flush;
    for (LogCapture* c : s.captures) c->lines.push_back(text);
}

void LogOnce(std::string_view line) {
    // The set keeps the raw line for the life of the process; text with a changing number counts
    // as new each time.
    if (State().once.emplace(line).second) Log(line);
}

void LogToFile(const std::string& path) {
    State().file = std::make_unique<std::ofstream>(path, std::ios::trunc);
}

void SetLogEcho(bool toStdout) { State().echo = toStdout; }

// Registers its own address, which the destructor takes out again before it can dangle.
LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace rt
