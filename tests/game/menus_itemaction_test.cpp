// Scene object actions on a small fixture, through real taps and drags: the lamp switch and its
// undo, the cradle's counted swings, the blanket (covering step by step, rocking the cradle
// when covered), the shampooed head's bubbles, the one-shot taps (shower, cream, blender
// button, curtains), rubbing cream; the advert notice of a shown panel and the turning record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameData.h"
#include "dragdrop/BubblesListHolder.h"
#include "dragdrop/Muhotepaljka.h"
#include "menus/ChangeState.h"
#include "menus/ItemAction.h"
#include "menus/PlayRecord.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::ItemAction;

// Stands on the camera and writes down each message it gets as one string, name then argument,
// such as "NextPhase Cradle" or "BabySleep 2". The tests read both the number and the order of
// messages from that list.
class ActionEars : public rt::Script {
  public:
    std::vector<std::string> heard;
    void NextPhase(std::string s) { heard.push_back("NextPhase " + s); }
    void UndoPhase(std::string s) { heard.push_back("UndoPhase " + s); }
    void BabySleep(int n) { heard.push_back("BabySleep " + std::to_string(n)); }
    // Compares the whole string, so "NextPhase Cradle" does not count "NextPhase" with another
    // argument.
    int Count(const std::string& m) const {
        int n = 0;
        for (auto& h : heard) n += h == m;
        return n;
    }
    // The three handlers are registered under the exact names of the messages. A new message to
    // listen for needs a method above and an entry here.
    static void Reflect(rt::ClassBuilder<ActionEars>& b) {
        b.Method("NextPhase", &ActionEars::NextPhase)
            .Method("UndoPhase", &ActionEars::UndoPhase)
            .Method("BabySleep", &ActionEars::BabySleep);
    }
};
RT_REGISTER(ActionEars);

// Two bare states and one trigger are enough, since the lamp test reads just the current state's
// name. SetUp saves it as anims/test_lamp.controller.json, and the Lamp object refers to it as
// "test_lamp".
const char* kLamp = R"({"parameters": [{"name": "tDecorations", "type": "trigger"}],
  "default": "Off", "states": [{"name": "On"}, {"name": "Off"}]})";

// Builds the JSON text of one object with an Image and an ItemAction. The texts are pasted in
// unescaped: `fields` must be a non-empty list of JSON members without a trailing comma, and
// `children` must bring its own leading comma and key, as cradleKids does.
std::string Thing(const char* name, int x, int y, const char* fields, int w = 160, int h = 160,
                  const char* children = "") {
    // snprintf cuts off longer text, which would leave broken JSON. The cradle is the longest
    // user, because its children are pasted in whole; enlarge this when nesting more.
    char buf[1500];
    std::snprintf(buf, sizeof buf, R"({"name": "%s", "rect": {"size": [%d, %d], "pos": [%d, %d]},
       "components": [{"type": "Image"}, {"type": "ItemAction", %s}]%s})",
                  name, w, h, x, y, fields, children);
    return buf;
}

// 1920x1080, camera at the origin: canvas (x, y) is screen (960 + x, 540 + y).
std::string SceneJson() {
    // Positions are relative to the parent: 60 above the cradle's centre at -300 puts the blanket
    // at canvas (0, -240), where its test presses.
    std::string blanket = Thing(
        "Blanket", 0, 60,
        R"("gamePhaseState": "Blanket", "bDragForAction": true, "EndPos": "Canvas/Cradle/CoverPose")",
        300, 80);
    // CoverPose is a sibling of the blanket, so its position and scale can be compared directly
    // with the blanket's local ones: the test expects y 160 and y scale 1.5 once covered.
    std::string cradleKids =
        R"(, "children": [)" + blanket +
        R"(, {"name": "CoverPose", "rect": {"size": [0, 0], "pos": [0, 160]}, "scale": [1.2, 1.5]}])";
    return R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "ActionEars"}, {"type": "BubblesListHolder"}]},
  {"name": "Bubble", "active": false, "components": [{"type": "Animator"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Lamp", "rect": {"size": [10, 10], "pos": [-700, 400]},
     "components": [{"type": "Animator", "controller": "test_lamp"}],
     "children": [)" +
           Thing("Switch", 0, 0, R"("gamePhaseState": "LampHandle", "bClickForAction": true)") +
           R"(]},
    )" +
           Thing("Cradle", 0, -300, R"("gamePhaseState": "Cradle", "bDragForAction": true)", 500,
                 300, cradleKids.c_str()) +
           R"(,
    )" + Thing("Curtains", -700, 0, R"("gamePhaseState": "Curtains", "bClickForAction": true)") +
           R"(,
    )" + Thing("Cream", -700, -220, R"("gamePhaseState": "Cream", "bClickForAction": true)") +
           R"(,
    )" +
           Thing("ShowerTap", -400, 400,
                 R"("gamePhaseState": "ShowerTap", "bClickForAction": true)") +
           R"(,
    )" +
           Thing("BlenderButton", -400, 180,
                 R"("gamePhaseState": "BlenderButton", "bClickForAction": true)") +
           R"(,
    )" +
           Thing(
               "Head", 420, 300,
               R"("gamePhaseState": "ShampooHead", "bDragForAction": true, "BubblesPref": "Bubble", "ShampoDrop": "Canvas/ShampooDrop")",
               200, 200) +
           R"(,
    )" +
           Thing("Rub", 720, -100, R"("gamePhaseState": "RubCream", "bDragForAction": true)", 200,
                 200) +
           R"(,
    {"name": "ShampooDrop", "rect": {"size": [40, 40], "pos": [420, 420]}, "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Record", "rect": {"size": [100, 100], "pos": [800, 420]}, "components": [{"type": "PlayRecord", "bRotate": true}]},
    {"name": "AdPanel", "active": false, "rect": {"size": [10, 10]}, "components": [{"type": "ChangeState", "Num": 7}]}]}]})";
}

// y grows upwards, so a positive y step in a stroke is an upward drag. At(0, -240) gives (960,
// 300).
rt::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

class SceneActions : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("anims/test_lamp.controller.json", kLamp);
        nursery::GameData::bCompletedMinigame = false;
        tst::UseSceneText(SceneJson(), "actions_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 3"));
        rt::DrawList::Build(true);
        Frames(2);
        ears_ = rt::E().Find("Main Camera")->GetComponent<ActionEars>();
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        EngineTest::TearDown();
    }
    static ItemAction* Act(const std::string& path) {
        return rt::E().Find("Canvas/" + path)->GetComponent<ItemAction>();
    }
    void Tap(rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    // press at `from`, then one move of `step` pixels per frame for `n` frames (no release)
    rt::Vec2 Stroke(rt::Vec2 from, rt::Vec2 step, int n, bool press = true) {
        if (press) {
            rt::Input::Get().Push({rt::RawInput::Down, from});
            Frames(1);
        }
        rt::Vec2 p = from;
        for (int i = 0; i < n; ++i) {
            p = p + step;
            rt::Input::Get().Push({rt::RawInput::Move, p});
            Frames(1);
        }
        return p;
    }
    void Up(rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    tst::TempAssets assets_;
    ActionEars* ears_ = nullptr;
};

TEST_F(SceneActions, TheLampSwitchesOnceInFourTenthsOfASecondAndTheNextTapTakesItBack) {
    auto* lamp = rt::E().Find("Canvas/Lamp")->GetComponent<rt::Animator>();
    Tap(At(-700, 400));
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase LampHandle"});
    Frames(1);
    EXPECT_EQ(lamp->CurrentState(), "On");
    Frames(10);
    Tap(At(-700, 400));  // 0.2 s later: still switching
    EXPECT_EQ(ears_->heard.size(), 1u);
    // The second tap came 12 frames after the first. With these 14 frames the third comes 27
    // frames after it, 0.45 s at 60 frames a second, just past the 0.4 s of switching.
    Frames(14);
    Tap(At(-700, 400));
    EXPECT_EQ(ears_->Count("UndoPhase LampHandle"), 1);
    Frames(1);
    EXPECT_EQ(lamp->CurrentState(), "Off");
    // Half a second rules out the switching time, so the next tap can be refused only because of
    // the finished minigame.
    Frames(30);
    nursery::GameData::bCompletedMinigame = true;  // a finished minigame leaves the lamp alone
    Tap(At(-700, 400));
    EXPECT_EQ(ears_->heard.size(), 2u);
    EXPECT_FALSE(Act("Lamp/Switch")->bLampOn);
}

TEST_F(SceneActions, CountedCradleSwingsPutTheBabyToSleepAndTheFifthSideReports) {
    ItemAction* cradle = Act("Cradle");
    EXPECT_NEAR(cradle->CradleRightPos.x - cradle->StartPos.x, 0.15f, 1e-5f);
    // swings before counting is on make only their sound
    rt::Vec2 p = Stroke(At(0, -420), {-6, 0}, 20);
    // Side 1 is the left one. Reaching it is noted even while counting is off, but the count stays
    // at 0.
    EXPECT_EQ(cradle->lastCompletedSide, 1);
    EXPECT_EQ(cradle->cradle_swing_count, 0);
    Up(p);
    Frames(30);
    EXPECT_EQ(cradle->moveCredle, 0) << "back at rest 0.3 s after the drag ended";
    cradle->bCradleCountEnabled = true;
    p = Stroke(At(0, -420), {-6, 0}, 20);  // left: 1
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"BabySleep 1"});
    // a short move right and straight back left, before the right side is reached: the left
    // side is not counted again
    p = Stroke(p, {4, 0}, 1, false);
    p = Stroke(p, {-4, 0}, 10, false);
    EXPECT_EQ(cradle->cradle_swing_count, 1);
    // 25 moves of 6 pixels are 150 pixels, so the pointer now goes back and forth between 156 and
    // 6 pixels left of the first press, all in one held drag.
    p = Stroke(p, {6, 0}, 25, false);   // right: 2
    p = Stroke(p, {-6, 0}, 25, false);  // left: 3
    EXPECT_EQ(ears_->Count("BabySleep 2"), 1);
    p = Stroke(p, {6, 0}, 25, false);  // 4
    EXPECT_EQ(ears_->Count("NextPhase Cradle"), 0);
    p = Stroke(p, {-6, 0}, 25, false);  // 5: reported once
    EXPECT_EQ(ears_->Count("NextPhase Cradle"), 1);
    // Two more swings after the report: the comparison of the whole list below shows that they
    // send nothing further.
    p = Stroke(p, {6, 0}, 25, false);
    p = Stroke(p, {-6, 0}, 25, false);
    Up(p);
    EXPECT_EQ(ears_->heard,
              (std::vector<std::string>{"BabySleep 1", "BabySleep 2", "NextPhase Cradle"}));
}

TEST_F(SceneActions, TheBlanketCoversStepByStepAndWhenCoveredASidewaysDragRocksTheCradle) {
    ItemAction* blanket = Act("Cradle/Blanket");
    ItemAction* cradle = Act("Cradle");
    rt::Vec2 p = Stroke(At(0, -240), {0, 6}, 3);  // upwards: the blanket starts covering
    EXPECT_FALSE(blanket->bEnabled) << "busy while it moves";
    p = Stroke(p, {0, -6}, 5, false);  // a vertical drag while it moves does nothing
    Up(p);
    // The movement takes about 60 frames; the extra ten let it finish before the state is read.
    Frames(70);
    EXPECT_TRUE(blanket->bBlanketUp);
    EXPECT_TRUE(blanket->bEnabled);
    // reported once per fixed step of the one-second movement
    EXPECT_NEAR(ears_->Count("NextPhase Blanket"), 50, 1);
    EXPECT_EQ(ears_->Count("UndoPhase Blanket"), 0);
    // A position inside the cradle, kept by value for the presses below. Adding the cradle's own
    // -300 turns it into canvas coordinates: 160 - 300 = -140.
    const rt::Vec3 covered = blanket->gameObject()->LocalPosition();
    EXPECT_NEAR(covered.y, 160, 0.5f);
    EXPECT_NEAR(blanket->gameObject()->LocalScale().y, 1.5f, 1e-3f);
    // sideways on the covered blanket: the cradle rocks, the blanket stays
    p = Stroke(At(covered.x, covered.y - 300), {-6, 0}, 6);
    EXPECT_EQ(cradle->moveCredle, 1);
    EXPECT_TRUE(blanket->bBlanketMoveCradle);
    // These 24 pixels down are more than the 18 that set the blanket moving in a fresh drag, yet
    // they do nothing: a drag that began by rocking keeps rocking until release.
    p = Stroke(p, {0, -6}, 4, false);  // downwards during the rocking drag: still no move
    EXPECT_TRUE(blanket->bBlanketUp);
    EXPECT_TRUE(blanket->bEnabled);
    Up(p);
    // moveCredle is 1 during the leftward drag, 3 on the way back and 0 at rest.
    EXPECT_EQ(cradle->moveCredle, 3) << "released: the cradle goes back to rest";
    EXPECT_FALSE(blanket->bBlanketMoveCradle);
    // downwards uncovers and takes every report back
    p = Stroke(At(covered.x, covered.y - 300), {0, -6}, 3);
    Up(p);
    Frames(70);
    EXPECT_FALSE(blanket->bBlanketUp);
    EXPECT_NEAR(ears_->Count("UndoPhase Blanket"), 50, 1);
}

TEST_F(SceneActions, AShampooedHeadMakesNineBubblesASecondAndReportsAtTheTwentieth) {
    ItemAction* head = Act("Head");
    auto* holder = rt::E().Find("Main Camera")->GetComponent<nursery::BubblesListHolder>();
    rt::Vec2 p = Stroke(At(420, 300), {3, 0}, 1);
    // Taken after the press and first move, so that whatever they add is not counted in the
    // measured second.
    const float before = head->targertProgres;
    // Starting at x 1383, this goes right by 180 pixels to 1563, past the head's edge at 1480. The
    // held drag is expected to go on making bubbles there.
    p = Stroke(p, {(p.x > 1400 ? -3.0f : 3.0f), 0}, 60, false);  // a second of steady rubbing
    EXPECT_NEAR(head->targertProgres - before, 9, 1);
    auto* drop = rt::E().Find("Canvas/ShampooDrop");
    // Moving 3 pixels to and fro keeps the pointer moving without drifting away. The loop stops as
    // soon as progress reaches 10, and the limit of 200 ends it if progress stalls.
    for (int i = 0; i < 200 && head->targertProgres < 10; ++i)
        p = Stroke(p, {i % 2 ? 3.0f : -3.0f, 0}, 1, false);
    EXPECT_EQ(rt::E().Find("Canvas/ShampooDrop"), nullptr) << "the drop is gone at the 10th";
    (void)drop;
    EXPECT_EQ(ears_->Count("NextPhase ShampooHead"), 0);
    for (int i = 0; i < 200 && head->gameObject()->ActiveSelf(); ++i)
        p = Stroke(p, {i % 2 ? 3.0f : -3.0f, 0}, 1, false);
    EXPECT_EQ(head->targertProgres, 20);
    EXPECT_EQ(ears_->Count("NextPhase ShampooHead"), 1);
    EXPECT_FALSE(head->gameObject()->ActiveSelf()) << "the head no longer reacts";
    // One bubble in the camera's list for each step of progress.
    EXPECT_EQ(holder->bubblesAnim.size(), 20u);
    Up(p);
}

TEST_F(SceneActions, OneShotTapsAndRubbingCream) {
    struct Case {
        const char* thing;
        rt::Vec2 at;
        // Some things report on every tap (2), others only on the first (1). The two taps are
        // three frames apart.
        int reportsAfterTwoTaps;
    };
    for (Case c : {Case{"ShowerTap", At(-400, 400), 2}, Case{"Cream", At(-700, -220), 1},
                   Case{"BlenderButton", At(-400, 180), 2}, Case{"Curtains", At(-700, 0), 1}}) {
        SCOPED_TRACE(c.thing);
        ears_->heard.clear();
        Tap(c.at);
        Frames(2);
        Tap(c.at);
        EXPECT_EQ(ears_->Count(std::string("NextPhase ") + c.thing), c.reportsAfterTwoTaps);
    }
    // the blender button's script switched off (while the blender runs): taps do nothing
    ears_->heard.clear();
    // The same button reported both taps in the loop above, so silence now comes from the disabled
    // script.
    Act("BlenderButton")->SetEnabled(false);
    Tap(At(-400, 180));
    EXPECT_TRUE(ears_->heard.empty());

    // rubbing: nothing for the first second, then a report on every further movement
    rt::Vec2 p = Stroke(At(720, -100), {2, 0}, 55);
    // Press and 55 moves make 56 frames, just under a second.
    EXPECT_EQ(ears_->Count("NextPhase RubCream"), 0);
    // The second is reached about five moves in, leaving some 25 that can report; 15 leaves room
    // for the exact starting frame.
    p = Stroke(p, {-2, 0}, 30, false);
    EXPECT_GE(ears_->Count("NextPhase RubCream"), 15);
    Up(p);
}

TEST_F(SceneActions, AShownPanelNotifiesTheAdvertLayerAndTheRecordTurns) {
    rt::LogCapture log;
    rt::GameObject* panel = rt::E().Find("Canvas")->Find("AdPanel");
    panel->SetActive(true);
    panel->SetActive(false);
    panel->SetActive(true);
    // Two shows give two notices, and the hiding between them gives none. The 7 is the panel's
    // Num.
    EXPECT_EQ(log.Count("changeState7"), 2);
    auto* record = rt::E().Find("Canvas/Record");
    const float r0 = record->LocalRotation();
    Frames(30);
    // Half a second at 260 degrees a second, turning negative. One frame is over 4 degrees, so the
    // tolerance would catch a single frame too many.
    EXPECT_NEAR(record->LocalRotation() - r0, -130, 0.5f);
    record->GetComponent<nursery::PlayRecord>()->bRotate = false;
    Frames(10);
    // Ten more turning frames would have added about 43 degrees; the unchanged angle shows that
    // clearing bRotate stops the record where it is.
    EXPECT_NEAR(record->LocalRotation() - r0, -130, 0.5f);
}

}  // namespace

namespace {

// In the mosquito room the lamp's cord lies inside the swatter's area: a tap on the cord while
// the lamp is still switched off sends the swatter there (the lamp is drawn behind the room, and
// a tap the cord would take while the lamp is off goes on to the swatter); once the mosquitoes
// are done the swatter is gone, the lamp may be switched and the tap is the lamp's.
class LampOverTheSwatter : public tst::EngineTest {};

TEST_F(LampOverTheSwatter, ATapTheLampCannotTakeSendsTheSwatter) {
    for (bool lampEnabled : {false, true}) {
        SCOPED_TRACE(lampEnabled ? "the lamp may be switched" : "the lamp is still off");
        SetUp();
        nursery::GameData::bCompletedMinigame = false;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 7"));
        Frames(160);  // the opening; the swatter enabled and slid in
        rt::GameObject* cord = rt::E().Find("Canvas/Lamp/LampHandle");
        rt::GameObject* swatter = rt::E().Find("Canvas/Swatter");
        ASSERT_NE(cord, nullptr);
        ASSERT_NE(swatter, nullptr);
        auto* lamp = cord->GetComponent<ItemAction>();
        auto* sw = swatter->GetComponent<nursery::Muhotepaljka>();
        ASSERT_TRUE(sw->bEnabled);
        lamp->bEnabled = lampEnabled;
        if (lampEnabled) {  // as the game does once the mosquitoes are done
            rt::E().Destroy(swatter);
            Frames(1);
        }
        const rt::Vec3 at = cord->Position();
        const rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint(at);
        rt::Input::Get().Push({rt::RawInput::Down, {s.x, s.y}});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, {s.x, s.y}});
        Frames(1);
        if (!lampEnabled) {
            EXPECT_TRUE(sw->bAnimation);
            EXPECT_NEAR(sw->endPos.x, at.x, 0.02f) << "the swatter goes to the tap";
            EXPECT_FALSE(lamp->bLampOn);
        } else {
            EXPECT_TRUE(lamp->bLampOn) << "the lamp took the tap";
        }
        SetUp();
    }
}

}  // namespace
