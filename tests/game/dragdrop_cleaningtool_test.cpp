// The bath tools on a small fixture, driven by real pointer events: the soap's bubbles (one
// every 0.1 s, 50 finish it, also across two drags, none while held still when it must move),
// the towel's rubs and its two messages, the shampoo's jump onto its spot and its relayed end,
// the gate, the pick-up scale, a finished tool at rest; the shower washing every bubble away
// and the toys draining with the water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dragdrop/AnimationEvents.h"
#include "dragdrop/BubblesListHolder.h"
#include "dragdrop/CleaningTool.h"
#include "dragdrop/FloatInWater.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::CleaningTool;

// The bath controller's ears: every message a tool sends to the main camera's object.
class BathEars : public rt::Script {
  public:
    std::vector<std::string> heard;
    void NextPhase(std::string s) { heard.push_back("NextPhase " + s); }
    void HideWaterDropsTowel() { heard.push_back("HideWaterDropsTowel"); }
    int Count(const std::string& m) const {
        int n = 0;
        for (auto& h : heard) n += h == m;
        return n;
    }
    static void Reflect(rt::ClassBuilder<BathEars>& b) {
        b.Method("NextPhase", &BathEars::NextPhase)
            .Method("HideWaterDropsTowel", &BathEars::HideWaterDropsTowel);
    }
};
RT_REGISTER(BathEars);

// 1920x1080, camera at the origin: world (x, y) is screen (960 + 108x, 540 + 108y). The baby's
// shapes sit at world (2, 0) as world objects, one per tool layer; the tools wait on the left.
std::string Tool(const char* name, const char* type, int no, int px, int py,
                 const char* extra = "") {
    char buf[1200];
    std::snprintf(buf, sizeof buf, R"({"name": "%s", "rect": {"size": [100, 100], "pos": [%d, %d]},
       "components": [{"type": "CleaningTool", "toolType": "%s", "ToolNo": %d,
         "AnimationChild": null, "BubblesPref": "Bubble"%s}],
       "children": [{"name": "Img", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]},
                    {"name": "TestPoint", "rect": {"size": [0, 0], "pos": [0, 0]}},
                    {"name": "Anim", "rect": {"size": [0, 0]}, "components": [{"type": "AnimationEvents"}]}]})",
                  name, px, py, type, no, extra);
    return buf;
}

std::string SceneJson() {
    return std::string(R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "BathEars"}, {"type": "BubblesListHolder"}]},
  {"name": "Bubble", "active": false, "components": [{"type": "Animator"}]},
  {"name": "BabyShapes", "children": [
    {"name": "Soap", "position": [2, 0, 0], "components": [{"type": "Collider2D", "shape": "circle", "radius": 0.8, "layer": "Tool1Interact"}]},
    {"name": "Towel", "position": [2, 0, 0], "components": [{"type": "Collider2D", "shape": "circle", "radius": 0.8, "layer": "Tool2Interact"}]},
    {"name": "ShampooSpot", "position": [2, 1, 0], "components": [{"type": "Collider2D", "shape": "circle", "radius": 0.8, "layer": "Tool3Interact"}]},
    {"name": "Plug", "position": [2, 0, 0], "components": [{"type": "Collider2D", "shape": "circle", "radius": 0.8, "layer": "Tool4Interact"}]},
    {"name": "StillSoap", "position": [2, 0, 0], "components": [{"type": "Collider2D", "shape": "circle", "radius": 0.8, "layer": "Tool5Interact"}]}]},
  {"name": "Duck", "position": [1, 2, 0], "components": [{"type": "FloatInWater"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ActiveItemHolder", "rect": {"size": [10, 10], "pos": [0, 0]}},
    {"name": "Shelf", "rect": {"size": [10, 10], "pos": [0, 0]}, "children": [)") +
           Tool("Soap", "soap", 1, -432, 216) + "," + Tool("Towel", "towel", 2, -432, 0) + "," +
           Tool("Shampoo", "shampoo", 3, -432, -216,
                R"(, "ShampooCover": "Canvas/Shelf/Shampoo/Anim", "ShampooDrop": "Drop")") +
           "," + Tool("Plug", "bathtub_plug", 4, -648, 0) + "," +
           Tool("Still", "soap", 5, -648, 216,
                R"(, "toolBehavior": "AnimateOnlyWhenMovingOverObject")") +
           R"(]}]},
  {"name": "Drop", "active": false}]})";
}

rt::Vec2 Screen(float wx, float wy) { return {960 + 108 * wx, 540 + 108 * wy}; }

class BathTools : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tst::UseSceneText(SceneJson(), "bath_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 2"));
        rt::DrawList::Build(true);
        Frames(10);  // start-up: places taken after 0.1 s
        ears_ = rt::E().Find("Main Camera")->GetComponent<BathEars>();
        holder_ = rt::E().Find("Main Camera")->GetComponent<nursery::BubblesListHolder>();
    }
    static CleaningTool* ToolOf(const std::string& name) {
        return rt::E().Find("Canvas/Shelf/" + name)->GetComponent<CleaningTool>();
    }
    // press on the tool, move onto the baby's shapes in 12 frames, stay there `hold` frames
    void DragOnto(CleaningTool* t, rt::Vec2 to, int hold, bool wiggle = false) {
        rt::Vec3 p = t->gameObject()->Position();
        rt::Vec2 from = Screen(p.x, p.y);
        tst::Drag(from, to, {.moves = 12, .release = false});
        for (int i = 0; i < hold; ++i) {
            if (wiggle)
                rt::Input::Get().Push({rt::RawInput::Move, to + rt::Vec2{float(i % 2 * 4), 0}});
            Frames(1);
        }
        last_ = to;
    }
    void Release() {
        rt::Input::Get().Push({rt::RawInput::Up, last_});
        Frames(1);
    }
    BathEars* ears_ = nullptr;
    nursery::BubblesListHolder* holder_ = nullptr;
    rt::Vec2 last_;
};

TEST_F(BathTools, TheGateOpensOneToolAtATimeAndEveryToolButThePlugGrowsWhenPickedUp) {
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 0) << "every tool closes the gate when it wakes";
    CleaningTool* soap = ToolOf("Soap");
    const rt::Vec3 home = soap->gameObject()->Position();
    DragOnto(soap, Screen(0, 0), 10);
    EXPECT_FALSE(soap->bDrag);
    EXPECT_NEAR(soap->gameObject()->Position().x, home.x, 1e-4f) << "a closed tool does not move";
    Release();

    struct Case {
        const char* tool;
        float scale;
    };
    for (Case c : {Case{"Soap", 1.4f}, Case{"Towel", 1.4f}, Case{"Plug", 1.0f}}) {
        SCOPED_TRACE(c.tool);
        CleaningTool* t = ToolOf(c.tool);
        CleaningTool::OneToolEnabledNo = t->ToolNo;
        const rt::Vec3 place = t->gameObject()->Position();
        DragOnto(t, Screen(-1, -3), 6);  // away from every shape
        EXPECT_TRUE(t->bDrag);
        EXPECT_FLOAT_EQ(t->gameObject()->LocalScale().x, c.scale);
        Release();
        Frames(40);  // the glide home takes half a second and shrinks the tool back
        EXPECT_FALSE(t->bMovingBack);
        EXPECT_FLOAT_EQ(t->gameObject()->LocalScale().x, 1.0f);
        EXPECT_NEAR(t->gameObject()->Position().x, place.x, 1e-4f);
        EXPECT_NEAR(t->gameObject()->Position().y, place.y, 1e-4f);
    }
    EXPECT_TRUE(ears_->heard.empty());
}

TEST_F(BathTools, TheSoapLeavesABubbleEveryTenthOfASecondAndFiftyFinishItAcrossTwoDrags) {
    CleaningTool* soap = ToolOf("Soap");
    CleaningTool::OneToolEnabledNo = 1;
    DragOnto(soap, Screen(2, 0), 0);
    const int before = soap->bubblesCount;  // the soap may reach the shapes on its way in
    Frames(60);                             // one second over the baby: ten more bubbles
    EXPECT_NEAR(soap->bubblesCount - before, 10, 1);
    // let go after 30 and pick it up again: 20 more finish it
    while (soap->bubblesCount < 30) Frames(1);
    Release();
    const int kept = soap->bubblesCount;
    Frames(40);
    EXPECT_EQ(soap->bubblesCount, kept) << "no bubbles while it rests";
    EXPECT_EQ(ears_->Count("NextPhase Soap"), 0);
    DragOnto(soap, Screen(2, 0), 0);
    for (int i = 0; i < 400 && !soap->bIskoriscen; ++i) Frames(1);
    EXPECT_TRUE(soap->bIskoriscen);
    EXPECT_EQ(soap->bubblesCount, CleaningTool::kBubblesToFinish);
    EXPECT_EQ(ears_->Count("NextPhase Soap"), 1);
    EXPECT_EQ(holder_->bubblesAnim.size(), 50u);
    // finished in mid-drag: it goes home and stays there, and a later drag does nothing
    Frames(40);
    Release();
    Frames(10);
    EXPECT_FALSE(soap->bDrag);
    const rt::Vec3 home = soap->gameObject()->Position();
    DragOnto(soap, Screen(2, 0), 20);
    EXPECT_FALSE(soap->bDrag);
    EXPECT_NEAR(soap->gameObject()->Position().x, home.x, 1e-4f);
    Release();
    soap->ToolCleaningFinished();
    EXPECT_EQ(ears_->Count("NextPhase Soap"), 1) << "a second finish does nothing";

    // the shower: every bubble hides and is gone two seconds later
    std::vector<rt::Handle<rt::GameObject>> bubbles;
    for (auto& a : holder_->bubblesAnim) bubbles.emplace_back(a->gameObject());
    holder_->WashBubbles();
    EXPECT_TRUE(holder_->bubblesAnim.empty());
    Frames(110);
    EXPECT_NE(bubbles.front().Get(), nullptr);
    Frames(15);
    for (auto& b : bubbles) EXPECT_EQ(b.Get(), nullptr);
}

TEST_F(BathTools, HeldStillTheMovingOnlySoapNeitherRubsNorBubbles) {
    CleaningTool* still = ToolOf("Still");
    CleaningTool::OneToolEnabledNo = 5;
    DragOnto(still, Screen(2, 0), 0);
    const int b0 = still->bubblesCount;
    CleaningTool::bCleaning = false;
    Frames(40);  // held still
    EXPECT_EQ(still->bubblesCount, b0);
    EXPECT_FALSE(CleaningTool::bCleaning);
    // moving again over the baby
    for (int i = 0; i < 30; ++i) {
        rt::Input::Get().Push({rt::RawInput::Move, Screen(2, 0) + rt::Vec2{float(i % 2 * 6), 0}});
        Frames(1);
    }
    EXPECT_GT(still->bubblesCount, b0 + 3) << "moving over the baby makes bubbles";
    EXPECT_TRUE(CleaningTool::bCleaning) << "and starts a rub";
}

TEST_F(BathTools, TheTowelHidesTheWaterDropsAfterItsFourthRubAndFinishesAfterTheFifth) {
    CleaningTool* towel = ToolOf("Towel");
    CleaningTool::OneToolEnabledNo = 2;
    DragOnto(towel, Screen(2, 0), 10);
    EXPECT_TRUE(CleaningTool::bCleaning) << "a touch starts a rub";
    auto* relay = rt::E()
                      .Find("Canvas/ActiveItemHolder/Towel/Anim")
                      ->GetComponent<nursery::AnimationEvents>();
    ASSERT_NE(relay, nullptr);
    for (int rub = 1; rub <= 5; ++rub) {
        SCOPED_TRACE(rub);
        relay->CleaningAnimationFinished();  // the rub clip's end, relayed to the tool
        EXPECT_EQ(towel->cycles, rub);
        EXPECT_EQ(ears_->Count("HideWaterDropsTowel"), rub >= 4 ? 1 : 0);
        EXPECT_EQ(ears_->Count("NextPhase Towel"), rub >= 5 ? 1 : 0);
        Frames(7);  // the next touch test starts the next rub
    }
    EXPECT_TRUE(towel->bIskoriscen);
    Release();
    Frames(40);
    EXPECT_FLOAT_EQ(towel->gameObject()->LocalScale().x, 1.0f);
}

TEST_F(BathTools, TheShampooJumpsOntoItsSpotPoursAndFinishesWhenItsClipSaysSo) {
    CleaningTool* shampoo = ToolOf("Shampoo");
    CleaningTool::OneToolEnabledNo = 3;
    DragOnto(shampoo, Screen(1.8f, 0.8f), 0);
    Frames(8);
    EXPECT_FALSE(shampoo->bDrag) << "it stops following at the first touch";
    EXPECT_EQ(shampoo->trPom.Get(), rt::E().Find("BabyShapes/ShampooSpot"));
    rt::GameObject* cap = shampoo->gameObject()->Find("Anim");
    EXPECT_FALSE(cap->ActiveSelf()) << "cap off";
    Frames(35);
    EXPECT_NEAR(shampoo->gameObject()->Position().x, 2, 1e-3f);
    EXPECT_NEAR(shampoo->gameObject()->Position().y, 1, 1e-3f);
    Release();
    EXPECT_NEAR(shampoo->gameObject()->Position().x, 2, 1e-3f) << "letting go leaves it pouring";
    cap->SetActive(true);  // the cap carries the relay here; the clip plays on the bottle
    auto* relay = cap->GetComponent<nursery::AnimationEvents>();
    cap->SetActive(false);
    relay->ShampooBottleDrop();
    EXPECT_NE(rt::E().Find("Drop"), nullptr) << "the drop is shown";
    relay->ShampooBottleMoveBack();
    EXPECT_EQ(ears_->Count("NextPhase Shampoo"), 1);
    EXPECT_FALSE(CleaningTool::bCleaning);
    Frames(40);
    EXPECT_EQ(shampoo->gameObject()->Parent(), rt::E().Find("Canvas/Shelf"));
    EXPECT_TRUE(cap->ActiveSelf()) << "cap back on at home";
}

TEST_F(BathTools, DrainingToysSinkToMinusAThousandInTwoSecondsWhileTheyBob) {
    auto* duck = rt::E().Find("Duck")->GetComponent<nursery::FloatInWater>();
    EXPECT_EQ(duck->StartPos.x, 1.0f);
    EXPECT_EQ(duck->StartPos.y, 2.0f);
    Frames(30);
    // bobbing around its place: a2 sin(f2 t) across, a sin(f t) up and down
    const float t = duck->time;
    EXPECT_NEAR(duck->gameObject()->LocalPosition().y, 2 + 3 * std::sin(2 * t), 1e-3f);
    EXPECT_NEAR(duck->gameObject()->LocalPosition().x, 1 + 2 * std::sin(0.5f * t), 1e-3f);
    nursery::FloatInWater::bEmptyWater = true;
    Frames(60);  // half way down after a second
    EXPECT_NEAR(duck->tmpPos.y, 2 + (-1000 - 2) * 0.5f, 12);
    Frames(62);
    EXPECT_FALSE(nursery::FloatInWater::bEmptyWater);
    EXPECT_NEAR(duck->tmpPos.y, -1000, 1e-3f);
    const float t2 = duck->time;
    EXPECT_NEAR(duck->gameObject()->LocalPosition().y, -1000 + 3 * std::sin(2 * t2), 1e-3f);
}

}  // namespace
