// "60 s of play": the real game from its first scene, played by its autoplay (home, selection,
// minigames, Next) for 60 s of game time on the virtual clock, headless with the real renderer
// drawing every frame to an offscreen target, at 960x540 and 1920x1080. The SDL calls of every
// drawn frame are recorded and, right after the game drew them, played again straight through
// SDL on the same target and textures: that bare replay is the baseline, the same pictures by
// the shortest road. The game's time is its whole frame (logic, draw list, drawing, sound)
// without the replay's. Each run plays in a forked copy of the benchmark process, so it starts
// as fresh as the game does (the game keeps some state for the whole process) and leaves
// nothing behind for the benchmarks after it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "app/GameMain.h"
#include "bench/replay.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/SdlBackend.h"
#include "runtime/render/Renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ns(Clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

struct PlayRun {
    double stepNs = 0, drawNs = 0, bareNs = 0;
    int frames = 0, scenes = 0;  // scenes: how many times the active scene changed, plus one
    size_t calls = 0;
    char why[200] = "";  // why the run failed
};

PlayRun* gRun = nullptr;  // the run under way
std::vector<rt::DrawCall> gCalls;

// In the render phase, after the game's own render system: the frame is drawn whole (a still
// screen would be drawn once) and then replayed bare, before the frame's end routines and a
// scene change can free a texture the calls name.
void DrawAndReplay() {
    if (!gRun) return;
    rt::Renderer& r = rt::Renderer::Get();
    gCalls.clear();
    auto t0 = Clock::now();
    r.Invalidate();
    r.Draw();
    SDL_RenderFlush(r.Sdl());
    gRun->drawNs += Ns(t0);
    auto t1 = Clock::now();
    bench::ReplayCalls(r.Sdl(), gCalls);
    gRun->bareNs += Ns(t1);
    gRun->calls += gCalls.size();
}

fs::path DataFolder() {
    return fs::temp_directory_path() / ("nursery_play_" + std::to_string(::getpid()));
}

// The game started in this process as `nursery ARGS --seed 3 --data-dir (a fresh folder)`.
bool StartGame(std::vector<std::string> args, std::string& why) {
    rt::Renderer::Get().Shutdown();  // another benchmark's offscreen target
    args.insert(args.begin(), "nursery");
    for (std::string a : {"--seed", "3", "--data-dir"}) args.push_back(a);
    args.push_back(DataFolder().string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    auto opt = rt::ParseCommandLine(int(argv.size()), argv.data());
    if (!opt || !rt::backend::Start(*opt)) {
        why = "the game did not start";
        return false;
    }
    nursery::GameData::ResetState();
    nursery::Autoplay::Reset();
    if (!rt::InitRuntime(*opt, nursery::Hooks())) {
        rt::ShutdownRuntime();
        why = "the game's first scene did not load";
        return false;
    }
    return true;
}

void StopGame() {
    rt::ShutdownRuntime();
    std::error_code ec;
    fs::remove_all(DataFolder(), ec);
}

bool PlayHere(int w, int h, PlayRun& run, std::string& why) {
    if (!StartGame({"--headless", "--autoplay", "--seconds", "60", "--size",
                    std::to_string(w) + "x" + std::to_string(h)},
                   why))
        return false;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        rt::E().AddSystem(rt::Engine::Phase::Render, DrawAndReplay, 1);
    }
    rt::Renderer::Get().RecordCalls(&gCalls);
    gRun = &run;
    std::string scene;
    while (rt::E().time.time + 1e-9 < 60 && !rt::Device::QuitRequested()) {
        auto t0 = Clock::now();
        rt::StepFrame();
        run.stepNs += Ns(t0);
        ++run.frames;
        if (rt::E().ActiveSceneName() != scene) {
            scene = rt::E().ActiveSceneName();
            ++run.scenes;
        }
    }
    gRun = nullptr;
    rt::Renderer::Get().RecordCalls(nullptr);
    const double played = rt::E().time.time;
    StopGame();
    if (played + 1e-6 < 60 || run.frames < 3500) {
        why = "the game stopped after " + std::to_string(played) + " s";
        return false;
    }
    // the autoplay left home and played minigames, as a child would
    if (run.scenes < 5) {
        why = "the autoplay went through " + std::to_string(run.scenes) + " scenes only";
        return false;
    }
    return true;
}

// `run(figures, why)` in a child process; the figures (plain data with a `why` text) come back
// through a pipe.
template <class Figures, class Run>
bool InChild(Figures& out, std::string& why, Run run) {
    // a child has only the forking thread: no other thread of the sound library may be alive
    // now, or the child's start of the game would wait for it forever
    rt::AudioEngine::Get().Shutdown();
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures mine;
        std::string failed;
        if (!run(mine, failed))
            std::snprintf(mine.why, sizeof mine.why, "%s", failed.empty() ? "?" : failed.c_str());
        ssize_t n = write(fds[1], &mine, sizeof mine);
        _exit(n == ssize_t(sizeof mine) ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = pid > 0 ? read(fds[0], &out, sizeof out) : -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof out)) {
        why = "the game's run ended without its figures";
        return false;
    }
    why = out.why;
    return why.empty();
}

bool Play(int w, int h, PlayRun& run, std::string& why) {
    return InChild(
        run, why, [&](PlayRun& mine, std::string& failed) { return PlayHere(w, h, mine, failed); });
}

void BM_Play60s(benchmark::State& st) {
    const int w = int(st.range(0)), h = int(st.range(1));
    for (auto _ : st) {
        PlayRun run;
        std::string why;
        if (!Play(w, h, run, why)) {
            st.SkipWithError(why.c_str());
            return;
        }
        st.SetIterationTime((run.stepNs - run.bareNs) / 1e9);
        st.counters["frames"] = run.frames;
        st.counters["scenes"] = run.scenes;
        st.counters["calls_per_frame"] = double(run.calls) / run.frames;
        st.counters["draw_ms"] = run.drawNs / 1e6;
        st.counters["bare_ms"] = run.bareNs / 1e6;
    }
}
BENCHMARK(BM_Play60s)
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// ---- a busy frame of each scene ---------------------------------------------------------------
// Each shipped scene from its start, played by the autoplay for 2 s at 1920x1080 headless, then
// 90 frames timed, three times: the game's whole frame (logic, draw list, drawing, sound) against the bare
// replay of its calls. Both draws of a frame come after an identical drawing of it: the hook
// draws the frame (untimed: it warms the caches and records the calls), replays it (timed), then
// the game draws it again (timed), so neither is favoured by going second. The game's frame is
// the step without the hook's untimed draw and replay.
struct SceneRun {
    double stepNs = 0, firstDrawNs = 0, drawNs = 0, bareNs = 0;
    int frames = 0;
    size_t calls = 0;
    char scene[64] = "";  // the scene active while timed
    char why[200] = "";
};
SceneRun* gScene = nullptr;

void DrawReplayDraw() {
    if (!gScene) return;
    rt::Renderer& r = rt::Renderer::Get();
    gCalls.clear();
    auto t0 = Clock::now();
    r.RecordCalls(&gCalls);
    r.Invalidate();
    r.Draw();
    SDL_RenderFlush(r.Sdl());
    r.RecordCalls(nullptr);
    gScene->firstDrawNs += Ns(t0);
    auto t1 = Clock::now();
    bench::ReplayCalls(r.Sdl(), gCalls);
    gScene->bareNs += Ns(t1);
    auto t2 = Clock::now();
    r.Invalidate();
    r.Draw();
    SDL_RenderFlush(r.Sdl());
    gScene->drawNs += Ns(t2);
    gScene->calls += gCalls.size();
}

bool SceneHere(const std::string& scene, SceneRun& run, std::string& why) {
    if (!StartGame({"--headless", "--autoplay", "--scene", scene, "--size", "1920x1080"}, why))
        return false;
    rt::E().AddSystem(rt::Engine::Phase::Render, DrawReplayDraw, 1);
    const char* warm = std::getenv("NURSERY_SCENE_WARMUP");  // frames before the timed ones
    const int before = warm ? std::atoi(warm) : 120;
    for (int i = 0; i < before && !rt::Device::QuitRequested(); ++i) rt::StepFrame();
    std::snprintf(run.scene, sizeof run.scene, "%s", rt::E().ActiveSceneName().c_str());
    gScene = &run;
    for (int i = 0; i < 90 && !rt::Device::QuitRequested(); ++i) {
        auto t0 = Clock::now();
        rt::StepFrame();
        run.stepNs += Ns(t0);
        ++run.frames;
    }
    gScene = nullptr;
    StopGame();
    if (run.frames < 90) why = "the game stopped";
    return why.empty();
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Three runs, each a fresh game in its own process; the counters are the medians.
void BM_SceneFrame(benchmark::State& st, const std::string& scene) {
    std::vector<double> gameMs, bare, draw, ratio, drawRatio, firstRatio, calls;
    for (auto _ : st) {
        SceneRun run;
        std::string why;
        if (!InChild(run, why, [&](SceneRun& mine, std::string& failed) {
                return SceneHere(scene, mine, failed);
            })) {
            st.SkipWithError(why.c_str());
            return;
        }
        const double game = run.stepNs - run.firstDrawNs - run.bareNs;  // logic + the second draw
        st.SetIterationTime(game / run.frames / 1e9);
        gameMs.push_back(game / run.frames / 1e6);
        bare.push_back(run.bareNs / run.frames / 1e6);
        draw.push_back(run.drawNs / run.frames / 1e6);
        ratio.push_back(game / run.bareNs);
        drawRatio.push_back(run.drawNs / run.bareNs);
        // the game's draw going first, before the replay, with the calls recorded: what a
        // draw-then-replay pairing measures
        firstRatio.push_back(run.firstDrawNs / run.bareNs);
        calls.push_back(double(run.calls) / run.frames);
        if (std::string(run.scene) != scene) st.SetLabel(std::string("left for ") + run.scene);
    }
    st.counters["game_ms"] = MedianOf(gameMs);
    st.counters["bare_ms"] = MedianOf(bare);
    st.counters["draw_ms"] = MedianOf(draw);
    st.counters["ratio"] = MedianOf(ratio);
    st.counters["draw_ratio"] = MedianOf(drawRatio);
    st.counters["first_ratio"] = MedianOf(firstRatio);
    st.counters["calls"] = MedianOf(calls);
}

const int kScenesRegistered = [] {
    for (const char* scene :
         {"Splash", "HomeScene", "SelectMinigame", "Minigame 1", "Minigame 2", "Minigame 3",
          "Minigame 4", "Minigame 5A", "Minigame 5B", "Minigame 6", "Minigame 7", "Minigame 8",
          "BreakTime"})
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + std::string(scene)).c_str(),
                                     [s = std::string(scene)](benchmark::State& st) {
                                         BM_SceneFrame(st, s);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseManualTime();
    return 0;
}();

// ---- the home scene idle in a window ------------------------------------------------------------
// The home scene in a real window (it needs a display; Xvfb will do) on the game's own loop,
// which paces itself to the display: the CPU time of the whole process (every thread, the GL
// driver's too) per frame over 10 s, against the same window then redrawing the frames the game
// drew, call for call, at the same rate, with nothing of the engine in between: a bare SDL loop
// of events read, replay, present and wait.
constexpr int kIdleFrames = 600;

struct IdleRun {
    double gameCpuNs = 0, gameMainNs = 0, gameWallNs = 0;
    double bareCpuNs = 0, bareMainNs = 0, bareWallNs = 0;
    double pictureCpuNs = 0, pictureWallNs = 0;
    int frames = 0, drawn = 0;
    char why[200] = "";
};

double CpuNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

bool IdleHere(IdleRun& run, std::string& why) {
    if (!std::getenv("DISPLAY")) {
        why = "no display (run it under xvfb-run)";
        return false;
    }
    if (!StartGame({"--scene", "HomeScene", "--size", "1920x1080"}, why)) return false;
    if (!rt::backend::Windowed()) {
        StopGame();
        why = "no window";
        return false;
    }
    rt::Renderer& r = rt::Renderer::Get();
    for (int i = 0; i < 120; ++i) rt::StepFrame();  // textures made, the opening over
    // every drawn frame's calls one after the other, and where each frame's calls end
    std::vector<rt::DrawCall> calls;
    calls.reserve(size_t(kIdleFrames) * 256);
    std::vector<size_t> ends(kIdleFrames, 0);
    std::vector<char> drew(kIdleFrames, 0);
    r.RecordCalls(&calls);
    double c0 = CpuNs(CLOCK_PROCESS_CPUTIME_ID), m0 = CpuNs(CLOCK_THREAD_CPUTIME_ID);
    auto w0 = Clock::now();
    for (int i = 0; i < kIdleFrames && !rt::Device::QuitRequested(); ++i) {
        rt::StepFrame();
        ends[size_t(i)] = calls.size();
        drew[size_t(i)] = r.DrewLastFrame();
        run.drawn += r.DrewLastFrame();
        ++run.frames;
    }
    run.gameWallNs = Ns(w0);
    run.gameCpuNs = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - c0;
    run.gameMainNs = CpuNs(CLOCK_THREAD_CPUTIME_ID) - m0;
    r.RecordCalls(nullptr);
    if (run.frames < kIdleFrames) {
        StopGame();
        why = "the window closed";
        return false;
    }
    // a text that changed freed its old picture: only the last drawn frame's texts surely live
    auto begin = [&](int i) { return i > 0 ? ends[size_t(i) - 1] : size_t(0); };
    int last = kIdleFrames - 1;
    while (last > 0 && !drew[size_t(last)]) --last;
    std::vector<SDL_Texture*> texts;
    for (size_t k = begin(last); k < calls.size(); ++k)
        if (calls[k].wholeTexture) texts.push_back(calls[k].texture);
    for (const rt::DrawCall& c : calls)
        if (c.wholeTexture && std::find(texts.begin(), texts.end(), c.texture) == texts.end()) {
            StopGame();
            why = "a text changed while the home scene was idle";
            return false;
        }

    const auto period = std::chrono::nanoseconds(int64_t(run.gameWallNs / kIdleFrames));
    std::vector<rt::DrawCall> frame;
    frame.reserve(1024);
    c0 = CpuNs(CLOCK_PROCESS_CPUTIME_ID);
    m0 = CpuNs(CLOCK_THREAD_CPUTIME_ID);
    w0 = Clock::now();
    auto next = w0;
    SDL_Event ev;
    for (int i = 0; i < kIdleFrames; ++i) {
        while (SDL_PollEvent(&ev)) {  // any window program reads its events every frame
        }
        if (drew[size_t(i)]) {
            frame.assign(calls.begin() + ptrdiff_t(begin(i)),
                         calls.begin() + ptrdiff_t(ends[size_t(i)]));
            bench::ReplayCalls(r.Sdl(), frame);
            SDL_RenderPresent(r.Sdl());
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    run.bareWallNs = Ns(w0);
    run.bareCpuNs = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - c0;
    run.bareMainNs = CpuNs(CLOCK_THREAD_CPUTIME_ID) - m0;

    // the least a window showing this screen can do: the finished frame as one picture,
    // copied and shown at the same rate
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r.Sdl(), &w, &h);
    bench::ReplayCalls(r.Sdl(), frame);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    SDL_Texture* picture = SDL_CreateTextureFromSurface(r.Sdl(), shot);
    SDL_FreeSurface(shot);
    c0 = CpuNs(CLOCK_PROCESS_CPUTIME_ID);
    w0 = Clock::now();
    next = w0;
    for (int i = 0; i < kIdleFrames; ++i) {
        while (SDL_PollEvent(&ev)) {
        }
        if (drew[size_t(i)]) {
            SDL_RenderCopy(r.Sdl(), picture, nullptr, nullptr);
            SDL_RenderPresent(r.Sdl());
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    run.pictureWallNs = Ns(w0);
    run.pictureCpuNs = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - c0;
    SDL_DestroyTexture(picture);
    StopGame();
    return true;
}

void BM_Window_HomeIdle(benchmark::State& st) {
    for (auto _ : st) {
        IdleRun run;
        std::string why;
        if (!InChild(run, why, IdleHere)) {
            st.SkipWithError(why.c_str());
            return;
        }
        st.SetIterationTime(run.gameCpuNs / run.frames / 1e9);  // CPU per frame
        st.counters["bare_cpu_ms"] = run.bareCpuNs / run.frames / 1e6;
        st.counters["picture_cpu_ms"] = run.pictureCpuNs / run.frames / 1e6;
        st.counters["main_ms"] = run.gameMainNs / run.frames / 1e6;
        st.counters["bare_main_ms"] = run.bareMainNs / run.frames / 1e6;
        st.counters["fps"] = run.frames / (run.gameWallNs / 1e9);
        st.counters["bare_fps"] = run.frames / (run.bareWallNs / 1e9);
        st.counters["cores"] = run.gameCpuNs / run.gameWallNs;
        st.counters["bare_cores"] = run.bareCpuNs / run.bareWallNs;
        st.counters["drawn"] = run.drawn;
    }
}
BENCHMARK(BM_Window_HomeIdle)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
