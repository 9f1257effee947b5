// The progress bar on the game's fixed steps: clamping, glide lengths both ways, a restart
// during a glide and a jump during a glide.
#include <gtest/gtest.h>

#include <functional>

#include "guidance/ProgressBar.h"
#include "runtime/core/Engine.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::ProgressBar;

class ProgressBarGlide : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::GameObject* fill = rt::E().CreateObject("Fill");
        img_ = fill->AddComponent<rt::Image>();
        img_->type = rt::Image::Type::Filled;
        // This fill and the Value below are deliberately not zero; otherwise the waking test could
        // not tell a cleared bar from an untouched one.
        img_->fillAmount = 0.7f;
        rt::GameObject* go = rt::E().CreateObject("Bar");
        // The object stays inactive while it is wired up, so the bar wakes only once its image and
        // Value are in place.
        go->SetActive(false);
        bar_ = go->AddComponent<ProgressBar>();
        bar_->ProgressBarFill = rt::Handle<rt::Image>(img_);
        bar_->Value = 0.8f;  // as a scene file may leave it
        go->SetActive(true);
        Frames(1);
    }
    // Seconds of game time until the fill equals `target` and no glide runs (-1: not in 6 s).
    double TimeToReach(float target) {
        const double start = rt::GameTime();
        for (int i = 0; i < 360; ++i) {
            rt::E().Frame(1.0 / 60);
            // Both conditions are needed: a fill that merely passes the target does not count
            // while a glide is running. The exact comparison also demands that a glide lands on
            // its target and not just near it.
            if (img_->fillAmount == target && bar_->RunningRoutines() == 0)
                return rt::GameTime() - start;
        }
        return -1;
    }
    rt::Image* img_ = nullptr;
    ProgressBar* bar_ = nullptr;
};

TEST_F(ProgressBarGlide, EveryBarWakesEmpty) {
    EXPECT_EQ(img_->fillAmount, 0.0f);
    EXPECT_EQ(bar_->Value, 0.0f);
}

TEST_F(ProgressBarGlide, ValuesAreClampedAndJumpsAreImmediate) {
    struct Case {
        float in, stored;
    };
    // 1.7 is cut to 1 and -0.2 to 0, while 1e-7 must survive unchanged: small values are not
    // rounded down to empty.
    for (const Case c : {Case{1.7f, 1}, Case{-0.2f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1},
                         Case{1e-7f, 1e-7f}}) {
        bar_->SetProgress(c.in, false);
        EXPECT_EQ(bar_->Value, c.stored) << c.in;
        EXPECT_EQ(img_->fillAmount, c.stored) << c.in;
    }
}

TEST_F(ProgressBarGlide, FillsAtAQuarterAndEmptiesAtHalfABarPerSecondWithoutOvershoot) {
    bar_->SetProgress(0.5f, true);
    float last = 0;
    bool monotone = true;
    const double start = rt::GameTime();
    // The five-second limit keeps a glide that never ends from hanging the test.
    while (bar_->RunningRoutines() > 0 && rt::GameTime() - start < 5) {
        rt::E().Frame(1.0 / 60);
        monotone = monotone && img_->fillAmount >= last && img_->fillAmount <= 0.5f;
        last = img_->fillAmount;
    }
    EXPECT_TRUE(monotone);
    // Half a bar at a quarter bar per second takes 0.5 / 0.25 = 2 s.
    EXPECT_NEAR(rt::GameTime() - start, 2.0, 0.04);
    EXPECT_EQ(img_->fillAmount, 0.5f);

    // The jump fills the bar at once, so the glide that follows empties a whole bar: 1 / 0.5 = 2
    // s.
    bar_->SetProgress(1.0f, false);
    bar_->SetProgress(0.0f, true);
    EXPECT_NEAR(TimeToReach(0.0f), 2.0, 0.04);

    bar_->SetProgress(1.0f / 9, true);  // one toy of nine
    // A ninth of a bar at the filling rate takes about 0.44 s.
    EXPECT_NEAR(TimeToReach(1.0f / 9), 1.0 / 9 / 0.25, 0.04);
}

TEST_F(ProgressBarGlide, ASecondGlideRestartsFromTheCurrentFill) {
    bar_->SetProgress(1.0f, true);
    for (int i = 0; i < 60; ++i) rt::E().Frame(1.0 / 60);  // one second: about a quarter
    const float mid = img_->fillAmount;
    EXPECT_NEAR(mid, 0.25f, 0.01f);
    bar_->SetProgress(0.1f, true);  // now downwards at half a bar per second
    // One routine means the new glide replaced the old one; two would pull the fill in opposite
    // directions.
    EXPECT_EQ(bar_->RunningRoutines(), 1);
    // From about 0.25 down to 0.1 is 0.15 of a bar, so roughly 0.3 s.
    EXPECT_NEAR(TimeToReach(0.1f), (mid - 0.1f) / 0.5f, 0.04);
}

TEST_F(ProgressBarGlide, AJumpDuringAGlideSetsTheFillAndTheGlideEndsOnItsNextStep) {
    bar_->SetProgress(0.8f, true);
    for (int i = 0; i < 30; ++i) rt::E().Frame(1.0 / 60);
    // After half a second the fill is near 0.125, so this jump goes backwards. The old glide must
    // not carry on towards 0.8 from there.
    bar_->SetProgress(0.05f, false);
    EXPECT_EQ(img_->fillAmount, 0.05f);
    EXPECT_EQ(bar_->RunningRoutines(), 1) << "the jump does not stop the glide";
    for (int i = 0; i < 3; ++i) rt::E().Frame(1.0 / 60);
    EXPECT_EQ(bar_->RunningRoutines(), 0);
    EXPECT_EQ(img_->fillAmount, 0.05f);
}

}  // namespace
