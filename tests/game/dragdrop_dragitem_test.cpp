// The meal's draggable items on a small fixture, through real pointer events: the target test
// (ties, the strict radius), the gate, a pouring delivery that goes home used, a fruit's flight
// into its container, return glides that ignore new drags, focus lost and regained, the limit
// line; and a picture made transparent to the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dragdrop/DragItem.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::DragItem;

// Stands on the main camera's object and writes down each phase message in the order it arrives,
// so a test can check what was sent, how often and, by looking between frames, when. Reflect
// registers both methods under the names the messages use.
class KitchenEars : public rt::Script {
  public:
    std::vector<std::string> heard;
    void NextPhase(std::string s) { heard.push_back("NextPhase " + s); }
    void ShowChoppedFruitBlender(int n) { heard.push_back("Chopped " + std::to_string(n)); }
    static void Reflect(rt::ClassBuilder<KitchenEars>& b) {
        b.Method("NextPhase", &KitchenEars::NextPhase)
            .Method("ShowChoppedFruitBlender", &KitchenEars::ShowChoppedFruitBlender);
    }
};
RT_REGISTER(KitchenEars);

// One controller serves the items and the jar. Its states carry names only, because the tests read
// nothing but CurrentState().
const char* kPour = R"({"default": "Idle", "states": [{"name": "Idle"}, {"name": "InsertMilk"},
  {"name": "InsertCereal"}, {"name": "openCover"}, {"name": "closeCover"}]})";

// Builds one item as scene JSON. `targets` is pasted in raw, so it must already be a JSON array,
// while `animator` is an object path. The Image child gives the pointer something to hit;
// TestPoint sits at the item's centre with no size, so target distances are measured from the
// item's own position.
std::string Item(const char* name, int no, const char* type, int x, int y, const char* targets,
                 const char* animator) {
    // snprintf cuts off text that does not fit, which would leave broken JSON: longer paths or
    // more fields need a larger buffer.
    char buf[1200];
    std::snprintf(buf, sizeof buf, R"({"name": "%s", "rect": {"size": [120, 120], "pos": [%d, %d]},
       "components": [{"type": "Animator", "controller": "test_pour"},
         {"type": "DragItem", "ItemNo": %d, "animationType": "%s", "TargetPoint": %s,
          "animator": "%s", "EndScaleFactor": 0.5}],
       "children": [{"name": "Image", "rect": {"size": [120, 120]}, "components": [{"type": "Image"}]},
                    {"name": "TestPoint", "rect": {"size": [0, 0]}}]})",
                  name, x, y, no, type, targets, animator);
    return buf;
}

// 1920x1080, camera at the origin: world (x, y) is screen (960 + 108x, 540 + 108y). Targets:
// A (4, 0.5), B (4, -0.5), the jar (1, 2.5); the limit line at y 3.
std::string SceneJson() {
    // Dividing by 108 gives the world places: milk (-4, -2), cereal (-6, -2), fruit (-4, 2), odd
    // (-6, 2). The fruit is given the jar's animator, the others their own. Cover comes after
    // Table among the canvas's children, so it is drawn over the milk.
    return std::string(R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "KitchenEars"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ActiveItemHolder", "rect": {"size": [0, 0]}},
    {"name": "TopMovementLimit", "rect": {"size": [0, 0], "pos": [0, 324]}},
    {"name": "A", "rect": {"size": [0, 0], "pos": [432, 54]}},
    {"name": "B", "rect": {"size": [0, 0], "pos": [432, -54]}},
    {"name": "Jar", "rect": {"size": [0, 0], "pos": [108, 270]}, "components": [{"type": "Animator", "controller": "test_pour"}]},
    {"name": "Table", "rect": {"size": [0, 0]}, "children": [)") +
           Item("Milk", 1, "Milk", -432, -216, R"(["Canvas/A", "Canvas/B"])", "Canvas/Table/Milk") +
           "," + Item("Cereal", 3, "Cereal", -648, -216, R"(["Canvas/A"])", "Canvas/Table/Cereal") +
           "," + Item("Fruit", 2, "FruitBlender", -432, 216, R"(["Canvas/Jar"])", "Canvas/Jar") +
           "," + Item("Odd", 4, "Teapot", -648, 216, R"(["Canvas/A"])", "Canvas/Table/Odd") + R"(]},
    {"name": "Cover", "rect": {"size": [200, 200], "pos": [-432, -216]},
     "components": [{"type": "Image"}, {"type": "GraphicIgnoreRaycast"}]}]}]})";
}

rt::Vec2 Screen(float wx, float wy) { return {960 + 108 * wx, 540 + 108 * wy}; }

class MealItems : public tst::EngineTest {
  protected:
    // The controller must be written before the scene that names it is loaded. OneItemEnabledNo is
    // static and outlives a test, so it is set back to -1, which lets any item be dragged.
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("anims/test_pour.controller.json", kPour);
        DragItem::OneItemEnabledNo = -1;
        tst::UseSceneText(SceneJson(), "items_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 5B"));
        rt::DrawList::Build(true);
        Frames(10);
        ears_ = rt::E().Find("Main Camera")->GetComponent<KitchenEars>();
    }
    static DragItem* ItemOf(const std::string& name) {
        rt::GameObject* go = rt::E().Find(name);
        return go ? go->GetComponent<DragItem>() : nullptr;
    }
    // Presses, moves in twelve steps of one frame each, then rests `hold` frames so that the item,
    // which trails the finger, can catch up. The finger stays down at `to` until Release() lifts
    // it there.
    void Press(rt::Vec2 from, rt::Vec2 to, int hold = 40) {
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        for (int i = 1; i <= 12; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 12.0f)});
            Frames(1);
        }
        Frames(hold);
        last_ = to;
    }
    void Release() {
        rt::Input::Get().Push({rt::RawInput::Up, last_});
        Frames(1);
    }
    tst::TempAssets assets_;
    KitchenEars* ears_ = nullptr;
    rt::Vec2 last_;
};

TEST_F(MealItems, TheTargetTestTakesTheNearestStrictlyInsideItsRadiusAndTheEarlierOnATie) {
    DragItem* milk = ItemOf("Milk");
    struct Case {
        const char* what;
        rt::Vec3 at;
        int index;
    };
    // The radius is 2.5. (2, 0) is about 2.06 from both A and B; (3, -0.4) is about 1.0 from B and
    // 1.35 from A; x 1.5 is exactly 2.5 from A and x 1.51 is 2.49, with B beyond 2.6 in both.
    const Case cases[] = {
        {"equally near both: the earlier", {2, 0, 0}, 0},
        {"nearer B", {3, -0.4f, 0}, 1},
        {"exactly the radius from A: not taken", {1.5f, 0.5f, 0}, -1},
        {"just inside the radius", {1.51f, 0.5f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        milk->gameObject()->SetPosition(c.at);
        // The case before may have started a delivery or a glide home. Its flags and coroutines
        // are cleared so that each case starts from a free, resting item.
        milk->bIskoriscen = false;
        milk->StopAllCoroutines();
        milk->bMovingBack = false;
        milk->TestTarget();
        EXPECT_EQ(milk->targetPointIndex, c.index);
    }
}

TEST_F(MealItems, AQuickFlickReleasedOnItsTargetCounts) {
    // press, three big moves, let go on A at once: the drag is recognised a third of the way
    // along, but the milk is held where the finger pressed it, so it is tested on A
    DragItem* milk = ItemOf("Milk");
    const rt::Vec2 from = Screen(-4, -2), to = Screen(4, 0.5f);
    rt::Input::Get().Push({rt::RawInput::Down, from});
    Frames(1);
    // Each move covers 288 by 90 pixels and the release follows in the next frame, so the item
    // gets no time to catch up with the finger.
    for (int i = 1; i <= 3; ++i) {
        rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 3.0f)});
        Frames(1);
    }
    rt::Input::Get().Push({rt::RawInput::Up, to});
    Frames(1);
    EXPECT_EQ(milk->targetPointIndex, 0);
}

TEST_F(MealItems, AGatedItemDoesNotMoveAndAPouringItemGoesHomeUsed) {
    // The gate names the one ItemNo that may be dragged: 1 is the milk, so the cereal, number 3,
    // must stay put.
    DragItem::OneItemEnabledNo = 1;
    DragItem* cereal = ItemOf("Cereal");
    const rt::Vec3 cerealHome = cereal->gameObject()->Position();
    Press(Screen(-6, -2), Screen(4, 0.5f));
    EXPECT_FALSE(cereal->bDrag);
    EXPECT_NEAR(cereal->gameObject()->Position().x, cerealHome.x, 1e-4f);
    Release();

    DragItem* milk = ItemOf("Milk");
    Press(Screen(-4, -2), Screen(4, 0.5f), 10);
    EXPECT_TRUE(milk->bDrag);
    const rt::Vec3 dragStart{-4, -2, 0};
    Release();
    EXPECT_EQ(milk->targetPointIndex, 0);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0) << "closed while it delivers";
    Frames(32);  // the half-second flight
    EXPECT_TRUE(milk->bIskoriscen);
    EXPECT_NEAR(milk->gameObject()->Position().x, 4, 1e-3f);
    EXPECT_EQ(milk->animator->CurrentState(), "InsertMilk");
    EXPECT_TRUE(ears_->heard.empty());
    // The message comes a moment after the landing: it is not there at frame 32, but it is seven
    // frames later.
    Frames(7);
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase InsertMilk"});
    Frames(80 + 32);  // 1.3 s of pouring, half a second home
    EXPECT_NEAR(milk->gameObject()->Position().x, dragStart.x, 1e-3f);
    EXPECT_NEAR(milk->gameObject()->Position().y, dragStart.y, 1e-3f);
    EXPECT_EQ(milk->gameObject()->Parent(), rt::E().Find("Canvas/Table"));
    // Opens the gate again, so that only the used flag can refuse the next drag.
    DragItem::OneItemEnabledNo = -1;
    Press(Screen(-4, -2), Screen(0, 0));
    EXPECT_FALSE(milk->bDrag) << "used: it cannot be dragged again";
    Release();
    EXPECT_EQ(ears_->heard.size(), 1u);
}

TEST_F(MealItems, AFruitOpensItsContainerFliesInAndIsGoneAndADragDuringItsFlightIsIgnored) {
    DragItem* fruit = ItemOf("Fruit");
    auto* jar = rt::E().Find("Canvas/Jar")->GetComponent<rt::Animator>();
    // The fruit is destroyed at the end of its delivery; a handle then reads as null, where a
    // plain pointer would dangle.
    rt::Handle<rt::GameObject> go(fruit->gameObject());
    Press(Screen(-4, 2), Screen(0, 1.8f), 20);
    Frames(1);
    // The cover opens while the fruit is still held near the jar, about 1.2 units away, before any
    // release.
    EXPECT_EQ(jar->CurrentState(), "openCover");
    Release();
    ASSERT_EQ(fruit->targetPointIndex, 0);
    Frames(5);
    // a press on it while it flies: ignored
    rt::Vec3 p = go->Position();
    Press(Screen(p.x, p.y), Screen(-5, -3), 5);
    EXPECT_FALSE(fruit->bDrag);
    Release();
    // Stops in the frame the first message arrives, so the waits below are counted from it. The
    // limit of 120 frames keeps a lost message from hanging the test.
    for (int i = 0; i < 120 && ears_->heard.empty(); ++i) {
        Frames(1);
        if (go->Parent() == rt::E().Find("Canvas/Jar")) {
            EXPECT_LE(go->LocalScale().x, 1.0f);
        }
    }
    EXPECT_EQ(jar->CurrentState(), "closeCover");
    EXPECT_LT(go->LocalScale().x, 0.9f) << "it shrank on its way in";
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase FruitBlender"});
    EXPECT_EQ(DragItem::OneItemEnabledNo, -1) << "open again for the next fruit";
    // Eleven frames are about 0.18 s, still too early for the second message; two more pass the
    // 0.2 s mark.
    Frames(11);
    EXPECT_EQ(ears_->heard.size(), 1u);
    Frames(2);  // 0.2 s later
    EXPECT_EQ(ears_->heard.back(), "Chopped 2");
    // The picture is hidden first; the object itself lives on for about another second.
    EXPECT_FALSE(go->Child(0)->ActiveSelf());
    Frames(62);
    EXPECT_EQ(go.Get(), nullptr);
}

TEST_F(MealItems, ReturnsIgnoreNewDragsFocusSendsADraggedItemHomeAndTheLimitLineHolds) {
    DragItem* milk = ItemOf("Milk");
    // The release point is more than 5 units from A and from B, well outside the radius.
    Press(Screen(-4, -2), Screen(-1, -3), 30);
    Release();  // far from every target: back home in half a second
    EXPECT_TRUE(milk->bMovingBack);
    Frames(10);
    rt::Vec3 p = milk->gameObject()->Position();
    // Aimed straight at A, so a drag wrongly accepted here would end in a delivery and not at
    // home.
    Press(Screen(p.x, p.y), Screen(4, 0.5f), 5);
    EXPECT_FALSE(milk->bDrag) << "a drag during the glide is ignored";
    Release();
    Frames(30);
    EXPECT_FALSE(milk->bMovingBack);
    EXPECT_NEAR(milk->gameObject()->Position().x, -4, 1e-3f);

    // above the limit line: held on it, following the finger sideways
    Press(Screen(-4, -2), Screen(-2, 4.5f), 60);
    // The limit object's 324 pixels are y 3 in world units, though the finger is at 4.5. Sideways
    // the item still keeps its grab offset, diffPos.
    EXPECT_NEAR(milk->gameObject()->Position().y, 3, 1e-3f);
    EXPECT_NEAR(milk->gameObject()->Position().x, -2 + milk->diffPos.x, 0.01f);
    // focus lost and regained in the middle of the drag: home
    rt::Input::Get().Push({rt::RawInput::FocusLost, {}});
    Frames(1);
    EXPECT_TRUE(milk->bDrag);
    rt::Input::Get().Push({rt::RawInput::FocusGained, {}});
    Frames(1);
    EXPECT_FALSE(milk->bDrag);
    EXPECT_TRUE(milk->bMovingBack);
    // The finger lifts only after the drag was ended by the focus; the late release must not
    // disturb the glide home.
    Release();
    Frames(40);
    EXPECT_NEAR(milk->gameObject()->Position().y, -2, 1e-3f);
    // regained with nothing dragged: nothing happens
    rt::Input::Get().Push({rt::RawInput::FocusLost, {}});
    rt::Input::Get().Push({rt::RawInput::FocusGained, {}});
    Frames(2);
    EXPECT_FALSE(milk->bMovingBack);
}

// "Teapot" is a type without a delivery of its own. The target is still found and the gate still
// closes, but no flight, message or used mark follows, and the gate stays at 0.
TEST_F(MealItems, AnUnknownDeliveryLeavesTheItemWhereItWasDroppedWithTheGateClosed) {
    DragItem* odd = ItemOf("Odd");
    Press(Screen(-6, 2), Screen(4, 0.5f), 40);
    Release();
    const rt::Vec3 dropped = odd->gameObject()->Position();
    Frames(60);
    EXPECT_EQ(odd->targetPointIndex, 0);
    EXPECT_FALSE(odd->bIskoriscen);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0);
    EXPECT_NEAR(odd->gameObject()->Position().x, dropped.x, 1e-4f)
        << "it stays where it was let go";
    EXPECT_TRUE(ears_->heard.empty());
}

TEST_F(MealItems, APictureTransparentToThePointerLetsThePressReachTheItemBeneath) {
    // "Cover" lies over the milk and is drawn in front of it
    EXPECT_EQ(rt::Input::Get().Raycast(Screen(-4, -2)), rt::E().Find("Canvas/Table/Milk/Image"));
    DragItem* milk = ItemOf("Milk");
    Press(Screen(-4, -2), Screen(-3, -2), 5);
    EXPECT_TRUE(milk->bDrag);
    Release();
}

}  // namespace
