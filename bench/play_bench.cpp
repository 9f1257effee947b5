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

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "app/GameMain.h"
#include "bench/replay.h"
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

bool PlayHere(int w, int h, PlayRun& run, std::string& why) {
    rt::Renderer::Get().Shutdown();  // another benchmark's offscreen target
    fs::path data = fs::temp_directory_path() / ("nursery_play_" + std::to_string(::getpid()));
    std::vector<std::string> args = {
        "nursery",    "--headless", "--autoplay",
        "--seed",     "3",          "--seconds",
        "60",         "--size",     std::to_string(w) + "x" + std::to_string(h),
        "--data-dir", data.string()};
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
    rt::ShutdownRuntime();
    std::error_code ec;
    fs::remove_all(data, ec);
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

// The run in a child process; its figures come back through a pipe.
bool Play(int w, int h, PlayRun& run, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PlayRun mine;
        std::string failed;
        if (!PlayHere(w, h, mine, failed))
            std::snprintf(mine.why, sizeof mine.why, "%s", failed.empty() ? "?" : failed.c_str());
        ssize_t n = write(fds[1], &mine, sizeof mine);
        _exit(n == ssize_t(sizeof mine) ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = pid > 0 ? read(fds[0], &run, sizeof run) : -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof run)) {
        why = "the game's run ended without its figures";
        return false;
    }
    why = run.why;
    return why.empty();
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

}  // namespace
