// Routine arguments live as long as the routine: a step routine started by name with a
// temporary text reads it after many waits (run under the address sanitizer, a dangling
// reference fails here), and an object argument is a handle that reads as empty once the
// object is gone. That references and pointers are refused at compile time is checked by the
// RoutineArgs.compile_* tests (tests/runtime/compile/routine_args.cc).
#include <gtest/gtest.h>

#include <set>

#include "tests/runtime/TestScripts.h"

namespace {

class PhaseProbe : public rt::Script {
  public:
    std::vector<std::string> seen;
    rt::Routine WaitNextPhase(std::string phase) {
        for (int i = 0; i < 3; ++i) {
            co_await rt::WaitForSeconds(0.05);
            co_await rt::NextFrame();
            seen.push_back(phase);
        }
    }
    rt::Routine Follow(rt::Handle<rt::GameObject> toy) {
        co_await rt::NextFrame();
        seen.push_back(toy ? toy->Name() : "gone");
    }
    static void Reflect(rt::ClassBuilder<PhaseProbe>& b) {
        b.Method("WaitNextPhase", &PhaseProbe::WaitNextPhase).Method("Follow", &PhaseProbe::Follow);
    }
};
inline const bool kPhaseProbe = rt::Registry::Register<PhaseProbe>("PhaseProbe");

class RoutineArgs : public tst::EngineTest {};

TEST_F(RoutineArgs, ATemporaryTextOutlivesTheCall) {
    auto* p = rt::E().CreateObject("Controller")->AddComponent<PhaseProbe>();
    Frames(1);
    // longer than any small-string buffer: the text lives on the heap and dies with the Arg
    const std::string phase = "phase two: the toys go back onto the shelf, one by one";
    for (int n : {1, 2}) {
        ASSERT_TRUE(p->StartCoroutine("WaitNextPhase", rt::Arg(phase + " #" + std::to_string(n))));
        p->gameObject()->SendMessage("WaitNextPhase",
                                     rt::Arg(phase + " #sent" + std::to_string(n)));
    }
    std::string scratch(200, 'x');  // reuse the freed memory
    Frames(40);
    std::multiset<std::string> seen(p->seen.begin(), p->seen.end());
    ASSERT_EQ(p->seen.size(), 12u);
    for (const char* tag : {" #1", " #2", " #sent1", " #sent2"})
        EXPECT_EQ(seen.count(phase + tag), 3u) << tag;
    EXPECT_EQ(p->RunningRoutines(), 0);
}

TEST_F(RoutineArgs, AnObjectArgumentIsAHandle) {
    auto* p = rt::E().CreateObject("Controller")->AddComponent<PhaseProbe>();
    rt::GameObject* duck = rt::E().CreateObject("Duck");
    rt::GameObject* ball = rt::E().CreateObject("Ball");
    Frames(1);
    ASSERT_TRUE(p->StartCoroutine("Follow", rt::Arg(duck)));
    ASSERT_TRUE(p->StartCoroutine("Follow", rt::Arg(ball)));
    rt::E().DestroyImmediate(ball);
    Frames(2);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"Duck", "gone"}));
}

}  // namespace
