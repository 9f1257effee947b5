// The top strip on a small fixture, through real pointer events: a copy follows the finger
// under the limit line, a copy released near the button fades out, an accepted one glides into
// the nearest target (the earlier of two equally near ones), replaces what that target held and
// tells the controller (the pacifier's place "Cucla" in the bedtime scene); records give the
// record put on before its picture back; a quick drag counts where the copy would come to rest.
// The menu: buttons reused and parked, the strip width, the fade onto the baby (first counts,
// later cross-fades do not), and the arrows' scrolling limits.
#include <gtest/gtest.h>

#include "minigames/MiniGame1.h"

#include "app/BlockClicks.h"

#include <string>
#include <vector>

#include "menus/TopMenu.h"
#include "menus/TopMenuItem.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::TopMenu;
using nursery::TopMenuButtons;
using nursery::TopMenuItem;

// Sits on the Main Camera of both scenes and writes down each message it receives, with its
// argument, in order of arrival. The tests compare that list, so a message that is missing,
// repeated or out of order shows up.
class StripEars : public rt::Script {
  public:
    // Nothing clears this list, so within a test the counts add up from the loading of the scene:
    // after two accepted toys it holds 2 entries, not 1.
    std::vector<std::string> heard;
    void NextPhase(std::string s) { heard.push_back("NextPhase " + s); }
    void PlayRecord(std::string s) { heard.push_back("PlayRecord " + s); }
    void CompletedAction() { heard.push_back("CompletedAction"); }
    // The test bodies call none of these methods. They are registered by name so that the strip
    // and the menu can reach them through the engine, and a renamed method has to keep its string
    // here.
    static void Reflect(rt::ClassBuilder<StripEars>& b) {
        b.Method("NextPhase", &StripEars::NextPhase)
            .Method("PlayRecord", &StripEars::PlayRecord)
            .Method("CompletedAction", &StripEars::CompletedAction);
    }
};
RT_REGISTER(StripEars);

// Builds the JSON of one strip button at canvas (x, 400). The text ends in a comma, so another
// child must follow it in the scene, and fields must hold at least one entry because a comma
// already stands before it. The picture is no raycast target, so the pointer lands on the
// transparent Image of the button itself, which also carries TopMenuItem.
std::string Item(const char* name, int x, const char* fields, const char* pic) {
    // snprintf cuts longer text off without an error, which would leave broken JSON. Enlarge the
    // buffer if a button gets many more fields.
    char buf[1200];
    std::snprintf(buf, sizeof buf, R"({"name": "%s", "rect": {"size": [150, 150], "pos": [%d, 400]},
       "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "TopMenuItem",
         "itemPref": "Canvas/CopyPref", "ActiveItemHolder": "Canvas/Holder", %s}],
       "children": [{"name": "Pic", "rect": {"size": [150, 150]},
         "components": [{"type": "Image", "sprite": "%s", "raycastTarget": false}]}]},)",
                  name, x, fields, pic);
    return buf;
}

// 1920x1080, camera at the origin: canvas (x, y) is screen (960 + x, 540 + y); 108 canvas
// units to a world unit.
std::string SceneJson() {
    // Twin and Hand share one position, so the toy is equally far from both and only the order in
    // TargetPoint decides between them. Hand already holds OldToy, which shows whether a target
    // that was not chosen is left alone. All places lie at y -200 and all buttons at y 400, so a
    // straight drag of 600 canvas units, about 5.6 world units, reaches the height of the places.
    return std::string(R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "StripEars"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "TopMovementLimit", "rect": {"size": [10, 10], "pos": [0, 480]}},
    {"name": "Hand", "rect": {"size": [10, 10], "pos": [-300, -200]},
     "children": [{"name": "OldToy", "rect": {"size": [10, 10]}}]},
    {"name": "Twin", "rect": {"size": [10, 10], "pos": [-300, -200]}},
    {"name": "Cucla", "rect": {"size": [10, 10], "pos": [100, -200]}},
    {"name": "RecordPlace", "rect": {"size": [10, 10], "pos": [600, -200]}},
    )") +
           Item("Toy", -300,
                R"("TargetPoint": ["Canvas/Twin", "Canvas/Hand"], "DisposeItemDistance": 2)",
                "Toys/toy_duck") +
           Item("Pacifier", 100,
                R"("TargetPoint": ["Canvas/Cucla"], "bUseSnapDistance": true, "SnapDistance": 1)",
                "Toys/toy_ball") +
           Item(
               "M07_01", 500,
               R"("TargetPoint": ["Canvas/RecordPlace"], "DisposeItemDistance": 2, "bChangeIconSpriteOnDrag": true, "emptyIconSprite": "UI/star")",
               "Toys/toy_teddy") +
           Item(
               "M07_02", 700,
               R"("TargetPoint": ["Canvas/RecordPlace"], "DisposeItemDistance": 2, "bChangeIconSpriteOnDrag": true, "emptyIconSprite": "UI/star")",
               "Toys/toy_car") +
           R"(
    {"name": "CopyPref", "active": false, "rect": {"size": [120, 120]},
     "components": [{"type": "Image"}, {"type": "CanvasGroup"}]},
    {"name": "Holder", "rect": {"size": [1920, 1080]}}]}]})";
}

// Turns a canvas position into the screen pixel the pointer events use. Both have y pointing up at
// the same scale, so At(-300, 400) gives (660, 940) and a drag step in pixels is the same step in
// canvas units.
rt::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

class TopStrip : public tst::EngineTest {
  protected:
    // The base set-up comes first, and the scene text must be in place before the load, which then
    // builds the fixture under the name "Minigame 3". The component pointer is fetched last, since
    // its object exists only after the load.
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        tst::UseSceneText(SceneJson(), "strip_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 3"));
        rt::DrawList::Build(true);
        Frames(2);
        ears_ = rt::E().Find("Main Camera")->GetComponent<StripEars>();
    }
    static TopMenuItem* It(const std::string& name) {
        return rt::E().Find("Canvas/" + name)->GetComponent<TopMenuItem>();
    }
    static rt::GameObject* Holder() { return rt::E().Find("Canvas/Holder"); }
    // press, `n` moves of `step` pixels (one a frame), then the release right away
    rt::Vec2 Drag(rt::Vec2 from, rt::Vec2 step, int n, bool release = true) {
        // Each event gets a frame of its own, so the press has been handled before the first move
        // arrives and the copy has one frame per step to follow the finger.
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        rt::Vec2 p = from;
        for (int i = 0; i < n; ++i) {
            p = p + step;
            rt::Input::Get().Push({rt::RawInput::Move, p});
            Frames(1);
        }
        if (release) {
            // The release happens at the point of the last move, so it adds no distance to the
            // drag. The copy may still be trailing behind the finger at this moment.
            rt::Input::Get().Push({rt::RawInput::Up, p});
            Frames(1);
        }
        // A caller that passed release = false still has to push the Up event, and needs this
        // point to release where the finger is resting.
        return p;
    }
    StripEars* ears_ = nullptr;
};

TEST_F(TopStrip, ACopyReleasedNearTheButtonFadesOutInHalfASecondAndTheButtonStays) {
    Drag(At(-300, 400), {0, -8}, 10);  // 80 canvas units down, well short of 2 world units
    ASSERT_EQ(Holder()->ChildCount(), 1u);
    // Kept as a plain pointer, which is good only until the fade ends and the copy is destroyed.
    // After that the test looks at the holder alone.
    rt::GameObject* copy = Holder()->Child(0);
    EXPECT_EQ(copy->Name(), "Toy");
    // With the release frame this makes 21 frames of 1/60 s, 0.35 s into a fade of half a second,
    // so the alpha must be clearly between its two ends.
    Frames(20);
    auto* g = copy->GetComponent<rt::CanvasGroup>();
    EXPECT_GT(g->alpha, 0.2f);
    EXPECT_LT(g->alpha, 0.8f);
    // Now 36 frames, or 0.6 s, have passed since the release, which is beyond the half second of
    // the fade.
    Frames(15);
    EXPECT_EQ(Holder()->ChildCount(), 0u) << "destroyed after its fade";
    EXPECT_TRUE(ears_->heard.empty());
    EXPECT_EQ(rt::E().Find("Canvas/Toy/Pic")->GetComponent<rt::Image>()->sprite->name, "toy_duck");
    // The one child is OldToy: a refused copy must not clear a target either.
    EXPECT_EQ(rt::E().Find("Canvas/Hand")->ChildCount(), 1u);
}

TEST_F(TopStrip, AnAcceptedCopyGlidesIntoTheEarlierOfTwoEqualTargetsReplacingWhatItHeld) {
    // 30 steps of 20 units bring the finger from y 400 to y -200, exactly onto the shared position
    // of the two targets. The finger is kept down so that the release can be timed separately.
    rt::Vec2 p = Drag(At(-300, 400), {0, -20}, 30, false);
    Frames(40);  // the copy catches up with the finger
    rt::Input::Get().Push({rt::RawInput::Up, p});
    // 12 frames are 0.2 s, by which time the glide must be over: the copy is a child of the target
    // and lies on its position.
    Frames(12);
    rt::GameObject* twin = rt::E().Find("Canvas/Twin");
    ASSERT_EQ(twin->ChildCount(), 1u) << "Twin comes first in the target list";
    EXPECT_EQ(twin->Child(0)->Name(), "Toy");
    EXPECT_NEAR(twin->Child(0)->Position().x, twin->Position().x, 1e-4f);
    EXPECT_NEAR(twin->Child(0)->Position().y, twin->Position().y, 1e-4f);
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase GiveToy"});
    // a second toy replaces the first on the same place
    rt::GameObject* first = twin->Child(0);
    // A handle yields null once its object is destroyed, so it can be asked about the first copy
    // afterwards, which the plain pointer cannot.
    rt::Handle<rt::GameObject> firstH(first);
    p = Drag(At(-300, 400), {0, -20}, 30, false);
    Frames(40);
    rt::Input::Get().Push({rt::RawInput::Up, p});
    Frames(12);
    EXPECT_FALSE(firstH.Get()) << "the earlier copy is destroyed";
    EXPECT_EQ(twin->ChildCount(), 1u);
    EXPECT_EQ(rt::E().Find("Canvas/Hand")->ChildCount(), 1u) << "the other target keeps its toy";
    // The list still contains the message of the first toy, so 2 means exactly one more for the
    // second.
    EXPECT_EQ(ears_->heard.size(), 2u);
}

TEST_F(TopStrip, TheCopysTopEdgeStaysUnderTheLimitLine) {
    // 25 steps of 12 units take the finger 300 units up, from y 400 to y 700, far above the line
    // at y 480, so the copy cannot simply follow it.
    rt::Vec2 p = Drag(At(-300, 400), {0, 12}, 25, false);  // upwards, past the line
    Frames(30);
    rt::GameObject* copy = Holder()->Child(0);
    const float limit = rt::E().Find("Canvas/TopMovementLimit")->Position().y;
    // TTML is a child of the copy that marks its top edge. Comparing this child with the line
    // checks the edge, where the copy's own position would only give its middle.
    const float top = copy->Find("TTML")->Position().y;
    EXPECT_LE(top, limit + 1e-4f);
    // The bound above would also hold for a copy that never rose. This one demands that it went up
    // as far as it may, to within 0.01 world units, about one canvas unit.
    EXPECT_NEAR(top, limit, 0.01f) << "held right at the line";
    rt::Input::Get().Push({rt::RawInput::Up, p});
    Frames(40);
}

TEST_F(TopStrip, ThePacifierCountsByItsDistanceToItsPlaceAndAQuickDragCountsWhereItWouldRest) {
    // a brisk drag: released at once, while the copy is still far above the place
    rt::Vec2 p = Drag(At(100, 400), {0, -60}, 10);
    (void)p;
    // The finger covered 600 units in only 10 frames and ended on the place itself. The copy was
    // still behind it at the release, so acceptance here depends on the resting point and not on
    // where the copy was.
    Frames(12);
    rt::GameObject* cucla = rt::E().Find("Canvas/Cucla");
    ASSERT_EQ(cucla->ChildCount(), 1u);
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase GivePacifier"});
    // released a world unit and a half beside its place: fades out
    Drag(At(100, 400), {16, -60}, 10);
    // 10 steps of 16 units sideways make 160 canvas units, about 1.48 world units, which is more
    // than the pacifier's SnapDistance of 1. The 40 frames leave time for the whole fade.
    Frames(40);
    EXPECT_EQ(ears_->heard.size(), 1u);
    EXPECT_EQ(Holder()->ChildCount(), 0u);
}

TEST_F(TopStrip, ARecordPutOnGivesThePreviousRecordItsPictureBack) {
    // Reads the name of the sprite a button shows now, so the checks can tell its own picture from
    // the "star" of an empty place.
    auto pic = [](const char* n) {
        return rt::E()
            .Find(std::string("Canvas/") + n + "/Pic")
            ->GetComponent<rt::Image>()
            ->sprite->name;
    };
    // The finger ends at (500, -200), 100 canvas units or 0.93 world units from RecordPlace. It
    // need not hit the place exactly, as the record has moved far more than its
    // DisposeItemDistance of 2.
    rt::Vec2 p = Drag(At(500, 400), {0, -25}, 24, false);
    EXPECT_EQ(pic("M07_01"), "star") << "its place is empty while it is out";
    EXPECT_FALSE(It("M07_01")->bSelectable);
    Frames(30);
    rt::Input::Get().Push({rt::RawInput::Up, p});
    Frames(12);
    EXPECT_EQ(ears_->heard[0], "PlayRecord M07_01") << "before the bedtime scene's toy message";
    EXPECT_EQ(pic("M07_01"), "star");
    // a record dragged out and dropped short comes back to its place
    Drag(At(700, 400), {0, -5}, 6);
    // The drag was 6 steps of 5 units, 30 canvas units or about 0.28 world units, well below 2.
    // Picture and bSelectable are checked after the fade, when the record must be usable again.
    Frames(40);
    EXPECT_EQ(pic("M07_02"), "toy_car");
    EXPECT_TRUE(It("M07_02")->bSelectable);
    // the second record replaces the first
    p = Drag(At(700, 400), {0, -25}, 24, false);
    Frames(30);
    rt::Input::Get().Push({rt::RawInput::Up, p});
    Frames(12);
    // Each accepted record sends two messages, PlayRecord first, so two records make 4 and the
    // second PlayRecord is at index 2. The record dropped short added none.
    ASSERT_EQ(ears_->heard.size(), 4u);
    EXPECT_EQ(ears_->heard[2], "PlayRecord M07_02");
    EXPECT_EQ(pic("M07_01"), "toy_teddy");
    EXPECT_TRUE(It("M07_01")->bSelectable);
    EXPECT_EQ(pic("M07_02"), "star");
    EXPECT_FALSE(It("M07_02")->bSelectable);
    rt::GameObject* place = rt::E().Find("Canvas/RecordPlace");
    ASSERT_EQ(place->ChildCount(), 1u);
    EXPECT_EQ(place->Child(0)->Name(), "M07_02");
    // a drag of the record that is on does nothing
    Drag(At(700, 400), {0, -25}, 10);
    // M07_02 has bSelectable false while it is on, so pressing and dragging it must not even
    // create a copy.
    EXPECT_EQ(Holder()->ChildCount(), 0u);
}

// ---- the menu ----------------------------------------------------------------------------------

std::string MenuJson() {
    // The two decorations differ in size and in x, 200 wide at -50 and 300 wide at 50, so that an
    // exchange of the two can be measured. Content starts 100 wide with its pivot and anchors at
    // the left, so it grows to the right, and the widths the tests read later cannot come from the
    // fixture. BlockAll starts with blocksRaycasts false, so clicks are open at first.
    return R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "StripEars"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Baby", "rect": {"size": [10, 10]}, "children": [
      {"name": "P1", "rect": {"size": [10, 10]}, "children": [
        {"name": "Decoration1", "rect": {"size": [200, 100], "pos": [-50, 0]}, "components": [{"type": "Image"}]},
        {"name": "Decoration2", "rect": {"size": [300, 150], "pos": [50, 0]}, "components": [{"type": "Image"}]}]}]},
    {"name": "TopMenu", "rect": {"size": [1200, 200], "pos": [0, 440]},
     "components": [{"type": "TopMenu", "scrollContent": "Canvas/TopMenu/View/Content",
        "scrollRect": "Canvas/TopMenu/View", "HidenButtonsHolder": "Canvas/Parked",
        "btnMenuItemPref": "Canvas/ButtonPref", "ActiveItemHolder": "Canvas/Holder",
        "DragTargetPositions": ["Canvas/Baby", "Canvas/Baby", "Canvas/Baby"]},
       {"type": "TopMenuButtons", "scrollRect": "Canvas/TopMenu/View", "content": "Canvas/TopMenu/View/Content"}],
     "children": [{"name": "View", "rect": {"size": [1200, 200]},
       "components": [{"type": "ScrollRect", "content": "Canvas/TopMenu/View/Content"}],
       "children": [{"name": "Content", "rect": {"size": [100, 200], "pivot": [0, 0.5], "anchorMin": [0, 0.5], "anchorMax": [0, 0.5]},
         "components": [{"type": "HorizontalLayoutGroup", "fitContentWidth": false}]}]}]},
    {"name": "ButtonPref", "active": false, "rect": {"size": [190, 190]},
     "components": [{"type": "TopMenuItem"}],
     "children": [{"name": "Pic", "rect": {"size": [150, 150]}, "components": [{"type": "Image"}]}]},
    {"name": "Parked", "active": false, "rect": {"size": [10, 10]}},
    {"name": "Holder", "rect": {"size": [10, 10]}},
    {"name": "BlockAll", "rect": {"size": [10, 10]},
     "components": [{"type": "Image"}, {"type": "CanvasGroup", "blocksRaycasts": false},
                    {"type": "BlockClicks"}]}]}]})";
}

// Loads the menu scene and looks up the parts the tests drive directly. The menu and its arrows
// are two components of the same object, while the scroll position they share is read from the
// ScrollRect on View.
class TopMenuStrip : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        tst::UseSceneText(MenuJson(), "menu_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 3"));
        Frames(2);
        menu_ = rt::E().Find("Canvas/TopMenu")->GetComponent<TopMenu>();
        arrows_ = rt::E().Find("Canvas/TopMenu")->GetComponent<TopMenuButtons>();
        view_ = rt::E().Find("Canvas/TopMenu/View")->GetComponent<rt::ScrollRect>();
        content_ = rt::E().Find("Canvas/TopMenu/View/Content");
        // A failed assertion in SetUp keeps the test body from running, so the tests use these
        // four pointers without checking them again.
        ASSERT_TRUE(menu_ && arrows_ && view_ && content_);
    }
    TopMenu* menu_ = nullptr;
    TopMenuButtons* arrows_ = nullptr;
    rt::ScrollRect* view_ = nullptr;
    rt::GameObject* content_ = nullptr;
};

// Goes from a menu of 12 items to one of 10 and back to the same one, comparing the button objects
// themselves and not just their number.
TEST_F(TopMenuStrip, AShorterMenuReusesTheButtonsParksTheRestAndScrollsBackToItsStart) {
    menu_->SetMenuItems(1);
    ASSERT_EQ(menu_->itemButtons.size(), 12u);
    EXPECT_FLOAT_EQ(content_->RectSize().x, 12 * 190.0f);
    EXPECT_EQ(content_->Child(0)->Name(), "M01_01");
    EXPECT_EQ(content_->Child(11)->Name(), "M01_12");
    // The speed is in scroll range per second and depends on the content's width: 2280 * 0.35 /
    // 1081 is about 0.738, so crossing the whole strip takes roughly 1.36 seconds.
    EXPECT_NEAR(arrows_->speed, 2280 * 0.35f / (2280 - 1200 + 1), 1e-4f);
    // Moves the strip away from its start, as otherwise the check for position 0 after the next
    // menu would prove nothing.
    view_->SetHorizontalNormalizedPosition(0.7f);
    std::vector<rt::GameObject*> before;
    for (auto& h : menu_->itemButtons) before.push_back(h.Get());

    menu_->SetMenuItems(3);
    ASSERT_EQ(menu_->itemButtons.size(), 12u) << "no new buttons";
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(menu_->itemButtons[i].Get(), before[i]);
    // Ten buttons of 190 make 1900. The other two of the twelve go to Parked but stay in
    // itemButtons, so a longer menu can take them back.
    EXPECT_FLOAT_EQ(content_->RectSize().x, 1900);
    EXPECT_EQ(content_->ChildCount(), 10u);
    rt::GameObject* parked = rt::E().Find("Canvas")->Find("Parked");  // inactive
    ASSERT_EQ(parked->ChildCount(), 2u);
    EXPECT_EQ(parked->Child(0)->AnchoredPosition().x, 0);
    EXPECT_EQ(content_->Child(9)->Name(), "M03_10");
    EXPECT_EQ(view_->HorizontalNormalizedPosition(), 0);
    auto* item = content_->Child(0)->GetComponent<TopMenuItem>();
    EXPECT_EQ(item->activeMenu, 3);
    // All three entries of DragTargetPositions name the Baby, so this shows that a button gets a
    // single target, not which entry it came from.
    ASSERT_EQ(item->TargetPoint.size(), 1u);
    EXPECT_EQ(item->TargetPoint[0].Get(), rt::E().Find("Canvas/Baby"));

    menu_->SetMenuItems(3);  // the same menu again: the same buttons, the same names
    EXPECT_EQ(content_->ChildCount(), 10u);
    EXPECT_EQ(parked->ChildCount(), 2u);
    EXPECT_EQ(content_->Child(3)->Name(), "M03_04");
}

TEST_F(TopMenuStrip, HeldArrowsScrollWithinTheStripAndReleasedOnesLeaveItStill) {
    menu_->SetMenuItems(1);
    Frames(30);
    EXPECT_EQ(view_->HorizontalNormalizedPosition(), 0) << "both arrows released";
    arrows_->ButtonPrevDown();
    Frames(30);
    EXPECT_EQ(view_->HorizontalNormalizedPosition(), 0) << "backwards at the start";
    // The back arrow has not been released here, so this also shows that pressing Next takes over
    // from a Prev that is still held.
    arrows_->ButtonNextDown();
    Frames(30);  // half a second
    // Half a second at about 0.738 per second is 0.369. One frame moves about 0.012, so the
    // tolerance of 0.02 allows for one frame more or less.
    EXPECT_NEAR(view_->HorizontalNormalizedPosition(), 0.5f * arrows_->speed, 0.02f);
    // Two more seconds would lead to about 1.85 without a limit, so the result of 1 comes from the
    // stop at the end.
    Frames(120);
    EXPECT_FLOAT_EQ(view_->HorizontalNormalizedPosition(), 1) << "stops at the end";
    arrows_->ButtonNextUp();
    arrows_->ButtonPrevDown();
    Frames(30);
    const float back = view_->HorizontalNormalizedPosition();
    EXPECT_LT(back, 1);
    arrows_->ButtonPrevUp();
    Frames(30);
    // An exact comparison is meant: with both arrows released the position must not creep at all
    // in 30 frames.
    EXPECT_EQ(view_->HorizontalNormalizedPosition(), back);
}

TEST_F(TopMenuStrip, AnItemOnAnEmptyPlaceFadesInAndCountsACrossFadeOntoItCountsNothing) {
    menu_->SetMenuItems(1);
    // The count is static and outlives a scene, so each dressing test sets it before clicking
    // instead of relying on what an earlier test left.
    nursery::MiniGame1::CompletedActionNo = 2;  // the dressing's category 1 is open
    // Static because the images keep pointing at these sprites after the test body has returned,
    // while the scene still exists.
    static rt::Sprite a{"diaper_1", "MenuItems/diaper/diaper_1"};
    static rt::Sprite b{"diaper_2", "MenuItems/diaper/diaper_2"};
    // Slots follow the item numbers less one: M01_01 uses slot 0 and M01_02 slot 1. M01_09 would
    // use slot 8, which stays null, and that is the case at the end of this test.
    menu_->ItemiSprites2.assign(12, nullptr);
    menu_->ItemiSprites2[0] = &a;
    menu_->ItemiSprites2[1] = &b;
    auto* d1 = rt::E().Find("Canvas/Baby/P1/Decoration1")->GetComponent<rt::Image>();
    auto* d2 = rt::E().Find("Canvas/Baby/P1/Decoration2")->GetComponent<rt::Image>();
    auto* ears = rt::E().Find("Main Camera")->GetComponent<StripEars>();
    menu_->ButtonItemClicked("M01_01");
    // 16 frames are about 0.27 s, near the middle of the half-second fade. The 20 frames after
    // that bring it to 0.6 s, when the fade is over and has been counted once.
    Frames(16);
    EXPECT_EQ(d1->sprite, &a);
    EXPECT_GT(d1->color.a, 0.2f);
    EXPECT_LT(d1->color.a, 0.8f);
    Frames(20);
    EXPECT_EQ(d1->color.a, 1);
    EXPECT_EQ(ears->heard, std::vector<std::string>{"CompletedAction"});

    // Both positions are saved before the second click, because the cross-fade moves the two
    // objects and the later checks need the old places.
    const rt::Vec3 p1 = d1->gameObject()->Position(), p2 = d2->gameObject()->Position();
    menu_->ButtonItemClicked("M01_02");
    Frames(40);
    // After the cross-fade Decoration1 is again the one that holds the picture, now with the size
    // and position of Decoration2, and Decoration2 is empty and transparent. The next item
    // therefore starts from the same arrangement.
    EXPECT_EQ(d1->sprite, &b);
    EXPECT_EQ(d1->color.a, 1);
    EXPECT_EQ(d2->sprite, nullptr);
    EXPECT_EQ(d2->color.a, 0);
    EXPECT_EQ(d1->gameObject()->RectSize().x, 300) << "takes the second place's size";
    EXPECT_NEAR(d1->gameObject()->Position().x, p2.x, 1e-4f) << "the two places swap";
    EXPECT_NEAR(d2->gameObject()->Position().x, p1.x, 1e-4f);
    EXPECT_EQ(ears->heard.size(), 1u) << "a cross-fade reports nothing";
    menu_->ButtonItemClicked("M01_09");  // no picture for it: nothing changes
    Frames(40);
    EXPECT_EQ(d1->sprite, &b);
}

// Before the dressing has come to the category nothing is put on; with the second place gone a
// second item still blocks the clicks for half a second (and changes nothing).
TEST_F(TopMenuStrip, AClosedCategoryPutsNothingOnAndAMissingPlaceStillBlocks) {
    menu_->SetMenuItems(1);
    static rt::Sprite a{"diaper_1", "MenuItems/diaper/diaper_1"};
    menu_->ItemiSprites2.assign(12, nullptr);
    menu_->ItemiSprites2[0] = &a;
    auto* d1 = rt::E().Find("Canvas/Baby/P1/Decoration1")->GetComponent<rt::Image>();
    auto* blocker = nursery::BlockClicks::Instance.Get();
    ASSERT_NE(blocker, nullptr);
    // One below the count of 2 that opens category 1, so the click has a picture and an empty
    // place and only the category can hold it back.
    nursery::MiniGame1::CompletedActionNo = 1;
    menu_->ButtonItemClicked("M01_01");
    Frames(40);
    EXPECT_EQ(d1->sprite, nullptr) << "the category is not open yet";
    // The refused click must not leave the blocker on either, or the player could not press
    // anything for a while.
    EXPECT_FALSE(blocker->IsBlocking());

    nursery::MiniGame1::CompletedActionNo = 2;
    menu_->ButtonItemClicked("M01_01");
    Frames(40);
    ASSERT_EQ(d1->sprite, &a);
    // Removed at once, so the place is already gone when the next click looks for it. Decoration1
    // still shows a picture, which sends that click down the cross-fade path.
    rt::E().DestroyImmediate(rt::E().Find("Canvas/Baby/P1/Decoration2"));
    menu_->ButtonItemClicked("M01_01");
    Frames(1);
    EXPECT_TRUE(blocker->IsBlocking()) << "blocked while it would cross-fade";
    // 21 frames after the click are 0.35 s, still inside the half second. The 15 that follow make
    // 0.6 s, when the clicks must be open again.
    Frames(20);
    EXPECT_TRUE(blocker->IsBlocking());
    Frames(15);
    EXPECT_FALSE(blocker->IsBlocking()) << "half a second";
    EXPECT_EQ(d1->sprite, &a);
}

}  // namespace
