// The bath's controller on the real "Minigame 2" scene: the step machine in its order with its
// timings (the fill counts 2.1 s after the tap and shows the strip at 3.9 s, the hint a second
// later; the shower's second and third taps; the plug's three seconds of shower sound), every
// message out of turn or repeated changing nothing, the tool gate at each phase, the towel's
// early message and the drops; and the objects the scripts and the player find are there.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameData.h"
#include "app/ParentSettings.h"
#include "dragdrop/BubblesListHolder.h"
#include "dragdrop/CleaningTool.h"
#include "dragdrop/FloatInWater.h"
#include "guidance/Tutorial.h"
#include "menus/ItemAction.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame2.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::CleaningTool;
using nursery::Minigame2;

class Bath : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        nursery::GameData::bCompletedMinigame = false;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 2"));
        Frames(80);  // the opening
        mg_ = rt::E().FindObjectOfType<Minigame2>();
        ASSERT_NE(mg_, nullptr);
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        nursery::FloatInWater::bEmptyWater = false;
        EngineTest::TearDown();
    }
    void Say(const char* phase) {
        rt::E().Find("Main Camera")->SendMessage("NextPhase", rt::Arg(std::string(phase)), true);
        Frames(1);
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static int Hint() { return nursery::Tutorial::Instance->phase; }
    static bool Emitting(const rt::Handle<rt::ParticleSystem>& ps) {
        return ps->gameObject()->ActiveInHierarchy() && ps->IsEmitting();
    }
    Minigame2* mg_ = nullptr;
};

TEST_F(Bath, TheObjectsTheScriptsFindArePresent) {
    for (const char* path : {"Canvas/ShowerTap", "Canvas/Soap", "Canvas/Shampoo", "Canvas/Plug",
                             "Canvas/Towel", "Canvas/BabyShapes/SoapArea",
                             "Canvas/BabyShapes/ShampooSpot", "Canvas/BabyShapes/TowelArea",
                             "Canvas/BabyShapes/PlugHole", "Canvas/TopMenu/View/Content/Duck",
                             "TopMovementLimit", "ActiveItemHolder", "TP2FS", "TP8FS"})
        EXPECT_NE(rt::E().Find(path), nullptr) << path;
    for (const char* inactive : {"BathWater/ToyPlace", "ShampooDrop/HeadRub"})
        EXPECT_NE(rt::E().Find("Canvas")->Find(inactive), nullptr) << inactive;
    EXPECT_NE(mg_->gameObject()->GetComponent<nursery::BubblesListHolder>(), nullptr);
    for (auto* h : {&mg_->psBabyWet1, &mg_->psBabyWet2, &mg_->psBabyWet3})
        EXPECT_FALSE(h->Get()->gameObject()->ActiveSelf()) << "the drops start off";
    EXPECT_FALSE(mg_->animBathWater->gameObject()->ActiveSelf()) << "the tub starts empty";
    // each tool finds its shapes on its own layer: soap 1, shampoo 2, plug 3, towel 4
    const std::pair<const char*, int> tools[] = {
        {"Canvas/Soap", 1}, {"Canvas/Shampoo", 2}, {"Canvas/Plug", 3}, {"Canvas/Towel", 4}};
    for (auto [path, no] : tools) {
        auto* t = rt::E().Find(path)->GetComponent<CleaningTool>();
        EXPECT_EQ(t->ToolNo, no) << path;
        EXPECT_NE(t->AnimationChild.Get(), nullptr) << path;
    }
    EXPECT_EQ(nursery::Tutorial::Instance->tutStartPos.size(), 9u);
}

// A finger that lands anywhere on a tool's picture, near any of its edges, takes the tool.
TEST_F(Bath, EveryToolIsTakenFromAnywhereOnItsPicture) {
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
    rt::DrawList::Build(true);
    for (const char* name : {"Soap", "Shampoo", "Plug", "Towel"}) {
        rt::GameObject* tool = rt::E().Find(std::string("Canvas/") + name);
        ASSERT_NE(tool, nullptr) << name;
        rt::GameObject* pic = tool->Find("Anim/Pic");  // the towel's is its "Anim" itself
        if (!pic) pic = tool->Find("Anim");
        ASSERT_TRUE(pic && pic->GetComponent<rt::Image>()) << name << ": no picture";
        const rt::Vec2 half = pic->RectSize() * 0.5f * 0.9f;
        const rt::Vec3 scale = pic->LossyScale(), c = pic->Position();
        for (rt::Vec2 d : {rt::Vec2{0, half.y}, rt::Vec2{0, -half.y}, rt::Vec2{half.x, 0},
                           rt::Vec2{-half.x, 0}}) {
            const rt::Vec3 w{c.x + d.x * scale.x, c.y + d.y * scale.y, c.z};
            const rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(w);
            EXPECT_EQ(rt::Input::Get().Raycast({p.x, p.y}), tool)
                << name << " pressed at " << d.x << ", " << d.y << " from its middle";
        }
    }
}

TEST_F(Bath, TheStepsRunInTheirOrderWithTheirTimesAndAnythingOutOfTurnChangesNothing) {
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 0);
    for (const char* early : {"GiveToy", "Soap", "ShampooHead", "BathtubPlug", "Towel"}) Say(early);
    EXPECT_EQ(Minigame2::CompletedActionNo, 0);
    EXPECT_EQ(mg_->phase, 0);

    Say("ShowerTap");  // fills the tub
    EXPECT_EQ(mg_->phase, 1);
    EXPECT_TRUE(mg_->animBathWater->gameObject()->ActiveSelf());
    Say("ShowerTap");  // while it fills: nothing
    Say("GiveToy");    // a toy before the tub is full: nothing
    Seconds(2.0);      // 2.1 s after the tap, less a frame or so
    EXPECT_EQ(Minigame2::CompletedActionNo, 0);
    Seconds(0.1);
    EXPECT_EQ(Minigame2::CompletedActionNo, 1);
    Seconds(1.7);
    EXPECT_EQ(mg_->phase, 1);
    Seconds(0.1);  // 3.9 s: full, the strip shows
    EXPECT_EQ(mg_->phase, 2);
    EXPECT_NE(Hint(), 1);
    Seconds(1.05);
    EXPECT_EQ(Hint(), 1) << "the toy hint a second after the strip";

    Say("GiveToy");
    EXPECT_EQ(Minigame2::CompletedActionNo, 2);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 1) << "the soap";
    Say("GiveToy");  // a second toy: nothing
    EXPECT_EQ(Minigame2::CompletedActionNo, 2);
    Seconds(1.6);
    EXPECT_EQ(Hint(), 2);

    Say("Soap");
    Say("Soap");  // again while the shampoo is not yet open: nothing
    EXPECT_EQ(Minigame2::CompletedActionNo, 3);
    Say("ShampooHead");  // before phase 4: nothing
    Seconds(1.05);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 2) << "the shampoo, a second after the soap";
    EXPECT_EQ(mg_->phase, 3);
    Seconds(0.3);
    EXPECT_EQ(mg_->phase, 4);
    EXPECT_EQ(Hint(), 3);
    Say("Shampoo");  // no guard: the rubbing hint, every time
    EXPECT_EQ(Hint(), 4);

    Say("ShowerTap");  // phase 4: nothing
    EXPECT_EQ(mg_->phase, 4);
    Say("ShampooHead");
    Say("ShampooHead");
    EXPECT_EQ(Minigame2::CompletedActionNo, 4);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 0);
    Seconds(1.05);
    EXPECT_EQ(mg_->phase, 5);

    Say("ShowerTap");  // the shower starts, the drops with it
    EXPECT_EQ(mg_->phase, 6);
    EXPECT_TRUE(Emitting(mg_->psBabyWet1));
    EXPECT_TRUE(Emitting(mg_->psBabyWet2));
    EXPECT_FALSE(mg_->psBabyWet3->gameObject()->ActiveSelf());
    Say("ShowerTap");  // while it starts: nothing
    Seconds(1.05);
    EXPECT_EQ(mg_->phase, 7);
    EXPECT_EQ(Minigame2::CompletedActionNo, 4);
    Say("ShowerTap");  // the third tap stops it and counts
    EXPECT_EQ(Minigame2::CompletedActionNo, 5);
    EXPECT_EQ(mg_->phase, 8);
    Say("ShowerTap");  // a fourth: nothing
    EXPECT_EQ(Minigame2::CompletedActionNo, 5);
    Seconds(1.05);
    EXPECT_EQ(mg_->phase, 9);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 3) << "the plug";

    Say("BathtubPlug");
    EXPECT_EQ(mg_->phase, 10);
    EXPECT_TRUE(nursery::FloatInWater::bEmptyWater);
    EXPECT_TRUE(Emitting(mg_->psBabyWet3));
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 0);
    Say("Towel");  // too early
    Seconds(1.05);
    EXPECT_EQ(Minigame2::CompletedActionNo, 6);
    Seconds(1.9);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 0);
    Seconds(0.1);
    EXPECT_EQ(mg_->phase, 11);
    EXPECT_EQ(CleaningTool::OneToolEnabledNo, 4) << "the towel, 3 s after the plug";
    EXPECT_EQ(Hint(), 8);
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame);

    // the towel's rub before its last stops two of the three emitters, its end all three
    rt::E().Find("Main Camera")->SendMessage("HideWaterDropsTowel", {}, true);
    Frames(1);
    EXPECT_TRUE(Emitting(mg_->psBabyWet1));
    EXPECT_FALSE(Emitting(mg_->psBabyWet2));
    EXPECT_FALSE(Emitting(mg_->psBabyWet3));
    Say("Towel");
    EXPECT_FALSE(Emitting(mg_->psBabyWet1));
    EXPECT_EQ(Minigame2::CompletedActionNo, 7);
    Say("Towel");
    EXPECT_EQ(Minigame2::CompletedActionNo, 7);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
    EXPECT_TRUE(mg_->psLevelCompleted->gameObject()->ActiveSelf());
}

}  // namespace

namespace {

// Assist mode: the soap, which works only while held over the baby, placed there by two taps
// stays held there, rubbing, and soaps the baby to the end as a finger would; tapped down
// beside the baby it goes home unused; the next tap while it rubs lets it go where it is.
TEST_F(Bath, InAssistModeTheSoapTappedOntoTheBabyRubsThereUntilItIsDone) {
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
    rt::SettingsStore::Get().SetInt(nursery::ParentSettings::kAssistMode, 1);
    rt::DrawList::Build(true);
    auto screen = [](const char* path) {
        const rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(rt::E().Find(path)->Position());
        return rt::Vec2{p.x, p.y};
    };
    auto tap = [](rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    };
    auto* soap = rt::E().Find("Canvas/Soap")->GetComponent<CleaningTool>();
    const rt::Vec2 home = screen("Canvas/Soap"), baby = screen("Canvas/BabyShapes/SoapArea");
    const rt::Vec2 floor{120, 60};
    Say("ShowerTap");
    Seconds(4.0);
    Say("GiveToy");
    ASSERT_EQ(CleaningTool::OneToolEnabledNo, 1) << "the soap's turn";

    tap(home);
    ASSERT_TRUE(soap->bDrag) << "lifted by the tap";
    tap(floor);
    EXPECT_FALSE(soap->bDrag) << "beside the baby it is let go";
    Seconds(1);
    EXPECT_EQ(soap->bubblesCount, 0);
    EXPECT_NEAR(soap->gameObject()->Position().x, soap->StartPosition.x, 1e-3f) << "back home";

    // onto the baby, then taken away after a second of rubbing
    tap(home);
    tap(baby);
    Seconds(1);
    EXPECT_TRUE(soap->bDrag) << "held there";
    const int rubbed = soap->bubblesCount;
    EXPECT_GT(rubbed, 5) << "rubbing without a finger moving";
    tap(floor);
    EXPECT_FALSE(soap->bDrag);
    Seconds(1);
    EXPECT_EQ(soap->bubblesCount, rubbed) << "no more bubbles once it is let go";
    EXPECT_FALSE(soap->bIskoriscen);

    // onto the baby to the end: used up, the controller hears the soap, and it goes home
    tap(home);
    tap(baby);
    Seconds(2);
    const rt::Vec3 held = soap->gameObject()->Position(),
                   area = rt::E().Find("Canvas/BabyShapes/SoapArea")->Position();
    EXPECT_LT(std::hypot(held.x - area.x, held.y - area.y), 0.5f) << "it rubs on the baby";
    Seconds(4);
    EXPECT_GE(soap->bubblesCount, CleaningTool::kBubblesToFinish);
    EXPECT_TRUE(soap->bIskoriscen);
    EXPECT_FALSE(soap->bDrag);
    EXPECT_EQ(Minigame2::CompletedActionNo, 3) << "the controller heard the soap";
    rt::SettingsStore::Get().DeleteKey(nursery::ParentSettings::kAssistMode);
}

}  // namespace
