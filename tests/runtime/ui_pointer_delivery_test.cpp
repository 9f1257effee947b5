// Who gets a pointer event: every script of the taking object that overrides the hook, so two
// tap scripts on one toy both hear the tap and a button with a press binding (the top menu's
// arrows) both fire; what a class handles comes from its overrides, with nothing to declare.
#include <gtest/gtest.h>

#include "runtime/core/SceneLoader.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/TestScripts.h"

namespace {

using tst::Trace;
using V = std::vector<std::string>;

// Only a tap hook; `tag` tells the copies on one object apart.
class TapProbe : public rt::Script {
  public:
    std::string tag;
    void OnPointerClick(rt::PointerEvent& e) override {
        tst::Note(tag + ":click on " + (e.target ? e.target->Name() : "?"));
    }
    static void Reflect(rt::ClassBuilder<TapProbe>& b) { b.Field("tag", &TapProbe::tag); }
};
inline const bool kTapProbe = rt::Registry::Register<TapProbe>("TapProbe");

// A press hook only, inherited by a class that adds a release hook.
class PressProbe : public rt::Script {
  public:
    std::string tag;
    void OnPointerDown(rt::PointerEvent&) override { tst::Note(tag + ":down"); }
    static void Reflect(rt::ClassBuilder<PressProbe>& b) { b.Field("tag", &PressProbe::tag); }
};
inline const bool kPressProbe = rt::Registry::Register<PressProbe>("PressProbe");
class PressReleaseProbe : public PressProbe {
  public:
    void OnPointerUp(rt::PointerEvent&) override { tst::Note(tag + ":up"); }
    static void Reflect(rt::ClassBuilder<PressReleaseProbe>& b) {
        b.Field("tag", &PressReleaseProbe::tag);
    }
};
inline const bool kPressReleaseProbe =
    rt::Registry::Register<PressReleaseProbe>("PressReleaseProbe");

// What the bindings call.
class CallProbe : public rt::Script {
  public:
    void Ping() { tst::Note("Target:Ping"); }
    void Take(int v) { tst::Note("Target:Take " + std::to_string(v)); }
    static void Reflect(rt::ClassBuilder<CallProbe>& b) {
        b.Method("Ping", &CallProbe::Ping).Method("Take", &CallProbe::Take);
    }
};
inline const bool kCallProbe = rt::Registry::Register<CallProbe>("CallProbe");

// Screen 1920x1080: one canvas unit is one pixel, the canvas centre is pixel (960, 540).
const char* kScene = R"({"objects": [
  {"name": "Target", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Duck", "rect": {"pos": [0, 0], "size": [200, 200]},
     "components": [{"type": "Image"}, {"type": "TapProbe", "tag": "first"},
                    {"type": "CallProbe"}, {"type": "TapProbe", "tag": "second"},
                    {"type": "TapProbe", "tag": "off", "enabled": false}]},
    {"name": "Arrow", "rect": {"pos": [-500, 0], "size": [100, 100]},
     "components": [{"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Target", "method": "Ping"}]},
                    {"type": "PressBinding",
                     "onDown": [{"target": "Target", "method": "Take", "arg": 1}],
                     "onUp": [{"target": "Target", "method": "Take", "arg": 2}]}]},
    {"name": "Shelf", "rect": {"pos": [500, 0], "size": [300, 300]},
     "components": [{"type": "PressReleaseProbe", "tag": "shelf"}], "children": [
       {"name": "Rattle", "rect": {"size": [100, 100]},
        "components": [{"type": "Image"}, {"type": "TapProbe", "tag": "rattle"},
                       {"type": "PressProbe", "tag": "rattle"}]},
       {"name": "Ball", "rect": {"pos": [100, 100], "size": [80, 80]},
        "components": [{"type": "Image"}, {"type": "TapProbe", "tag": "ball"}]}]}]}
]})";

class PointerDelivery : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        UseSceneText(kScene);
        ASSERT_TRUE(rt::E().LoadSceneNow("Pointer"));
        Frames(1);
    }
    static V TapTrace(float x, float y) {
        Trace().clear();
        rt::Input::Get().Push({rt::RawInput::Down, {x, y}});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, {x, y}});
        Frames(1);
        return Trace();
    }
};

TEST_F(PointerDelivery, EveryScriptOfTheTakingObjectHearsTheEvent) {
    // both tap scripts, in component order; the disabled third one and the script without a
    // tap hook are left out
    EXPECT_EQ(TapTrace(960, 540), (V{"first:click on Duck", "second:click on Duck"}));

    // a button and a press binding on one object: press, release and tap all fire
    EXPECT_EQ(TapTrace(460, 540), (V{"Target:Take 1", "Target:Take 2", "Target:Ping"}));

    // press and release go to one object, the nearest that handles either: the rattle takes
    // the press (its release, which no script of the rattle hooks, goes nowhere) and the tap
    EXPECT_EQ(TapTrace(1460, 540), (V{"rattle:down", "rattle:click on Rattle"}));
    // the ball has no press hook: the shelf takes press and release, the ball its tap
    EXPECT_EQ(TapTrace(1560, 640), (V{"shelf:down", "shelf:up", "ball:click on Ball"}));
}

TEST_F(PointerDelivery, WhatAClassHandlesComesFromItsOverrides) {
    auto bits = [](const char* cls) { return rt::Registry::Get().Find(cls)->handlers; };
    EXPECT_EQ(bits("Button"),
              uint32_t(rt::kPointerDown | rt::kPointerUp | rt::kPointerExit | rt::kPointerClick));
    EXPECT_EQ(bits("PressBinding"), uint32_t(rt::kPointerDown | rt::kPointerUp));
    EXPECT_EQ(bits("ScrollRect"), uint32_t(rt::kDragHandlers));
    EXPECT_EQ(bits("TapProbe"), uint32_t(rt::kPointerClick));
    // an inherited hook counts
    EXPECT_EQ(bits("PressReleaseProbe"), uint32_t(rt::kPointerDown | rt::kPointerUp));
    EXPECT_EQ(bits("CallProbe"), 0u);
    EXPECT_EQ(bits("Image"), 0u);
}

TEST_F(PointerDelivery, AKeptEventForgetsAnObjectThatIsGone) {
    rt::GameObject* duck = rt::E().Find("Canvas/Duck");
    rt::PointerEvent kept;
    kept.target = duck;
    EXPECT_EQ(kept.target.Get(), duck);
    rt::E().Destroy(duck);
    Frames(1);
    EXPECT_EQ(rt::E().Find("Canvas/Duck"), nullptr);
    EXPECT_FALSE(kept.target);
    EXPECT_EQ(kept.target.Get(), nullptr);
}

}  // namespace
