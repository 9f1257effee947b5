// A routine that awaits another routine of its script: the inner one starts at once, the outer
// one goes on right after it ends, and stopping (all, by name, or by switching the object off)
// ends both.
#include <gtest/gtest.h>

#include "tests/runtime/TestScripts.h"

namespace {

using tst::Note;
using tst::Trace;

// Test script whose two routines write to the shared trace at each stage, so a test can read off
// which part ran and in which frame. Outer suspends on Inner when Inner waits, and after that once
// more until the next frame.
class Nesting : public rt::Script {
  public:
    rt::Routine Inner(float wait) {
        Note("inner start");
        // A wait of 0 skips the co_await, so Inner ends without suspending; awaiting
        // WaitForSeconds(0) would still cost one frame.
        if (wait > 0) co_await rt::WaitForSeconds(wait);
        Note("inner end");
    }
    rt::Routine Outer(float wait) {
        Note("outer start");
        co_await Inner(wait);
        Note("outer after inner");
        co_await rt::NextFrame();
        Note("outer end");
    }
    // Outer is listed because StoppingEndsBothRoutines starts it by its method name; Inner is
    // called directly.
    static void Reflect(rt::ClassBuilder<Nesting>& b) { b.Method("Outer", &Nesting::Outer); }
};
const bool kNesting = rt::Registry::Register<Nesting>("Nesting");

class NestedRoutines : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = rt::E().CreateObject("Probe");
        probe_ = go_->AddComponent<Nesting>();
    }
    rt::GameObject* go_ = nullptr;
    Nesting* probe_ = nullptr;
};

TEST_F(NestedRoutines, TheOuterRoutineGoesOnRightAfterTheInnerOneEnds) {
    probe_->StartCoroutine(probe_->Outer(0.5f), "Outer");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"outer start", "inner start"}))
        << "both start at once";
    // 29 frames are 0.483 s; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_EQ(Trace().size(), 2u) << "the inner wait is not over before 0.5 s";
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"outer start", "inner start", "inner end",
                                                 "outer after inner"}))
        << "in the same frame as the inner end";
    Frames(1);
    EXPECT_EQ(Trace().back(), "outer end");
    EXPECT_EQ(probe_->RunningRoutines(), 0);
}

TEST_F(NestedRoutines, AnInnerRoutineThatNeverWaitsLetsTheOuterGoOnAtOnce) {
    probe_->StartCoroutine(probe_->Outer(0.0f), "Outer");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"outer start", "inner start", "inner end",
                                                 "outer after inner"}));
}

TEST_F(NestedRoutines, StoppingEndsBothRoutines) {
    struct Case {
        const char* how;
    } cases[] = {{"all"}, {"by name"}, {"object off"}};
    for (auto& c : cases) {
        Trace().clear();
        // The cases share one object, and a routine cannot start on an inactive one, so it is
        // switched on before each start.
        go_->SetActive(true);
        probe_->StartCoroutine("Outer", rt::Arg(0.5f));
        // The suspended Outer counts as running alongside the Inner it waits for.
        ASSERT_EQ(probe_->RunningRoutines(), 2) << c.how;
        std::string how = c.how;
        if (how == "all")
            probe_->StopAllCoroutines();
        else if (how == "by name")
            probe_->StopCoroutine("Outer");
        else
            go_->SetActive(false);
        EXPECT_EQ(probe_->RunningRoutines(), 0) << c.how;
        // 60 frames are twice the 0.5 s wait, so an Inner that survived the stop would have added
        // its end to the trace.
        Frames(60);
        EXPECT_EQ(Trace(), (std::vector<std::string>{"outer start", "inner start"})) << c.how;
    }
}

}  // namespace
