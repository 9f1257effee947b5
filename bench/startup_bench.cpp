// Start-up benchmarks: the nursery binary from process start to its first home frame, paired in
// the same run with a bare SDL program (bench/bare_startup.cpp) that starts SDL, the renderer
// and the sound device the same way, decodes one picture of the size of the home scene's first
// page, draws it and quits. Both are child processes timed in real time, in alternating order;
// the medians and their ratio are the counters. /bin/true shows what starting any process costs.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/core/Assets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BinaryDir() { return rt::Assets::FindRoots().front().parent_path(); }

fs::path Scratch() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("nursery_startup_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Runs a child with its output thrown away; its wall time in ms, or -1 when it failed.
double TimedRun(const std::vector<std::string>& args) {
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
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The first picture the home scene names, its sheet and the page it lies on: the page's size and
// its cooked PNG (or, when the sheet has none, a PNG of that size made here).
struct Page {
    std::string png, raw;  // the page as PNG, and as raw RGBA rows
    int w = 0, h = 0;
};

std::string FirstSprite(const nlohmann::ordered_json& j) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == "sprite" && v.is_string() && !v.get<std::string>().empty()) return v;
            if (std::string s = FirstSprite(v); !s.empty()) return s;
        }
    } else if (j.is_array()) {
        for (auto& v : j)
            if (std::string s = FirstSprite(v); !s.empty()) return s;
    }
    return "";
}

Page HomeFirstPage(std::string* why) {
    auto fail = [&](std::string what) {
        *why = std::move(what);
        return Page{};
    };
    auto scene = rt::Assets::ReadText("scenes/HomeScene.json");
    if (!scene) return fail("no scenes/HomeScene.json");
    const std::string sprite = FirstSprite(nlohmann::ordered_json::parse(*scene, nullptr, false));
    const size_t slash = sprite.rfind('/');
    if (slash == std::string::npos) return fail("the home scene names no sprite");
    const std::string sheet = "sheets/" + sprite.substr(0, slash);
    auto text = rt::Assets::ReadText(sheet + ".json");
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) return fail("no " + sheet + ".json");
    size_t page = 0;
    for (auto& s : j.value("sprites", nlohmann::json::array()))
        if (s.value("name", "") == sprite.substr(slash + 1)) page = s.value("page", size_t(0));
    Page p;
    auto sizes = j.value("sizes", nlohmann::json::array());
    if (page >= sizes.size()) return fail(sheet + ".json gives no page size");
    p.w = sizes[page][0];
    p.h = sizes[page][1];
    auto pages = j.value("pages", nlohmann::json::array());
    const fs::path dir = fs::path(sheet).parent_path();
    if (page < pages.size())
        if (auto f = rt::Assets::Find((dir / pages[page].get<std::string>()).string());
            f && f->extension() == ".png")
            p.png = f->string();
    if (p.png.empty()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                px[y * (s->pitch / 4) + x] = 0xFF000000u | uint32_t(x * 255 / p.w) << 16 |
                                             uint32_t(y * 255 / p.h) << 8 |
                                             uint32_t((x * 7 + y * 13) & 0xFF);
        p.png = (Scratch() / "page.png").string();
        IMG_SavePNG(s, p.png.c_str());
        SDL_FreeSurface(s);
    }
    SDL_Surface* loaded = IMG_Load(p.png.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return fail("cannot read " + p.png);
    p.raw = (Scratch() / "page.rgba").string();
    std::ofstream out(p.raw, std::ios::binary);
    for (int y = 0; y < rgba->h; ++y)
        out.write(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return p;
}

void BM_Process_Baseline(benchmark::State& st) {
    for (auto _ : st)
        if (TimedRun({"/bin/true"}) < 0) st.SkipWithError("/bin/true failed");
}
BENCHMARK(BM_Process_Baseline)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Start to the first home frame at 1920x1080, drawn (not saved), with the shared objects the
// splash would have made; against the bare program at the same size, decoding the PNG of the
// home scene's first page, reading that page raw, and decoding the finished home frame itself
// (a 1920x1080 PNG the game saved at set-up: the same picture, of the screen's size). The
// iteration time is the game's; game_ms, bare_ms (first page, PNG), bare_raw_ms,
// bare_frame_ms (medians) and ratio, ratio_raw, ratio_frame (game / each) are the figures.
void BM_Process_StartToFirstFrame(benchmark::State& st) {
    const char* other = std::getenv("NURSERY_BIN");  // another build of the game, to compare
    const std::string gameBin = other ? other : (BinaryDir() / "nursery").string();
    const std::string bare = (BinaryDir() / "nursery_bare_startup").string();
    if (!fs::exists(gameBin) || !fs::exists(bare)) return st.SkipWithError("no nursery binaries");
    std::string why;
    const Page page = HomeFirstPage(&why);
    if (page.png.empty()) return st.SkipWithError(why.c_str());
    const std::string size = "1920x1080";
    const std::vector<std::string> gameArgs = {gameBin,
                                               "--headless",
                                               "--size",
                                               size,
                                               "--seconds",
                                               "0.001",
                                               "--render-all",
                                               "--scene",
                                               "HomeScene",
                                               "--data-dir",
                                               (Scratch() / "data").string()};
    // the finished first frame, as the game draws it, saved once as a PNG of the screen's size
    const std::string frame = (Scratch() / "home_frame.png").string();
    std::vector<std::string> shot = gameArgs;
    shot.insert(shot.end(), {"--screenshot", "0:" + frame});
    if (TimedRun(shot) < 0 || !fs::exists(frame))
        return st.SkipWithError("the game did not save its first frame");
    constexpr int kRuns = 4;
    const std::vector<std::string> runs[kRuns] = {
        gameArgs,
        {bare, page.png, size},
        {bare, page.raw, size, std::to_string(page.w) + "x" + std::to_string(page.h)},
        {bare, frame, size}};
    std::vector<double> ms[kRuns];
    int turn = 0;
    for (auto _ : st) {
        for (int i = 0; i < kRuns; ++i) {  // each goes first in turn
            const int r = (turn + i) % kRuns;
            const double t = TimedRun(runs[r]);
            if (t < 0) return st.SkipWithError(r == 0 ? "the game failed" : "bare failed");
            ms[r].push_back(t);
            if (r == 0) st.SetIterationTime(t / 1000.0);
        }
        ++turn;
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double game = median(ms[0]), png = median(ms[1]), raw = median(ms[2]),
                 whole = median(ms[3]);
    st.counters["game_ms"] = game;
    st.counters["bare_ms"] = png;
    st.counters["bare_raw_ms"] = raw;
    st.counters["ratio"] = png > 0 ? game / png : 0;
    st.counters["ratio_raw"] = raw > 0 ? game / raw : 0;
    st.counters["bare_frame_ms"] = whole;
    st.counters["ratio_frame"] = whole > 0 ? game / whole : 0;
    st.counters["page_w"] = page.w;
    st.counters["page_h"] = page.h;
}
BENCHMARK(BM_Process_StartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12)
    ->UseManualTime();

}  // namespace
