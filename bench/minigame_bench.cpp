// One frame of the real minigame scenes as the game ships them: "Minigame 6" (toys on shelves,
// also with the celebration confetti of a finished round), "Minigame 3" (bedtime: the strip, the
// cradle, the lamp), "Minigame 8" (the lullaby with its record turning and notes flying),
// "Minigame 1" (dressing from the strip of diapers) and "Minigame 4" (brushing, with the foam).
// Update hooks, routines, the tutorial hand's and buttons' animations. Each scene is read from
// the game's assets, stepped past its opening and then timed frame by frame; the summary in
// engine_bench.cpp prints it against the empty-scene frame measured in the same process. And a
// strip of twenty items scrolled by its held arrow, with the longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "dragdrop/BubblesListHolder.h"
#include "menus/RightMenuItem.h"
#include "menus/TopMenu.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame2.h"
#include "minigames/Minigame3.h"
#include "minigames/Minigame4.h"
#include "minigames/Minigame6.h"
#include "minigames/Minigame7.h"
#include "minigames/Minigame8.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/components/Animator.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/DrawList.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Loads a scene from the assets the way `nursery --scene NAME` does and plays `frames` frames.
// False (with the reason in `why`) when it did not load.
bool OpenScene(const std::string& scene, int frames, std::string& why) {
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    rt::E().Reset();
    rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);  // its sources play into the loopback
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport report;
        auto s = rt::LoadSceneFile(name, report);
        for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return s;
    };
    if (!rt::E().LoadSceneNow(scene)) {
        why = "the scene \"" + scene + "\" did not load";
        return false;
    }
    for (int i = 0; i < frames; ++i) {
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    return true;
}

nursery::Minigame6* OpenMinigame6(int frames, std::string& why) {
    if (!OpenScene("Minigame 6", frames, why)) return nullptr;
    auto* mg = rt::E().FindObjectOfType<nursery::Minigame6>();
    if (!mg || mg->toys.size() != 9 || !mg->psLevelCompleted.Get()) {
        why = "the scene has no Minigame6 with nine toys and its confetti";
        return nullptr;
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

void TimeFrames(benchmark::State& st) {
    for (auto _ : st) {
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    CountWork(st);
}

// Bedtime, playing: the crying baby, the strip, the mobile, the lamp, the hint hand.
void BM_Minigame3_Frame(benchmark::State& st) {
    std::string why;
    if (!OpenScene("Minigame 3", 120, why) || !rt::E().FindObjectOfType<nursery::Minigame3>()) {
        st.SkipWithError(why.empty() ? "no Minigame3 in the scene" : why.c_str());
        return;
    }
    TimeFrames(st);
}
BENCHMARK(BM_Minigame3_Frame)->Unit(benchmark::kMicrosecond);

// The lullaby with a record on: the gramophone's animation, the turning record, the notes.
void BM_Minigame8_FrameMusic(benchmark::State& st) {
    std::string why;
    auto* mg = OpenScene("Minigame 8", 120, why) ? rt::E().FindObjectOfType<nursery::Minigame8>()
                                                 : nullptr;
    if (!mg) {
        st.SkipWithError(why.empty() ? "no Minigame8 in the scene" : why.c_str());
        return;
    }
    mg->PlayRecord("M07_01");
    for (int i = 0; i < 120; ++i) rt::E().Frame(kFrame);  // the notes are out
    TimeFrames(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame8_FrameMusic)->Unit(benchmark::kMicrosecond);

// The bath at its busiest: the tub full with its toys bobbing, fifty soap bubbles and twenty
// shampoo bubbles on the baby, the shower running over it with two drop emitters.
void BM_Minigame2_FrameShower(benchmark::State& st) {
    std::string why;
    auto* mg = OpenScene("Minigame 2", 120, why) ? rt::E().FindObjectOfType<nursery::Minigame2>()
                                                 : nullptr;
    rt::GameObject* canvas = rt::E().Find("Canvas");
    rt::GameObject* bubble = canvas ? canvas->Find("Bubble") : nullptr;  // the inactive template
    rt::GameObject* shapes = rt::E().Find("Canvas/BabyShapes");
    auto* holder = mg ? mg->gameObject()->GetComponent<nursery::BubblesListHolder>() : nullptr;
    if (!mg || !bubble || !shapes || !holder) {
        st.SkipWithError(why.empty() ? "no Minigame2 with its bubble and shapes" : why.c_str());
        return;
    }
    const char* steps[] = {"ShowerTap", "GiveToy", "Soap", "ShampooHead", "ShowerTap"};
    for (size_t k = 0; k < std::size(steps); ++k) {
        const std::string s = steps[k];
        mg->NextPhase(s);
        const bool last =
            k + 1 == std::size(steps);  // half a second into the shower, before it rinses
        for (int i = 0; i < (last ? 30 : 300); ++i) rt::E().Frame(kFrame);
        if (s == "Soap")  // the bubbles the soap and the head would have made
            for (int i = 0; i < 70; ++i) {
                rt::GameObject* b = rt::E().Instantiate(bubble, shapes);
                b->SetPosition({float(i % 10) * 0.3f - 1.5f, float(i / 10) * 0.3f - 1.0f, 0});
                b->SetActive(true);
                holder->bubblesAnim.emplace_back(b->GetComponent<rt::Animator>());
            }
    }
    if (mg->phase != 6 || holder->bubblesAnim.size() < 70) {
        st.SkipWithError("the shower did not start");
        return;
    }
    TimeFrames(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame2_FrameShower)->Unit(benchmark::kMicrosecond);

// The mosquito room with all twelve mosquitoes flying and the swatter in play.
void BM_Minigame7_FrameTwelveMosquitoes(benchmark::State& st) {
    std::string why;
    auto* mg = OpenScene("Minigame 7", 60 * 26, why)
                   ? rt::E().FindObjectOfType<nursery::Minigame7>()
                   : nullptr;
    if (!mg || mg->MosquitoesMade() != nursery::Minigame7::kMosquitoes) {
        st.SkipWithError(why.empty() ? "the twelve mosquitoes did not come" : why.c_str());
        return;
    }
    TimeFrames(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame7_FrameTwelveMosquitoes)->Unit(benchmark::kMicrosecond);

// Dressing: both dirty pieces are in the basket, the strip shows the diapers, the right-hand
// menu is in and the hint hand moves.
void BM_Minigame1_FrameDressing(benchmark::State& st) {
    std::string why;
    auto* mg = OpenScene("Minigame 1", 120, why) ? rt::E().FindObjectOfType<nursery::MiniGame1>()
                                                 : nullptr;
    if (!mg || !mg->topMenu.Get()) {
        st.SkipWithError(why.empty() ? "no MiniGame1 with its strip" : why.c_str());
        return;
    }
    mg->DirtyClothesInBasket(0);
    mg->DirtyClothesInBasket(1);
    for (int i = 0; i < 120; ++i) rt::E().Frame(kFrame);
    if (mg->topMenu->itemButtons.size() != 12) {
        st.SkipWithError("the strip did not fill with the diapers");
        return;
    }
    TimeFrames(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame1_FrameDressing)->Unit(benchmark::kMicrosecond);

// Changing and care at the toothbrush: the strip of diapers, the right-hand menu, the baby
// waiting with its mouth open, the two foam emitters running at the mouth.
void BM_Minigame4_FrameBrushing(benchmark::State& st) {
    std::string why;
    auto* mg = OpenScene("Minigame 4", 120, why) ? rt::E().FindObjectOfType<nursery::Minigame4>()
                                                 : nullptr;
    rt::GameObject* brush = rt::E().Find("Canvas/RightMenu/ButtonsHolder/Toothbrush");
    auto* tool = brush ? brush->GetComponent<nursery::RightMenuItem>() : nullptr;
    if (!mg || !tool || !tool->psToothbrush.Get() || !tool->psToothbrush2.Get()) {
        st.SkipWithError(why.empty() ? "no Minigame4 with its toothbrush and foam" : why.c_str());
        return;
    }
    mg->DirtyClothesInBasket(0);
    mg->CompletedAction();  // the fresh diaper
    for (const char* step : {"TissueClean", "Cream", "RubCream"}) {
        mg->NextPhase(step);
        for (int i = 0; i < 60; ++i) rt::E().Frame(kFrame);
    }
    for (rt::ParticleSystem* foam : {tool->psToothbrush.Get(), tool->psToothbrush2.Get()}) {
        foam->gameObject()->SetActive(true);
        foam->SetEmission(true);
    }
    for (int i = 0; i < 60; ++i) rt::E().Frame(kFrame);  // the foam is out
    if (nursery::Minigame4::CompletedActionNo != 5 || tool->psToothbrush->ParticleCount() == 0) {
        st.SkipWithError("the toothbrush's turn did not come");
        return;
    }
    TimeFrames(st);
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame4_FrameBrushing)->Unit(benchmark::kMicrosecond);

// CPU time of this thread (a frame's own work, without the time other processes took the core).
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// A strip of twenty items (the bedtime strip with fifteen more) scrolled back and forth by its
// held arrows, laid out as the game draws it; max_frame_ms is the longest frame's CPU time.
void BM_TopMenu_TwentyItemsScrolling(benchmark::State& st) {
    std::string why;
    if (!OpenScene("Minigame 3", 120, why)) {
        st.SkipWithError(why.c_str());
        return;
    }
    rt::GameObject* content = rt::E().Find("Canvas/TopMenu/View/Content");
    rt::GameObject* menu = rt::E().Find("Canvas/TopMenu");
    if (!content || !menu || !menu->GetComponent<nursery::TopMenuButtons>()) {
        st.SkipWithError("no strip in the scene");
        return;
    }
    for (int i = 0; content->ChildCount() < 20; ++i)
        rt::E().Instantiate(content->Child(0), content);
    auto* arrows = menu->GetComponent<nursery::TopMenuButtons>();
    for (int i = 0; i < 10; ++i) {  // the new items' pictures are read before the timing
        rt::E().Frame(kFrame);
        rt::DrawList::Build(true);
    }
    arrows->MenuChanged();
    double longest = 0;
    int frame = 0;
    for (auto _ : st) {
        if (frame++ % 240 == 0) arrows->ButtonNextDown();
        if (frame % 240 == 120) arrows->ButtonPrevDown();
        const double t0 = ThreadCpuMs();
        rt::E().Frame(kFrame);
        rt::DrawList::Build(true);
        longest = std::max(longest, ThreadCpuMs() - t0);
    }
    st.counters["max_frame_ms"] = longest;
    st.counters["items"] = double(content->ChildCount());
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_TopMenu_TwentyItemsScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
