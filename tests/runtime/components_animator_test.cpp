// The Animator component on real scene objects, driven by the frame loop: events reach the
// object's scripts once per pass at their time, a trigger is used up by the transition that
// takes it, and a cross-fade ends in the target state with the target's pose.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/components/Animator.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace {

using tst::Trace;

class ComponentsAnimator : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<tst::TempAssets>();
        assets_->Write("anims/toy_idle.clip.json",
                       R"({"length": 1, "loop": true,
                           "curves": [{"path": "Body", "property": "position", "keys": [[0, 0, 0]]}],
                           "events": [{"time": 0.5, "function": "AnimEvent", "arg": "idle"}]})");
        assets_->Write("anims/toy_jump.clip.json",
                       R"({"length": 0.5,
                           "curves": [{"path": "Body", "property": "position",
                                       "keys": [[0, 0, 0], [0.5, 0, 2]]}],
                           "events": [{"time": 0.25, "function": "AnimEvent", "arg": "jump"}]})");
        assets_->Write("anims/toy_sleep.clip.json",
                       R"({"length": 1, "loop": true,
                           "curves": [{"path": "Body", "property": "position", "keys": [[0, 5, 5]]}]})");
        assets_->Write("anims/toy_blink.clip.json",
                       R"({"length": 0.02, "loop": true,
                           "events": [{"time": 0.01, "function": "NoSuchMethod"}]})");
        assets_->Write("anims/toy.controller.json", R"({
            "parameters": [{"name": "tJump", "type": "trigger"}],
            "default": "Idle",
            "states": [{"name": "Idle", "clip": "toy_idle"}, {"name": "Jump", "clip": "toy_jump"},
                       {"name": "Sleep", "clip": "toy_sleep"}, {"name": "Blink", "clip": "toy_blink"}],
            "transitions": [
              {"from": "Idle", "to": "Jump", "conditions": [{"param": "tJump", "mode": "if"}],
               "duration": 0},
              {"from": "Jump", "to": "Idle", "exitTime": 1, "duration": 0}]})");
        toy_ = rt::E().CreateObject("Toy");
        toy_->SetActive(false);
        body_ = rt::E().CreateObject("Body", toy_);
        anim_ = toy_->AddComponent<rt::Animator>();
        anim_->controller = "toy";
        toy_->AddComponent<tst::HookProbe>();
        toy_->SetActive(true);
        ASSERT_TRUE(anim_->Ready());
        Trace().clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        assets_.reset();
    }
    // frames (1-based, counted from now) in which the named event reached the script
    std::vector<int> EventFrames(int frames, const std::string& arg) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            Trace().clear();
            Frames(1);
            for (auto& line : Trace())
                if (line == "Toy:AnimEvent " + arg) at.push_back(f);
        }
        return at;
    }
    std::unique_ptr<tst::TempAssets> assets_;
    rt::GameObject* toy_ = nullptr;
    rt::GameObject* body_ = nullptr;
    rt::Animator* anim_ = nullptr;
};

TEST_F(ComponentsAnimator, EventFiresOncePerPassAtItsTime) {
    // a 1 s loop with an event at 0.5 s: frames 30, 90, 150 of the 1/60 clock
    EXPECT_EQ(EventFrames(180, "idle"), (std::vector<int>{30, 90, 150}));
    // twice the speed: every half second, once per pass
    anim_->SetSpeed(2);
    EXPECT_EQ(EventFrames(60, "idle").size(), 2u);
    // an inactive object receives no events and does not advance
    anim_->SetSpeed(1);
    toy_->SetActive(false);
    EXPECT_TRUE(EventFrames(120, "idle").empty());
}

TEST_F(ComponentsAnimator, TriggerIsUsedUpByTheTransitionThatTakesIt) {
    Frames(1);
    anim_->SetTrigger("tJump");
    Frames(1);  // the transition is taken
    Frames(1);  // and Jump plays
    EXPECT_EQ(anim_->CurrentState(), "Jump");
    // the jump's event once, its pose moves the child, then back to Idle at its end
    std::vector<int> jumps = EventFrames(60, "jump");
    EXPECT_EQ(jumps.size(), 1u);
    EXPECT_EQ(anim_->CurrentState(), "Idle");
    // the trigger is gone: Idle stays Idle
    Frames(60);
    EXPECT_EQ(anim_->CurrentState(), "Idle");
    // a trigger reset before it is used does nothing
    anim_->SetTrigger("tJump");
    anim_->ResetTrigger("tJump");
    Frames(10);
    EXPECT_EQ(anim_->CurrentState(), "Idle");
}

TEST_F(ComponentsAnimator, JumpPoseIsWrittenToTheChild) {
    Frames(1);
    anim_->Play("Jump");
    Frames(15);  // 0.25 s of a 0.5 s rise from 0 to 2
    EXPECT_NEAR(body_->LocalPosition().y, 1.0f, 0.1f);
    EXPECT_NEAR(body_->LocalPosition().x, 0.0f, 1e-4f);
}

TEST_F(ComponentsAnimator, CrossFadeEndsInTheTargetStateWithItsPose) {
    Frames(1);
    ASSERT_TRUE(anim_->CrossFade("Sleep", 0.25f));  // a quarter of Idle's 1 s
    Frames(1);
    EXPECT_TRUE(anim_->IsInTransition());
    EXPECT_GT(body_->LocalPosition().x, 0.0f);
    EXPECT_LT(body_->LocalPosition().x, 5.0f);  // blended while fading
    Frames(30);
    EXPECT_FALSE(anim_->IsInTransition());
    EXPECT_EQ(anim_->CurrentState(), "Sleep");
    EXPECT_FLOAT_EQ(body_->LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(body_->LocalPosition().y, 5.0f);
    // an unknown state is refused and changes nothing
    EXPECT_FALSE(anim_->CrossFade("Nowhere", 0.1f));
    EXPECT_FALSE(anim_->Play("Nowhere"));
    Frames(2);
    EXPECT_EQ(anim_->CurrentState(), "Sleep");
}

TEST_F(ComponentsAnimator, EventWithoutReceiverIsReportedOncePerObject) {
    // a 0.02 s loop calling a method no script has: 500 passes in 10 s, one line
    rt::LogCapture cap;
    anim_->Play("Blink");
    rt::GameObject* twin = rt::E().CreateObject("Twin");
    twin->SetActive(false);
    auto* other = twin->AddComponent<rt::Animator>();
    other->controller = "toy";
    twin->SetActive(true);
    other->Play("Blink");
    Frames(600);
    EXPECT_EQ(cap.Count("NoSuchMethod has no receiver"), 2) << "one line per object";
    EXPECT_EQ(cap.Count("NoSuchMethod has no receiver! (Toy)"), 1);
    EXPECT_EQ(cap.Count("NoSuchMethod has no receiver! (Twin)"), 1);
    EXPECT_EQ(cap.lines.size(), 2u);
}

// A missing controller file: the object stays where it is, and one line names the file (once,
// however many objects ask for it).
TEST_F(ComponentsAnimator, MissingControllerLeavesTheObjectStill) {
    rt::LogCapture cap;
    std::vector<rt::Animator*> still;
    for (const char* name : {"Still", "AlsoStill"}) {
        rt::GameObject* go = rt::E().CreateObject(name);
        go->SetActive(false);
        go->SetLocalPosition({2, 3, 0});
        auto* a = go->AddComponent<rt::Animator>();
        a->controller = "no_such_controller";
        go->SetActive(true);
        still.push_back(a);
    }
    for (rt::Animator* a : still) {
        EXPECT_FALSE(a->Ready());
        EXPECT_FALSE(a->Play("Idle"));
    }
    Frames(3);
    for (rt::Animator* a : still) {
        EXPECT_FLOAT_EQ(a->gameObject()->LocalPosition().x, 2.0f);
        EXPECT_FLOAT_EQ(a->gameObject()->LocalPosition().y, 3.0f);
    }
    EXPECT_EQ(cap.Count("no_such_controller.controller.json"), 1) << "named once";
}

}  // namespace
