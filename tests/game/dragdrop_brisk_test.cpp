// Brisk drags as a three-year-old makes them, on the real scenes: several pointer moves reach
// the game in one frame (a touch screen samples faster than the frame rate) and the finger lets
// go at once. The care's tissue flicked onto the cheek cleans it and the toothbrush flicked onto
// the mouth and held there brushes (both held where the finger pressed them, not a first motion
// step beside it); an apple thrown past the blender, whose resting point under the finger is
// beyond the blender's radius, goes in since the apple itself is within it; quick swipes of the
// spoon let go over the bowl and over the mouth dip and feed.
#include <gtest/gtest.h>

#include "dragdrop/DragItem.h"
#include "dragdrop/DragSupport.h"
#include "dragdrop/Spoon.h"
#include "menus/RightMenuItem.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using namespace nursery;

class BriskDrags : public tst::EngineTest {
  protected:
    void Open(const char* scene) {
        SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        Frames(150);  // the opening
    }
    static rt::Vec2 Screen(rt::Vec3 w) {
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // A press at `from`, `moves` moves to `to` over `frames` frames (all in one frame when 1),
    // and the release in the next frame; `hold` frames held still before it.
    static void Flick(rt::Vec2 from, rt::Vec2 to, int moves, int frames, int hold = 0) {
        tst::Drag(from, to, {.moves = moves, .frames = frames, .hold = hold});
    }
    static RightMenuItem* CareTool(const char* name, int turn) {
        Minigame4::CompletedActionNo = turn;
        rt::E().FindObjectOfType<Minigame4>()->animRightMenu->Play("ShowRightMenu");
        Frames(40);
        rt::GameObject* go = rt::E().Find(std::string("Canvas/RightMenu/ButtonsHolder/") + name);
        return go ? go->GetComponent<RightMenuItem>() : nullptr;
    }
};

TEST_F(BriskDrags, TheTissueFlickedOntoTheCheekCleansIt) {
    for (int moves : {3, 5, 8}) {
        SCOPED_TRACE(std::to_string(moves) + " moves in one frame");
        Open("Minigame 4");
        RightMenuItem* tissue = CareTool("TissueBox", 2);
        ASSERT_NE(tissue, nullptr);
        const rt::Vec2 press = Screen(tissue->gameObject()->Position()) + rt::Vec2{10, -8};
        Flick(press, Screen(tissue->TargetPoint->Position()), moves, 1);
        Frames(180);
        EXPECT_EQ(Minigame4::CompletedActionNo, 3);
    }
}

TEST_F(BriskDrags, TheToothbrushFlickedOntoTheMouthAndHeldThereBrushes) {
    Open("Minigame 4");
    RightMenuItem* brush = CareTool("Toothbrush", 5);
    ASSERT_NE(brush, nullptr);
    const rt::Vec2 press = Screen(brush->gameObject()->Position()) + rt::Vec2{-6, 12};
    Flick(press, Screen(brush->TargetPoint->Position()), 6, 1, 7 * 60);  // held 7 s
    EXPECT_EQ(Minigame4::CompletedActionNo, 6) << "brushed to the end";
    EXPECT_GE(brush->progres, 3.0f);
}

TEST_F(BriskDrags, AnAppleThrownPastTheBlenderGoesIn) {
    Open("Minigame 5A");
    DragItem::OneItemEnabledNo = -1;
    rt::GameObject* apple = rt::E().Find("Canvas/Fruit1");
    rt::GameObject* drop = rt::E().Find("Canvas/Blender/Jug/DropPoint");
    ASSERT_NE(apple, nullptr);
    ASSERT_NE(drop, nullptr);
    auto* item = apple->GetComponent<DragItem>();
    const rt::Vec3 start = apple->Position(), d = drop->Position();
    // thrown level with the drop point, 3 units past it (the apple starts right of and below
    // it), in 0.3 s, two moves a frame
    const rt::Vec3 past = d - rt::Vec3{3, 0, 0};
    rt::Handle<rt::GameObject> held(apple);
    Flick(Screen(start), Screen(past), 36, 18);
    ASSERT_GE(drag::PlanarDistance(past, d), item->testDistance)
        << "where it would rest under the finger is beyond the radius";
    ASSERT_LT(past.y, rt::E().Find("TopMovementLimit")->Position().y) << "not held down";
    Frames(120);
    EXPECT_TRUE(!held.Get() || item->bIskoriscen) << "it went into the blender";
}

TEST_F(BriskDrags, QuickSwipesOfTheSpoonDipAndFeed) {
    Open("Minigame 5A");
    rt::GameObject* go = rt::E().Find("Canvas/Spoon");
    ASSERT_NE(go, nullptr);
    auto* spoon = go->GetComponent<Spoon>();
    spoon->SetEnabled(true);  // the spoon's turn
    Frames(20);
    const rt::Vec3 tip = spoon->TestPoint->Position() - go->Position();
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // a swipe over the bowl, let go at once: food on the spoon
        Flick(Screen(go->Position()), Screen(spoon->TargetPoint[0]->Position() - tip), 4, 1);
        EXPECT_EQ(spoon->spoonTestPoint, Spoon::SpoonTestPoint::Mouth) << "dipped";
        Frames(45);  // home again
        Flick(Screen(go->Position()), Screen(spoon->TargetPoint[1]->Position() - tip), 4, 1);
        EXPECT_EQ(spoon->feedCount, k) << "fed";
        Frames(45);
    }
}

}  // namespace
