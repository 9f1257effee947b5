// End-to-end helpers: spawning the nursery binary headless, waiting for it (or killing it) and
// reading its log, dump, settings file and recorded sound.
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "runtime/audio/MixMeter.h"

// Runs one game process per call and turns what it leaves on disk into values a test can check.
// RunGame goes through StartGame, CommandLine and Spawn, polls the child until it ends or its time
// is up, then reads the log and the dump from the test's TempDir, which must outlive the run.
// Find, IndexObjects and FindAllNamed hand out pointers into the parsed dump, valid only while
// that json lives unchanged.
extern char** environ;

namespace e2e {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nursery_e2e_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (char* p = mkdtemp(buf.data())) path_ = p;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

int RunResult::LogCount(const std::string& s) const {
    // An empty needle would match at the same place forever, since the search advances by its
    // length. Matches don't overlap: "aa" counts twice in "aaaa".
    if (s.empty()) return 0;
    int n = 0;
    for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + s.size())) ++n;
    return n;
}

double RunResult::AutoplayTapTime(const std::string& path) const {
    // The trailing " at " keeps a path from matching a longer one that starts with it: a tap on
    // A/B is not taken for one on A. Only the first such tap counts, and -1 means there was none.
    const std::string line = "autoplay: tap " + path + " at ";
    const size_t at = log.find(line);
    return at == std::string::npos ? -1 : std::atof(log.c_str() + at + line.size());
}

json RunResult::SettingsFile() const { return ReadJson(dataDir + "/settings.json"); }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json ReadJson(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    // With exceptions off, a syntax error comes back as a discarded value, turned below into null
    // plus a message.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = path + " is not valid JSON";
        return nullptr;
    }
    return j;
}

std::vector<std::string> CommandLine(const TempDir& dir, const RunArgs& args) {
    // Stream formatting keeps the argument short: 2.5 becomes "2.5", where std::to_string would
    // give "2.500000".
    std::ostringstream secs;
    secs << args.seconds;
    std::vector<std::string> a = {"--headless",
                                  "--seconds",
                                  secs.str(),
                                  "--data-dir",
                                  args.dataDir.empty() ? dir.File("data") : args.dataDir,
                                  "--log",
                                  dir.File("run.log")};
    if (args.seed) {
        a.push_back("--seed");
        a.push_back(std::to_string(*args.seed));
    }
    if (args.dump) {
        a.push_back("--dump");
        a.push_back(dir.File("dump.json"));
    }
    if (!args.input.empty()) {
        a.push_back("--input");
        a.push_back(dir.File("input.txt"));
    }
    a.insert(a.end(), args.extra.begin(), args.extra.end());
    return a;
}

// Returns the child's pid, or -1 when it could not be started. The caller has to reap it, with
// Wait or waitpid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& stderrPath,
            const std::vector<std::string>& extraEnv) {
    std::vector<std::string> all = {NURSERY_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : all) argv.push_back(s.data());
    argv.push_back(nullptr);

    // the child gets our environment with the silent SDL audio driver (sound is recorded
    // through the engine's loopback device, never played)
    std::vector<std::string> env;
    // Picks the inherited entries to drop so that the new ones don't end up beside an old
    // duplicate. The compared length includes the '=', so "A=1" replaces A but leaves AB alone;
    // each extraEnv entry therefore needs an '='.
    auto replaced = [&](const char* e) {
        if (std::strncmp(e, "SDL_AUDIODRIVER=", 16) == 0) return true;
        for (const std::string& x : extraEnv)
            if (std::strncmp(e, x.c_str(), x.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Pointers are taken only once env is complete: a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // the game echoes its log on stdout: keep the test output readable
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns its error number directly, and pid means something only when that is 0.
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// Blocks until the child ends. An exit code is returned as it is, a fatal signal as its negative
// (SIGKILL gives -9), and -1000 stands for anything else.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1000;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

pid_t StartGame(const TempDir& dir, const RunArgs& args) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    if (!args.input.empty()) std::ofstream(dir.File("input.txt")) << args.input;
    std::error_code ec;
    // A dump from an earlier run in the same folder would otherwise pass for this run's if the
    // game died before writing one.
    std::filesystem::remove(dir.File("dump.json"), ec);
    return Spawn(CommandLine(dir, args), "", args.env);
}

RunResult RunGame(const TempDir& dir, const RunArgs& args, double timeoutSeconds) {
    RunResult r;
    // Must follow the same default as CommandLine, or SettingsFile would read a folder the game
    // never used.
    r.dataDir = args.dataDir.empty() ? dir.File("data") : args.dataDir;
    pid_t pid = StartGame(dir, args);
    if (pid < 0) {
        r.dumpError = "could not start " NURSERY_BINARY;
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(timeoutSeconds * 1000));
    int status = 0;
    while (true) {
        // WNOHANG returns 0 while the child runs. Asking before the deadline check lets a child
        // that has just finished keep its own exit code.
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            r.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? -WTERMSIG(status)
                                               : -1000;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child so that no zombie stays behind; its log is still read below.
            Wait(pid);
            r.exitCode = -9;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.log = ReadText(dir.File("run.log"));
    if (args.dump) r.dump = ReadJson(dir.File("dump.json"), &r.dumpError);
    return r;
}

namespace {
// Depth-first search for parts[i] onwards. Siblings may share a name: if the first match lacks the
// rest of the path, the loop goes on to the next. parts must not be empty.
const json* FindIn(const json& list, const std::vector<std::string>& parts, size_t i) {
    if (!list.is_array()) return nullptr;
    for (const json& o : list) {
        if (!o.is_object() || o.value("name", "") != parts[i]) continue;
        if (i + 1 == parts.size()) return &o;
        if (o.contains("children"))
            if (const json* f = FindIn(o["children"], parts, i + 1)) return f;
    }
    return nullptr;
}
}  // namespace

namespace {
void IndexInto(const json& list, const std::string& prefix,
               std::map<std::string, const json*>& out) {
    for (const json& o : list) {
        const std::string p = prefix.empty() ? o["name"].get<std::string>()
                                             : prefix + "/" + o["name"].get<std::string>();
        // When two objects have the same path the later one wins, whereas Find returns the first.
        out[p] = &o;
        if (o.contains("children")) IndexInto(o["children"], p, out);
    }
}
}  // namespace

std::map<std::string, const json*> IndexObjects(const json& dump) {
    std::map<std::string, const json*> out;
    if (dump.contains("objects")) IndexInto(dump["objects"], "", out);
    return out;
}

const json* Find(const json& dump, const std::string& path, bool persistent) {
    if (!dump.is_object()) return nullptr;
    const char* key = persistent ? "persistent" : "objects";
    if (!dump.contains(key)) return nullptr;
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
    if (parts.empty()) return nullptr;
    return FindIn(dump[key], parts, 0);
}

// Appends matches to out, parents before their children, without clearing it. Only "children" is
// followed, so pass an object or a list such as dump["objects"], not the whole dump.
void FindAllNamed(const json& root, const std::string& name, std::vector<const json*>& out) {
    if (root.is_array()) {
        for (const json& o : root) FindAllNamed(o, name, out);
        return;
    }
    if (!root.is_object()) return;
    if (root.value("name", "") == name) out.push_back(&root);
    if (root.contains("children")) FindAllNamed(root["children"], name, out);
}

bool HasComponent(const json& obj, const std::string& component) {
    if (!obj.contains("components")) return false;
    for (const json& c : obj["components"])
        if (c == component) return true;
    return false;
}

double Wav::Rms(double t0, double t1) const {
    if (!channels || !rate) return 0;
    // Seconds become whole frames before the channel count is applied, so the range starts on a
    // frame boundary: 0.5 s at 48000 Hz stereo is frame 24000, sample 48000. All channels go into
    // one mean, and an empty range gives 0.
    size_t a = size_t(std::max(0.0, t0) * rate) * size_t(channels);
    size_t b = std::min(samples.size(), size_t(std::max(0.0, t1) * rate) * size_t(channels));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        double v = samples[i] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / double(b - a));
}

// the game's own reader of its captures, the one the mix meter measures with
std::optional<Wav> ReadWav(const std::string& path, std::string* error) {
    std::optional<rt::WavSamples> read = rt::ReadWavFile(path, error);
    if (!read) return std::nullopt;
    return Wav{read->channels, read->rate, std::move(read->samples)};
}

Picture ReadPicture(const std::string& path) {
    Picture p;
    int ch = 0;
    // The final 3 asks for RGB whatever the file holds, hence three bytes per pixel below. On
    // failure rgb stays empty.
    if (unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &ch, 3)) {
        p.rgb.assign(px, px + size_t(p.w) * size_t(p.h) * 3);
        stbi_image_free(px);
    }
    return p;
}

// Reads the object's own flag, not its parents'; a missing object counts as inactive.
bool Active(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o && o->value("active", false);
}

double Fill(const json& dump) {
    const json* fill = Find(dump, "Canvas/ProgressBar/Fill");
    // -1 tells a missing bar or value from one that is really at 0.
    return fill ? fill->value("fill", -1.0) : -1.0;
}

}  // namespace e2e
