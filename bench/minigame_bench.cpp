// One frame of the real "Minigame 6" scene (toys on shelves) as the game ships it: update hooks,
// routines, the tutorial hand's and buttons' animations and, in the second case, the
// celebration confetti of a finished round. The scene is read from the game's assets, stepped
// past its one-second opening and then timed frame by frame; the summary in engine_bench.cpp
// prints it against the empty-scene frame measured in the same process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "minigames/Minigame6.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/components/Animator.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Loads "Minigame 6" from the assets the way `nursery --scene "Minigame 6"` does and plays
// `frames` frames. Null (with the reason in `why`) when the scene did not come up whole.
nursery::Minigame6* OpenMinigame6(int frames, std::string& why) {
    rt::Assets::SetRoots({NURSERY_COOKED_ASSETS, NURSERY_SOURCE_ASSETS});
    rt::E().Reset();
    rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);  // its sources play into the loopback
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport report;
        auto s = rt::LoadSceneFile(name, report);
        for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return s;
    };
    if (!rt::E().LoadSceneNow("Minigame 6")) {
        why = "the scene \"Minigame 6\" did not load";
        return nullptr;
    }
    auto* mg = rt::E().FindObjectOfType<nursery::Minigame6>();
    if (!mg || mg->toys.size() != 9 || !mg->psLevelCompleted.Get()) {
        why = "the scene has no Minigame6 with nine toys and its confetti";
        return nullptr;
    }
    for (int i = 0; i < frames; ++i) {
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    if (mg->RunningRoutines() != 0) {
        why = "the opening was still running after " + std::to_string(frames) + " frames";
        return nullptr;
    }
    return mg;
}

// What the timed frames work on: animators playing and scripts awake in the active scene.
void CountWork(benchmark::State& st) {
    int animators = 0, scripts = 0;
    for (auto& r : rt::E().ActiveScene()->Roots()) {
        std::vector<rt::Animator*> a;
        r->GetComponentsInChildren<rt::Animator>(a, false);
        for (auto* x : a) animators += x->Ready() && x->IsActiveAndEnabled();
        std::vector<rt::Script*> sc;
        r->GetComponentsInChildren<rt::Script>(sc, false);
        scripts += int(sc.size());
    }
    st.counters["animators"] = animators;
    st.counters["scripts"] = scripts;
}

// Playing: the opening is over, the hint hand moves, the child has not finished yet.
void BM_Minigame6_Frame(benchmark::State& st) {
    std::string why;
    if (!OpenMinigame6(120, why)) {
        st.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : st) {
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    CountWork(st);
}
BENCHMARK(BM_Minigame6_Frame)->Unit(benchmark::kMicrosecond);

// The ninth toy is put away: completion sound, Next button, confetti. The confetti is started
// again whenever it has finished, so every timed frame has particles to move.
void BM_Minigame6_FrameCelebrating(benchmark::State& st) {
    std::string why;
    nursery::Minigame6* mg = OpenMinigame6(120, why);
    if (!mg) {
        st.SkipWithError(why.c_str());
        return;
    }
    for (int i = 0; i < nursery::Minigame6::kTotalActions; ++i) mg->CompletedAction();
    rt::ParticleSystem* ps = mg->psLevelCompleted.Get();
    for (int i = 0; i < 30; ++i) rt::E().Frame(kFrame);  // the burst is out
    if (!ps->gameObject()->ActiveInHierarchy() || ps->ParticleCount() == 0) {
        st.SkipWithError("the finished round shows no confetti");
        return;
    }
    size_t particles = 0, frames = 0;
    for (auto _ : st) {
        if (!ps->IsPlaying()) ps->Play();
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
        particles += ps->ParticleCount();
        ++frames;
    }
    st.counters["particles"] = double(particles) / double(frames ? frames : 1);
    CountWork(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame6_FrameCelebrating)->Unit(benchmark::kMicrosecond);

}  // namespace
