// The cereal meal's spoon as a stirrer, on the real scene through real pointer events: stirring
// counts only while the spoon's tip circles within 0.8 of the bowl, and it pauses once the finger
// has been held still for half a second (not a frame before, by the frame after).
#include <gtest/gtest.h>

#include <cmath>

#include "dragdrop/Spoon.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Spoon;

class Stirring : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 5B"));
        Frames(150);
        go_ = rt::E().Find("Canvas/Spoon");
        ASSERT_NE(go_, nullptr);
        spoon_ = go_->GetComponent<Spoon>();
        spoon_->bMixingFood = true;  // the stirring step
        spoon_->SetEnabled(true);
        Frames(20);
        ASSERT_NE(spoon_->TestPoint.Get(), nullptr);
    }
    static rt::Vec2 Screen(rt::Vec3 w) {
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // The finger takes the spoon and circles (20 px) with the tip `away` world units right of
    // the bowl for `frames` frames, the finger still down at the end.
    void Circle(float away, int frames) {
        const rt::Vec3 tip = spoon_->TestPoint->Position() - go_->Position();
        const rt::Vec2 at = Screen(spoon_->TargetPoint[0]->Position() + rt::Vec3{away, 0, 0} - tip);
        rt::Input::Get().Push({rt::RawInput::Down, Screen(go_->Position())});
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            const float a = float(i) * 0.3f;
            last_ = at + rt::Vec2{20 * std::cos(a), 20 * std::sin(a)};
            rt::Input::Get().Push({rt::RawInput::Move, last_});
            Frames(1);
        }
    }
    rt::GameObject* go_ = nullptr;
    Spoon* spoon_ = nullptr;
    rt::Vec2 last_{};
};

TEST_F(Stirring, CountsOnlyNearTheBowl) {
    struct Case {
        float away;
        bool counts;
    };
    for (Case c : {Case{1.2f, false}, Case{0.4f, true}}) {
        SCOPED_TRACE(c.away);
        SetUp();
        Circle(c.away, 90);
        if (c.counts) {
            EXPECT_GT(spoon_->timeMixingFood, 0.5f);
        } else {
            EXPECT_EQ(spoon_->timeMixingFood, 0) << "circling beside the bowl stirs nothing";
        }
        rt::Input::Get().Push({rt::RawInput::Up, last_});
        Frames(5);
    }
}

TEST_F(Stirring, PausesHalfASecondAfterTheFingerStops) {
    Circle(0.2f, 60);
    ASSERT_TRUE(spoon_->bMixingFoodStarted);
    Frames(29);  // held still a frame short of half a second
    EXPECT_TRUE(spoon_->bMixingFoodStarted);
    const float t = spoon_->timeMixingFood;
    Frames(3);
    EXPECT_FALSE(spoon_->bMixingFoodStarted) << "paused";
    Frames(30);
    EXPECT_NEAR(spoon_->timeMixingFood, t + 1 / 60.0f, 1.5f / 60) << "no stirring time while still";
    rt::Input::Get().Push({rt::RawInput::Up, last_});
    Frames(5);
}

}  // namespace
