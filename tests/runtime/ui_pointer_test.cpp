// The pointer on a real scene file: the front-most drawn object wins, canvases are hit before
// world colliders, a drag starts only past the drag threshold and a click needs no drag, and a
// canvas group's blocksRaycasts decides whether a click blocker catches taps.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/TestScripts.h"

namespace {

using tst::Trace;

// Screen 1920x1080: one canvas unit is one pixel, the canvas centre is pixel (960, 540).
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Crib", "position": [5, 0, 0],
   "components": [{"type": "Collider2D", "size": [2, 2]}, {"type": "PointerProbe"}]},
  {"name": "Bath", "position": [0, 0, 0],
   "components": [{"type": "Collider2D", "size": [2, 2]}, {"type": "PointerProbe"}]},
  {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}],
   "children": [
     {"name": "Badge", "rect": {"pos": [-500, 0], "size": [100, 100]},
      "components": [{"type": "Image"}, {"type": "PointerProbe"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 0}],
   "children": [
     {"name": "Back", "rect": {"pos": [0, 0], "size": [300, 300]},
      "components": [{"type": "Image"}, {"type": "PointerProbe"}]},
     {"name": "Front", "rect": {"pos": [50, 0], "size": [200, 200]},
      "components": [{"type": "Image"}, {"type": "PointerProbe"}]},
     {"name": "Low", "rect": {"pos": [-500, 0], "size": [100, 100]},
      "components": [{"type": "Image"}, {"type": "PointerProbe"}]},
     {"name": "Blocker", "active": false, "rect": {"stretch": true},
      "components": [{"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "Image"}]}]}
]})";

class UiPointer : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        UseSceneText(kScene);
        ASSERT_TRUE(rt::E().LoadSceneNow("Pointer"));
        Frames(1);
        Trace().clear();
    }
    static void Push(rt::RawInput::Type t, float x, float y) { rt::Input::Get().Push({t, {x, y}}); }
    // a press and release at one point, one frame each
    static void Tap(float x, float y) {
        Push(rt::RawInput::Down, x, y);
        Frames(1);
        Push(rt::RawInput::Up, x, y);
        Frames(1);
    }
    static std::vector<std::string> TapTrace(float x, float y) {
        Trace().clear();
        Tap(x, y);
        return Trace();
    }
};

TEST_F(UiPointer, FrontMostDrawnObjectWinsAndCanvasesComeBeforeWorldColliders) {
    using V = std::vector<std::string>;
    // Front overlaps Back and is drawn after it
    EXPECT_EQ(TapTrace(1010, 540), (V{"Front:down", "Front:up", "Front:click"}));
    // only Back is there
    EXPECT_EQ(TapTrace(830, 540), (V{"Back:down", "Back:up", "Back:click"}));
    // a higher sorting order draws in front, even though that canvas comes first in the file
    EXPECT_EQ(TapTrace(460, 540), (V{"Badge:down", "Badge:up", "Badge:click"}));
    // a world collider sits under Back and Front at the centre: the canvas wins
    ASSERT_EQ(rt::Input::Get().RaycastAll({960, 540}).size(), 3u);
    EXPECT_EQ(rt::Input::Get().RaycastAll({960, 540}).back()->Name(), "Bath");
    // world units: 108 pixels each, the crib is 5 units right of the centre
    EXPECT_EQ(TapTrace(960 + 5 * 108, 540), (V{"Crib:down", "Crib:up", "Crib:click"}));
    EXPECT_EQ(TapTrace(960 + 5 * 108 + 200, 540), V{});

    // a drawable that is not a raycast target lets the pointer through to what is behind
    rt::E().Find("Canvas/Front")->GetComponent<rt::Image>()->raycastTarget = false;
    EXPECT_EQ(TapTrace(1010, 540), (V{"Back:down", "Back:up", "Back:click"}));
    rt::E().Find("Canvas/Back")->SetActive(false);
    EXPECT_EQ(TapTrace(960, 540), (V{"Bath:down", "Bath:up", "Bath:click"}));
}

TEST_F(UiPointer, DragStartsOnlyPastTheThresholdAndAClickNeedsNoDrag) {
    using V = std::vector<std::string>;
    const float th = rt::Input::Get().DragThresholdPixels();
    EXPECT_FLOAT_EQ(th, 10);  // 10 reference pixels at 1080 lines

    Push(rt::RawInput::Down, 830, 540);
    Frames(1);
    Push(rt::RawInput::Move, 830 + th - 2, 540);
    Frames(1);
    EXPECT_FALSE(rt::Input::Get().Dragging());
    Push(rt::RawInput::Up, 830 + th - 2, 540);
    Frames(1);
    EXPECT_EQ(Trace(), (V{"Back:down", "Back:up", "Back:click"}));

    Trace().clear();
    Push(rt::RawInput::Down, 830, 540);
    Frames(1);
    Push(rt::RawInput::Move, 830 + th + 5, 540);
    Frames(1);
    EXPECT_TRUE(rt::Input::Get().Dragging());
    Push(rt::RawInput::Move, 830 + th + 25, 545);
    Frames(1);
    Push(rt::RawInput::Up, 830 + th + 25, 545);
    Frames(1);
    EXPECT_EQ(Trace(), (V{"Back:down", "Back:begindrag", "Back:drag", "Back:drag", "Back:up",
                          "Back:enddrag"}));

    // moving away and back within the press still counts as a drag: no click
    Trace().clear();
    Push(rt::RawInput::Down, 830, 540);
    Push(rt::RawInput::Move, 830, 600);
    Push(rt::RawInput::Move, 830, 540);
    Push(rt::RawInput::Up, 830, 540);
    Frames(1);
    EXPECT_EQ(Trace(), (V{"Back:down", "Back:begindrag", "Back:drag", "Back:drag", "Back:up",
                          "Back:enddrag"}));
}

TEST_F(UiPointer, CanvasGroupDecidesWhetherTheClickBlockerCatchesTaps) {
    using V = std::vector<std::string>;
    rt::GameObject* blocker = rt::E().ActiveScene()->FindPath("Canvas/Blocker");
    ASSERT_NE(blocker, nullptr);
    blocker->SetActive(true);
    auto* group = blocker->GetComponent<rt::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    group->blocksRaycasts = false;  // the blocker lets taps through
    EXPECT_EQ(TapTrace(830, 540), (V{"Back:down", "Back:up", "Back:click"}));
    EXPECT_EQ(TapTrace(960 + 5 * 108, 540), (V{"Crib:down", "Crib:up", "Crib:click"}));

    group->blocksRaycasts = true;  // it catches every tap: nothing below hears it
    EXPECT_EQ(TapTrace(830, 540), V{});
    EXPECT_EQ(TapTrace(960 + 5 * 108, 540), V{});
    EXPECT_EQ(rt::Input::Get().Raycast({830, 540}), blocker);
    // the other canvas is drawn in front of the blocker, so it still works
    EXPECT_EQ(TapTrace(460, 540), (V{"Badge:down", "Badge:up", "Badge:click"}));
}

}  // namespace
