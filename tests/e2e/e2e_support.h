// End-to-end helpers: run the real nursery binary headless as a child process in a fresh data
// folder, then read what it left behind (log, dump JSON, settings file, recorded WAV).
// Every run gets its own temporary folder, so tests may run in parallel.
#pragma once
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using json = nlohmann::json;

// A folder under the system temp dir, removed with its contents when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct RunArgs {
    double seconds = 2;
    std::optional<unsigned long long> seed = 1;
    std::string input;               // scripted input text; written to a file when not empty
    std::string dataDir;             // empty: a fresh "data" folder in the run's temp dir
    std::vector<std::string> extra;  // more options, e.g. {"--channel", "hw", "--age", "12"}
    bool dump = true;
    std::vector<std::string> env;  // more environment entries, e.g. {"DISPLAY=:5"}
};

struct RunResult {
    int exitCode = -1;  // the child's exit status; -signal when a signal ended it
    std::string log;    // the --log file
    json dump;          // the --dump file, null when there was none or it did not parse
    std::string dataDir;
    std::string dumpError;  // why dump is null

    bool LogHas(const std::string& s) const { return log.find(s) != std::string::npos; }
    int LogCount(const std::string& s) const;
    // The game time of the autoplay player's first tap on the object at `path` (from its log
    // line "autoplay: tap PATH at T"), or a negative number when it never tapped it.
    double AutoplayTapTime(const std::string& path) const;
    // the settings the run left on disk (<data dir>/settings.json), null if unreadable
    json SettingsFile() const;
};

// Runs the binary to its end (its own --seconds) in dir; a run that outlives timeoutSeconds of
// wall time is killed and reported with exit code -9.
RunResult RunGame(const TempDir& dir, const RunArgs& args, double timeoutSeconds = 60);

// The argument list RunGame would pass (after the binary's path).
std::vector<std::string> CommandLine(const TempDir& dir, const RunArgs& args);

// Writes the run's input file and starts the binary in dir without waiting; its pid or -1.
pid_t StartGame(const TempDir& dir, const RunArgs& args);

// Starts the binary with these arguments without waiting; returns its pid (or -1). Its stderr
// goes to stderrPath when given; env adds or replaces environment entries ("DISPLAY=:5").
pid_t Spawn(const std::vector<std::string>& args, const std::string& stderrPath = "",
            const std::vector<std::string>& env = {});
// Waits for pid; exit status, or -signal.
int Wait(pid_t pid);

std::string ReadText(const std::string& path);
json ReadJson(const std::string& path, std::string* error = nullptr);

// An object of a dump by its path of names below the scene roots ("Canvas/TopBar/BtnExit");
// nullptr if there is none. Searches "objects" (or "persistent" when persistent is set).
const json* Find(const json& dump, const std::string& path, bool persistent = false);
// Every object of the dump's scene, by its path ("Canvas/Toys/Shelf1").
std::map<std::string, const json*> IndexObjects(const json& dump);
// Whether the dump's object at path is active (false when there is none).
bool Active(const json& dump, const std::string& path);
// The fill of the minigame's progress bar ("Canvas/ProgressBar/Fill"), -1 without one.
double Fill(const json& dump);
// Every object named name anywhere in the tree below root.
void FindAllNamed(const json& root, const std::string& name, std::vector<const json*>& out);
bool HasComponent(const json& obj, const std::string& component);

// A recorded WAV (16-bit PCM), samples interleaved.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
    double Seconds() const {
        return channels && rate ? double(samples.size()) / channels / rate : 0;
    }
    // root mean square over [t0, t1) seconds, in full scale (1.0 = the loudest square wave)
    double Rms(double t0, double t1) const;
};
std::optional<Wav> ReadWav(const std::string& path, std::string* error = nullptr);

// A screenshot (PNG) as 8-bit RGB, row after row; empty rgb when unreadable.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};
Picture ReadPicture(const std::string& path);

}  // namespace e2e
