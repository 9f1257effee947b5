// Messages posted from another thread (as the Android layer's callbacks are) reach their object
// on the main thread at the start of the next frame, in order, with their argument; one for an
// object that does not exist is logged and dropped.
#include <gtest/gtest.h>

#include <thread>

#include "runtime/core/Log.h"
#include "runtime/core/PostedMessages.h"
#include "tests/runtime/TestScripts.h"

namespace {

std::thread::id gMainThread;

class Receiver : public rt::Script {
  public:
    void RewardSuccess() { Got("RewardSuccess"); }
    void Say(const std::string& s) { Got("Say " + s); }
    void Got(const std::string& what) {
        tst::Note(what + (std::this_thread::get_id() == gMainThread ? " on main" : " elsewhere") +
                  " frame " + std::to_string(rt::E().time.frameCount));
    }
    static void Reflect(rt::ClassBuilder<Receiver>& b) {
        b.Method("RewardSuccess", &Receiver::RewardSuccess).Method("Say", &Receiver::Say);
    }
};
const bool kReceiver = rt::Registry::Register<Receiver>("PostedReceiver");

class PostedMessages : public tst::EngineTest {};

TEST_F(PostedMessages, ArriveOnTheMainThreadAtTheNextFrameInOrder) {
    gMainThread = std::this_thread::get_id();
    rt::E().CreateObject("RewardNode")->AddComponent<Receiver>();
    Frames(1);
    std::thread other([] {
        rt::PostMessage("RewardNode", "RewardSuccess");
        rt::PostMessage("RewardNode", "Say", "thanks");
        rt::PostMessage("Nobody", "RewardSuccess");
    });
    other.join();
    EXPECT_TRUE(tst::Trace().empty()) << "nothing runs on the posting thread";
    rt::LogCapture cap;
    Frames(1);
    EXPECT_EQ(tst::Trace(), (std::vector<std::string>{"RewardSuccess on main frame 2",
                                                      "Say thanks on main frame 2"}));
    EXPECT_EQ(cap.Count("no such object"), 1);
    Frames(3);
    EXPECT_EQ(tst::Trace().size(), 2u) << "each message is delivered once";
}

}  // namespace
