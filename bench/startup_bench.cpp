// Start-up benchmarks: the nursery binary from process start to its exit after the first home
// frame, paired in each iteration with a bare SDL program (bench/bare_startup.cpp) doing the same
// work by the shortest road: SDL, the offscreen renderer and the OpenAL loopback started the same
// way, the same page files the game's first frame drew, in the same format, its labels rendered
// with the same font and looks, the same draw calls, one present, and the same music started
// (all from the game's own "first frame: ..." log lines, so they follow the art). Both are
// child processes, in alternating order; each one's CPU time (user + sys, every thread, from
// wait4) and wall time are kept. Warm: the files are in the page cache. Cold: every file below
// the asset roots is dropped from the page cache (posix_fadvise) before each run, the game's
// and the bare program's alike. /bin/true shows what starting any process costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/Assets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BinaryDir() { return rt::Assets::FindRoots().front().parent_path(); }

fs::path Scratch() {  // removed when the benchmark process ends
    struct Dir {
        fs::path path;
        ~Dir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Dir dir = [] {
        fs::path d = fs::temp_directory_path() / ("nursery_startup_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return Dir{d};
    }();
    return dir.path;
}

struct Timed {
    double wallMs = -1, cpuMs = -1;  // -1: the run failed
};

// Runs a child with its output thrown away.
Timed TimedRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int err = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (err != 0) return {};
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    Timed t;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return t;
    t.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    auto ms = [](const timeval& v) { return v.tv_sec * 1000.0 + v.tv_usec / 1000.0; };
    t.cpuMs = ms(ru.ru_utime) + ms(ru.ru_stime);
    return t;
}

// Every file below the asset roots out of the page cache, as on a first run or after the system
// reclaimed them.
void DropAssetFiles() {
    for (const fs::path& root : rt::Assets::FindRoots()) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const int fd = ::open(it->path().c_str(), O_RDONLY);
            if (fd < 0) continue;
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_Process_Baseline(benchmark::State& st) {
    for (auto _ : st)
        if (TimedRun({"/bin/true"}).wallMs < 0) st.SkipWithError("/bin/true failed");
}
BENCHMARK(BM_Process_Baseline)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

const std::string kSize = "1920x1080";

std::vector<std::string> GameArgs(const std::string& bin) {
    return {bin,       "--headless", "--size",    kSize,
            "--seconds", "0.001",    "--render-all", "--scene",
            "HomeScene", "--data-dir", (Scratch() / "data").string()};
}

// The game's first home frame as its log gives it, written as the bare program's call list with
// each page's file found in the asset roots: the list's file, or "" (and why) when it fails.
struct FirstFrame {
    std::string callsFile;
    int pages = 0, calls = 0, labels = 0, streams = 0;
};

FirstFrame FirstFrameCalls(const std::string& gameBin, std::string* why) {
    const std::string log = (Scratch() / "first.log").string();
    std::vector<std::string> args = GameArgs(gameBin);
    args.insert(args.end(), {"--log", log});
    if (TimedRun(args).wallMs < 0) return *why = "the game failed", FirstFrame{};
    std::ifstream in(log);
    FirstFrame f;
    f.callsFile = (Scratch() / "first_calls.txt").string();
    std::ofstream out(f.callsFile);
    std::vector<std::string> pages;
    const std::string tag = "first frame: ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(tag, 0) != 0 || line.rfind(tag + "pages", 0) == 0) continue;
        std::istringstream words(line.substr(tag.size()));
        std::string kind, rest;
        words >> kind;
        if (kind == "draw" || kind == "font" || kind == "stream") {
            std::string file;
            words >> file;
            auto found = rt::Assets::Find(file);
            if (!found) return *why = "no file " + file, FirstFrame{};
            if (kind == "draw" && std::find(pages.begin(), pages.end(), file) == pages.end())
                pages.push_back(file);
            if (kind == "stream") ++f.streams;
            kind += " " + found->string();
        }
        if (kind == "text") ++f.labels;
        std::getline(words, rest);
        out << kind << rest << "\n";
        if (kind.rfind("font", 0) != 0 && kind.rfind("stream", 0) != 0) ++f.calls;
    }
    f.pages = int(pages.size());
    if (f.calls == 0) *why = "the game's log gives no call of its first frame";
    return f;
}

// Start to exit after the first home frame at 1920x1080, drawn (not saved), with the shared
// objects the splash would have made; against the bare program drawing the same pages. The
// iteration time is the game's wall time. Counters (medians over the iterations): game_cpu_ms,
// bare_cpu_ms and cpu_ratio (the median of each iteration's game / bare: paired), the same for
// wall time (game_ms, bare_ms, ratio), pages, calls, labels and streams. The earlier, lighter
// twin (labels as blank pictures, no music: `--plain`) runs in each iteration too
// (plain_cpu_ms, plain_cpu_ratio: the game against it). NURSERY_BIN=/path/to/another/nursery adds
// that build as another run of each iteration (other_cpu_ms, other_cpu_ratio and
// other_plain_ratio against the same twins' runs): before and after figures in one run.
void StartToFirstFrame(benchmark::State& st, bool cold) {
    const std::string gameBin = (BinaryDir() / "nursery").string();
    const std::string bare = (BinaryDir() / "nursery_bare_startup").string();
    if (!fs::exists(gameBin) || !fs::exists(bare)) return st.SkipWithError("no nursery binaries");
    std::string why;
    const FirstFrame first = FirstFrameCalls(gameBin, &why);
    if (first.calls == 0) return st.SkipWithError(why.c_str());
    // the game, its twin, the earlier, lighter twin (labels as blank pictures, no music), and
    // another build of the game when asked for
    std::vector<std::vector<std::string>> runs = {
        GameArgs(gameBin), {bare, kSize, first.callsFile}, {bare, kSize, first.callsFile, "--plain"}};
    if (const char* other = std::getenv("NURSERY_BIN")) runs.push_back(GameArgs(other));
    const size_t n = runs.size();
    std::vector<std::vector<Timed>> t(n);
    int turn = 0;
    for (auto _ : st) {
        for (size_t i = 0; i < n; ++i) {  // each goes first in turn
            const size_t r = (turn + i) % n;
            if (cold) DropAssetFiles();
            const Timed got = TimedRun(runs[r]);
            if (got.wallMs < 0)
                return st.SkipWithError(r == 1 || r == 2 ? "bare failed" : "the game failed");
            t[r].push_back(got);
            if (r == 0) st.SetIterationTime(got.wallMs / 1000.0);
        }
        ++turn;
    }
    auto column = [&](size_t r, double Timed::*f) {
        std::vector<double> v;
        for (const Timed& x : t[r]) v.push_back(x.*f);
        return v;
    };
    auto pairedRatio = [&](size_t r, double Timed::*f, size_t base = 1) {
        std::vector<double> v;
        for (size_t i = 0; i < t[r].size() && i < t[base].size(); ++i)
            if (t[base][i].*f > 0) v.push_back(t[r][i].*f / (t[base][i].*f));
        return Median(v);
    };
    st.counters["game_cpu_ms"] = Median(column(0, &Timed::cpuMs));
    st.counters["bare_cpu_ms"] = Median(column(1, &Timed::cpuMs));
    st.counters["cpu_ratio"] = pairedRatio(0, &Timed::cpuMs);
    st.counters["game_ms"] = Median(column(0, &Timed::wallMs));
    st.counters["bare_ms"] = Median(column(1, &Timed::wallMs));
    st.counters["ratio"] = pairedRatio(0, &Timed::wallMs);
    st.counters["plain_cpu_ms"] = Median(column(2, &Timed::cpuMs));
    st.counters["plain_cpu_ratio"] = pairedRatio(0, &Timed::cpuMs, 2);
    if (n > 3) {
        st.counters["other_cpu_ms"] = Median(column(3, &Timed::cpuMs));
        st.counters["other_cpu_ratio"] = pairedRatio(3, &Timed::cpuMs);
        st.counters["other_plain_ratio"] = pairedRatio(3, &Timed::cpuMs, 2);
    }
    st.counters["pages"] = first.pages;
    st.counters["calls"] = first.calls;
    st.counters["labels"] = first.labels;
    st.counters["streams"] = first.streams;
}

void BM_Process_StartToFirstFrame(benchmark::State& st) { StartToFirstFrame(st, false); }
void BM_Process_StartToFirstFrameCold(benchmark::State& st) { StartToFirstFrame(st, true); }
BENCHMARK(BM_Process_StartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseManualTime();
BENCHMARK(BM_Process_StartToFirstFrameCold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseManualTime();

}  // namespace
