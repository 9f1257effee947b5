// One frame of each real meal scene as the game ships it: "Minigame 5A" while the blender runs
// (its four-second clip, the step routine waiting, the tutorial hand) and "Minigame 5B" while
// the child feeds the baby (the spoon follows the finger and its dip-and-feed test runs every
// tenth of a second, the bowl's last cross-fade, the hand). The summary in engine_bench.cpp
// prints both against the empty-scene frame; the goal is below 0.5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "dragdrop/Spoon.h"
#include "minigames/Minigame5A.h"
#include "minigames/Minigame5B.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
}

bool Open(const char* scene) {
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    rt::E().Reset();
    rt::Input::Get().Reset();
    rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport report;
        auto s = rt::LoadSceneFile(name, report);
        for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return s;
    };
    if (!rt::E().LoadSceneNow(scene)) return false;
    rt::DrawList::Build(true);
    Step(120);  // past the opening
    return true;
}

void BM_Minigame5A_FrameBlending(benchmark::State& st) {
    if (!Open("Minigame 5A")) {
        st.SkipWithError("the scene \"Minigame 5A\" did not load");
        return;
    }
    auto* mg = rt::E().FindObjectOfType<nursery::Minigame5A>();
    rt::GameObject* cam = mg ? mg->gameObject() : nullptr;
    if (!cam) {
        st.SkipWithError("no Minigame5A");
        return;
    }
    for (int n = 1; n <= 3; ++n) {  // the three fruits' messages
        cam->SendMessage("NextPhase", rt::Arg("FruitBlender"));
        cam->SendMessage("ShowChoppedFruitBlender", rt::Arg(n));
    }
    Step(70);
    int frames = 0;
    for (auto _ : st) {
        if (frames++ % 200 == 0) {  // keep it blending: press the button again when it is done
            mg->BlenderButton->SetEnabled(true);
            mg->animBlender->SetEnabled(true);
            cam->SendMessage("NextPhase", rt::Arg("BlenderButton"));
        }
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    rt::E().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame5A_FrameBlending)->Unit(benchmark::kMicrosecond);

void BM_Minigame5B_FrameFeeding(benchmark::State& st) {
    if (!Open("Minigame 5B")) {
        st.SkipWithError("the scene \"Minigame 5B\" did not load");
        return;
    }
    rt::GameObject* spoonGo = rt::E().Find("Canvas/Spoon");
    auto* spoon = spoonGo ? spoonGo->GetComponent<nursery::Spoon>() : nullptr;
    if (!spoon) {
        st.SkipWithError("no spoon");
        return;
    }
    spoon->SetEnabled(true);
    if (auto* a = spoonGo->GetComponent<rt::Animator>()) a->Play("showSpoon");
    Step(60);
    auto screen = [](rt::Vec3 w) {
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return rt::Vec2{s.x, s.y};
    };
    const rt::Vec2 from = screen(spoonGo->Position());
    rt::Input::Get().Push({rt::RawInput::Down, from});
    Step(1);
    int frames = 0;
    for (auto _ : st) {  // the finger circles between the spoon's place and the bowl
        const float a = float(frames++) * 0.1f;
        rt::Input::Get().Push(
            {rt::RawInput::Move, from + rt::Vec2{-150 + 60 * std::cos(a), 30 * std::sin(a)}});
        rt::E().Frame(kFrame);
        rt::AudioEngine::Get().Advance(kFrame);
    }
    st.counters["dragged"] = spoon->bDrag;
    rt::E().Reset();
    rt::Input::Get().Reset();
    rt::AudioEngine::Get().Shutdown();
}
BENCHMARK(BM_Minigame5B_FrameFeeding)->Unit(benchmark::kMicrosecond);

}  // namespace
