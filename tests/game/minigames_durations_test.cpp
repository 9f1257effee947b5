// The waits of the minigames on their real scenes, each checked one frame before and one frame
// after its deadline: the blending (4 s from the button), the care's smile (2 s after Next
// shows), the curtains' count (1 s after they close), the cereal's feeding hint (1.2 s after the
// stirring ends).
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
    {"the cereal's feeding hint", "Minigame 5B", 1.2,
     [] {
         Minigame5B::CompletedActionNo = 3;
         Tutorial::Instance->StopTutorial();
         Tutorial::Instance->phase = -1;
         Say("MixedFood");
         return std::function<bool()>{};
     },
     [] { return Tutorial::Instance->phase == 4; }},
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
