// The waits of the minigames on their real scenes, each checked one frame before and one frame
// after its deadline: the blending (4 s from the button), the care's smile (2 s after Next
// shows), the curtains' count (1 s after they close), and when each of the two meals' hints is
// asked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/GameData.h"
#include "guidance/Tutorial.h"
#include "minigames/Minigame4.h"
#include "minigames/Minigame5A.h"
#include "minigames/Minigame5B.h"
#include "minigames/Minigame7.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "tests/runtime/TestScripts.h"

namespace {

using namespace nursery;

void Frames(int n) {
    for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
}

void Say(const std::string& phase) {
    rt::E().Find("Main Camera")->SendMessage("NextPhase", rt::Arg(phase), true);
}

struct Duration {
    const char* what;
    const char* scene;
    double seconds;
    // brings the scene to where the wait starts; returns when it has started (polled each
    // frame after the call; nullptr: at once)
    std::function<std::function<bool()>()> start;
    std::function<bool()> done;  // the end of the wait has shown
};

// A second's slide ("while t < 1: t += dt" in fixed steps of 0.02 s, in floats) takes 51 steps:
// fifty steps of 0.02f add up to just under 1. (The half-second slides, 2 dt a step, take 25.)
constexpr double kSlide = 51 * 0.02;

// No hint shown: the next one asked shows as a new step.
void NoHint() {
    Tutorial::Instance->StopTutorial();
    Tutorial::Instance->phase = -1;
}
std::function<bool()> Hinted(int step) {
    return [step] { return Tutorial::Instance->phase == step; };
}

int HappyOfBaby() {
    return rt::E().Find("Canvas/Baby")->GetComponent<rt::Animator>()->GetInteger("Happy");
}

const Duration kDurations[] = {
    {"the blending", "Minigame 5A", 4.0,
     [] {
         for (int i = 0; i < 3; ++i) Say("FruitBlender");  // the fruits in: the button opens
         Frames(70);
         Say("BlenderButton");
         return std::function<bool()>{};
     },
     [] { return Minigame5A::CompletedActionNo == 2; }},
    {"the care's smile after Next", "Minigame 4", 2.0,
     [] {
         Minigame4::CompletedActionNo = Minigame4::kTotalActions - 1;
         rt::E().Find("Canvas/Baby")->GetComponent<rt::Animator>()->SetInteger("Happy", 0);
         rt::E().FindObjectOfType<Minigame4>()->CompletedAction();
         return std::function<bool()>{[] {
             rt::GameObject* next = rt::E().FindObjectOfType<Minigame4>()->ButtonNext.Get();
             return next && next->ActiveSelf();
         }};
     },
     [] { return HappyOfBaby() == 2; }},
    {"the curtains counted", "Minigame 7", 1.0,
     [] {
         Minigame7::CompletedActionNo = 3;
         Say("Curtains");
         return std::function<bool()>{};
     },
     [] { return Minigame7::CompletedActionNo == 4; }},
    // the meals' hints, each asked when its step is ready: the blender's button a second after
    // the third fruit, the jug when the blending ends, the spoon once it has come (the mash's
    // slide, 1.5 s, the blender's 0.9 s leave, the spoon's 0.8 s), the tissue once it has faded
    // in; the cereal box and the fruit bowl once the containers have changed places (2 s and
    // the swap's 1.5 s, after the milk's 1 s pour), the stirring once the spoon has come, the
    // feeding 1.2 s after the stirring, the tissue once it has faded in
    {"the blender button's hint", "Minigame 5A", 1.0,
     [] {
         NoHint();
         for (int i = 0; i < 3; ++i) Say("FruitBlender");
         return std::function<bool()>{};
     },
     Hinted(1)},
    {"the jug's hint", "Minigame 5A", 4.0,
     [] {
         for (int i = 0; i < 3; ++i) Say("FruitBlender");
         Frames(70);
         NoHint();
         Say("BlenderButton");
         return std::function<bool()>{};
     },
     Hinted(2)},
    {"the blender meal's spoon hint", "Minigame 5A", kSlide + 1.5 + 0.9 + 0.8,
     [] {
         Minigame5A::CompletedActionNo = 2;
         NoHint();
         Say("PourMash");
         return std::function<bool()>{};
     },
     Hinted(3)},
    {"the blender meal's tissue hint", "Minigame 5A", 0.5,
     [] {
         Minigame5A::CompletedActionNo = 3;
         NoHint();
         Say("FeedBaby");
         return std::function<bool()>{};
     },
     Hinted(4)},
    {"the cereal box's hint", "Minigame 5B", kSlide + 2.0 + 0.5 + kSlide,
     [] {
         NoHint();
         Say("InsertMilk");
         return std::function<bool()>{};
     },
     Hinted(1)},
    {"the fruit bowl's hint", "Minigame 5B", 2.0 + 0.5 + kSlide,
     [] {
         Minigame5B::CompletedActionNo = 1;
         NoHint();
         Say("InsertCereal");
         return std::function<bool()>{};
     },
     Hinted(2)},
    {"the stirring hint", "Minigame 5B", 2.0 + 0.5 + 0.8,
     [] {
         Minigame5B::CompletedActionNo = 2;
         NoHint();
         Say("InsertFruits");
         return std::function<bool()>{};
     },
     Hinted(3)},
    {"the cereal's feeding hint", "Minigame 5B", 1.2,
     [] {
         Minigame5B::CompletedActionNo = 3;
         NoHint();
         Say("MixedFood");
         return std::function<bool()>{};
     },
     Hinted(4)},
    {"the cereal meal's tissue hint", "Minigame 5B", 0.5,
     [] {
         Minigame5B::CompletedActionNo = 4;
         NoHint();
         Say("FeedBaby");
         return std::function<bool()>{};
     },
     Hinted(5)},
};

class Durations : public tst::EngineTest {
  protected:
    using tst::EngineTest::Frames;
};

TEST_F(Durations, EachWaitEndsNotAFrameBeforeItsDeadlineAndByTheFrameAfter) {
    for (const Duration& d : kDurations) {
        SCOPED_TRACE(d.what);
        SetUp();
        GameData::bCompletedMinigame = false;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(d.scene));
        Frames(150);  // the opening
        std::function<bool()> started = d.start();
        if (started) {
            int guard = 0;
            while (!started() && ++guard < 600) Frames(1);
            ASSERT_TRUE(started());
        }
        const int n = int(std::lround(d.seconds * 60));
        Frames(n - 1);
        EXPECT_FALSE(d.done()) << "a frame before the deadline";
        Frames(2);
        EXPECT_TRUE(d.done()) << "a frame after it";
        GameData::bCompletedMinigame = false;
    }
}

}  // namespace
