// Toys on shelves, driven by real pointer events: a drop near a free slot flies in and is
// reported once, the slot test's radius, ties and taken slots, the glide back, and the guards
// (placed toys, drags during a return, focus lost and regained, the top limit). Also the tap
// animation of a tappable toy.
#include <gtest/gtest.h>

#include <string>

#include "dragdrop/MoveToy.h"
#include "dragdrop/ToyClickAnimation.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::MoveToy;

// Counts the "NextPhase" messages that reach the main camera's object.
class ToyShelfPhaseCounter : public rt::Script {
  public:
    int count = 0;
    void NextPhase() { ++count; }
    static void Reflect(rt::ClassBuilder<ToyShelfPhaseCounter>& b) {
        b.Method("NextPhase", &ToyShelfPhaseCounter::NextPhase);
    }
};
RT_REGISTER(ToyShelfPhaseCounter);

// 1920x1080 screen, camera at the origin: world (x, y) is screen (960 + 108x, 540 + 108y).
// The toy starts at world (-4, 0); slots: A (4, 0.5), B (4, -0.5), C (2, 0); limit at y 3.
const char* kToyScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "ToyShelfPhaseCounter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ActiveItemHolder", "rect": {"size": [10, 10], "pos": [0, 0]}},
    {"name": "TopMovementLimit", "rect": {"size": [10, 10], "pos": [0, 324]}},
    {"name": "Floor", "rect": {"size": [10, 10], "pos": [-432, 0]}, "children": [
      {"name": "Toy", "rect": {"size": [100, 100], "pos": [0, 0]},
       "components": [{"type": "MoveToy", "TargetPoint": ["Canvas/SlotA", "Canvas/SlotB", "Canvas/SlotC"]}],
       "children": [{"name": "Img", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]}]},
    {"name": "SlotA", "rect": {"size": [10, 10], "pos": [432, 54]}},
    {"name": "SlotB", "rect": {"size": [10, 10], "pos": [432, -54]}},
    {"name": "SlotC", "rect": {"size": [10, 10], "pos": [216, 0]}}]}]})";

rt::Vec2 Screen(float wx, float wy) { return {960 + 108 * wx, 540 + 108 * wy}; }

class ToyOnShelf : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tst::UseSceneText(kToyScene, "toy_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 6"));
        rt::DrawList::Build(true);  // lay the canvas out as the first drawn frame would
        Frames(10);                 // the start-up routine takes its places after 0.1 s
        toy_ = rt::E().Find("Canvas/Floor/Toy")->GetComponent<MoveToy>();
        counter_ = rt::E().Find("Main Camera")->GetComponent<ToyShelfPhaseCounter>();
    }
    static rt::GameObject* Obj(const std::string& p) { return rt::E().Find(p); }
    rt::GameObject* ToyGo() const { return toy_->gameObject(); }
    // Press on the toy, move to `to` over 12 frames and rest there `holdFrames` frames (the toy
    // trails the finger). The release is left to Release().
    void DragTo(rt::Vec2 from, rt::Vec2 to, int holdFrames = 60) {
        tst::Drag(from, to, {.moves = 12, .hold = holdFrames, .release = false});
        last_ = to;
    }
    void Release() {
        rt::Input::Get().Push({rt::RawInput::Up, last_});
        Frames(1);
    }
    MoveToy* toy_ = nullptr;
    ToyShelfPhaseCounter* counter_ = nullptr;
    rt::Vec2 last_;
};

TEST_F(ToyOnShelf, ADropNearAFreeSlotFliesInAQuarterSecondAndIsReportedOnce) {
    DragTo(Screen(-4, 0), Screen(2.3f, 0.1f));
    EXPECT_TRUE(toy_->bDrag);
    EXPECT_EQ(ToyGo()->Parent(), Obj("Canvas/ActiveItemHolder"));
    // the toy keeps the grab offset of the press (on its centre), not of the place the finger
    // had reached when the drag began
    EXPECT_EQ(toy_->diffPos.z, 0.0f);
    EXPECT_NEAR(toy_->diffPos.x, 0.0f, 0.01f);
    EXPECT_NEAR(toy_->diffPos.y, 0.0f, 0.01f);
    EXPECT_NEAR(ToyGo()->Position().x, 2.3f + toy_->diffPos.x, 0.01f);
    EXPECT_NEAR(ToyGo()->Position().y, 0.1f + toy_->diffPos.y, 0.01f);
    Release();
    EXPECT_EQ(toy_->targetPointIndex, 2);
    EXPECT_TRUE(toy_->bIskoriscen);
    Frames(12);  // 0.2 s: still flying
    EXPECT_EQ(counter_->count, 0);
    Frames(6);
    EXPECT_EQ(counter_->count, 1);
    EXPECT_EQ(ToyGo()->Parent(), Obj("Canvas/SlotC"));
    EXPECT_NEAR(ToyGo()->LocalPosition().x, 0, 1e-5f);
    EXPECT_NEAR(ToyGo()->LocalPosition().y, 0, 1e-5f);
    Frames(60);
    EXPECT_EQ(counter_->count, 1);
}

TEST_F(ToyOnShelf, TheSlotTestTakesTheNearestFreeSlotStrictlyInsideOneUnit) {
    struct Case {
        const char* what;
        rt::Vec3 at;  // where the toy is let go
        bool takeA;   // slot A already holds a toy
        int index;    // -1: back to the start
    };
    const Case cases[] = {
        {"equal distance: the earlier slot wins", {4, 0, 0}, false, 0},
        {"nearer to B", {4, -0.2f, 0}, false, 1},
        {"A taken though nearest", {4, 0.4f, 0}, true, 1},
        {"just inside the radius", {4.999f, 0.5f, 0}, false, 0},
        {"exactly one unit away", {5, 0.5f, 0}, false, -1},
        {"C at exactly 1 in y", {2, 1.0f, 0}, false, -1},
        {"far from everything", {-4, 3, 0}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.takeA) rt::E().CreateObject("OtherToy", Obj("Canvas/SlotA"));
        ToyGo()->SetPosition(c.at);
        toy_->TestTarget();
        EXPECT_EQ(toy_->targetPointIndex, c.index);
        EXPECT_EQ(toy_->bIskoriscen, c.index >= 0);
        EXPECT_EQ(toy_->bMovingBack, c.index < 0);
    }
}

TEST_F(ToyOnShelf, ADropOneUnitOrMoreAwayGlidesBackInHalfASecond) {
    DragTo(Screen(-4, 0), Screen(0, 2));
    Release();
    EXPECT_FALSE(toy_->bDrag);
    EXPECT_TRUE(toy_->bMovingBack);
    Frames(24);  // 0.4 s
    EXPECT_TRUE(toy_->bMovingBack);
    Frames(8);
    EXPECT_FALSE(toy_->bMovingBack);
    EXPECT_EQ(ToyGo()->Parent(), Obj("Canvas/Floor"));
    EXPECT_NEAR(ToyGo()->Position().x, -4, 1e-4f);
    EXPECT_NEAR(ToyGo()->Position().y, 0, 1e-4f);
    EXPECT_EQ(counter_->count, 0);
}

TEST_F(ToyOnShelf, APlacedToyCannotBeDraggedAgain) {
    DragTo(Screen(-4, 0), Screen(2, 0));
    Release();
    Frames(30);
    ASSERT_EQ(ToyGo()->Parent(), Obj("Canvas/SlotC"));
    DragTo(Screen(2, 0), Screen(-2, -2));
    EXPECT_FALSE(toy_->bDrag);
    Release();
    Frames(40);
    EXPECT_EQ(ToyGo()->Parent(), Obj("Canvas/SlotC"));
    EXPECT_NEAR(ToyGo()->Position().x, 2, 1e-4f);
    EXPECT_EQ(counter_->count, 1);
}

TEST_F(ToyOnShelf, ADragStartedDuringTheReturnIsIgnored) {
    DragTo(Screen(-4, 0), Screen(0, -2));
    Release();
    Frames(6);
    ASSERT_TRUE(toy_->bMovingBack);
    rt::Vec3 p = ToyGo()->Position();
    DragTo(Screen(p.x, p.y), Screen(2, 0), 10);
    EXPECT_FALSE(toy_->bDrag);
    Release();
    Frames(40);
    EXPECT_FALSE(toy_->bMovingBack);
    EXPECT_NEAR(ToyGo()->Position().x, -4, 1e-4f);
    EXPECT_EQ(counter_->count, 0);
}

TEST_F(ToyOnShelf, FocusRegainedWhileDraggingSendsTheToyBack) {
    DragTo(Screen(-4, 0), Screen(1.9f, 0));
    rt::Input::Get().Push({rt::RawInput::FocusLost, {}});
    Frames(1);
    EXPECT_TRUE(toy_->bDrag) << "losing focus alone changes nothing";
    rt::Input::Get().Push({rt::RawInput::FocusGained, {}});
    Frames(1);
    EXPECT_FALSE(toy_->bDrag);
    EXPECT_TRUE(toy_->bMovingBack);
    Release();  // the finger lifts near slot C: no flight
    Frames(40);
    EXPECT_NEAR(ToyGo()->Position().x, -4, 1e-4f);
    EXPECT_FALSE(toy_->bIskoriscen);
    EXPECT_EQ(counter_->count, 0);
}

TEST_F(ToyOnShelf, TheDragStopsAtTheTopLimit) {
    DragTo(Screen(-4, 0), Screen(-4, 4.5f));
    EXPECT_NEAR(ToyGo()->Position().y, 3, 1e-3f);
    Release();
}

// ---- tappable toys -------------------------------------------------------------------------

class TappableToy : public tst::EngineTest {};

TEST_F(TappableToy, ATapPlaysTheNamedStateAndNothingBreaksWithoutAnimatorOrSound) {
    tst::TempAssets assets;
    assets.Write("anims/toy_tap.controller.json",
                 R"({"states": [{"name": "Idle"}, {"name": "Zvecka"}, {"name": "Spin"}]})");
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport rep;
        auto s = rt::BuildScene(name, R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Rattle", "rect": {"size": [100, 100], "pos": [-216, 0]},
             "components": [{"type": "Image"}, {"type": "Animator", "controller": "toy_tap"},
                            {"type": "ToyClickAnimation", "AnimationName": "Zvecka"}]},
            {"name": "Top", "rect": {"size": [100, 100], "pos": [216, 0]},
             "components": [{"type": "Image"}, {"type": "Animator", "controller": "toy_tap"},
                            {"type": "ToyClickAnimation", "AnimationName": "Spin"}]},
            {"name": "Plain", "rect": {"size": [100, 100], "pos": [0, 216]},
             "components": [{"type": "Image"},
                            {"type": "ToyClickAnimation", "AnimationName": "Zvecka"}]}]}]})",
                                "tap_fixture.json", rep);
        for (auto& e : rep.errors) ADD_FAILURE() << e;
        return s;
    };
    ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 6"));
    Frames(2);
    auto tap = [](rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(12);
    };
    tap(Screen(-2, 0));
    tap(Screen(2, 0));
    tap(Screen(0, 2));  // no animator, no sound manager: nothing to do, nothing breaks
    EXPECT_EQ(rt::E().Find("Canvas/Rattle")->GetComponent<rt::Animator>()->CurrentState(),
              "Zvecka");
    EXPECT_EQ(rt::E().Find("Canvas/Top")->GetComponent<rt::Animator>()->CurrentState(), "Spin");
}

}  // namespace
