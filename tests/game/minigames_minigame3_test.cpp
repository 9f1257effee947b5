// Bedtime's controller on the real "Minigame 3" scene: the four preparations in any order, each
// counted once however often its message comes; rocking counts only with all four in place; the
// undo takes one back without finishing and shows the first missing hint; the fifth action puts
// the baby to sleep. And the objects the scripts and the player find by path are there.
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "guidance/Tutorial.h"
#include "menus/ItemAction.h"
#include "menus/TopMenuItem.h"
#include "minigames/Minigame3.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Minigame3;

class Bedtime : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        nursery::GameData::bCompletedMinigame = false;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 3"));
        Frames(80);  // the opening
        mg_ = rt::E().FindObjectOfType<Minigame3>();
        ASSERT_NE(mg_, nullptr);
        cradle_ = mg_->Cradle.Get();
        ASSERT_NE(cradle_, nullptr);
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        EngineTest::TearDown();
    }
    void Say(const char* method, const char* phase) {
        rt::E().Find("Main Camera")->SendMessage(method, rt::Arg(std::string(phase)), true);
        Frames(2);
    }
    Minigame3* mg_ = nullptr;
    nursery::ItemAction* cradle_ = nullptr;
};

TEST_F(Bedtime, TheObjectsTheScriptsFindArePresent) {
    for (const char* path :
         {"Canvas/Cradle/Baby/ToyPlace", "Canvas/Cradle/Baby/Cucla", "Canvas/Cradle/Blanket",
          "Canvas/Lamp/LampHandle", "Canvas/TopMenu/View/Content/Teddy",
          "Canvas/TopMenu/View/Content/Pacifier", "TopMovementLimit", "Canvas/CradleDecoration"})
        EXPECT_NE(rt::E().Find(path), nullptr) << path;
    EXPECT_NE(rt::E().Find("Canvas")->Find("psSleeping"), nullptr);
    // the pacifier is known by its place's name; the lamp's animator is on the cord's parent
    auto* pacifier =
        rt::E().Find("Canvas/TopMenu/View/Content/Pacifier")->GetComponent<nursery::TopMenuItem>();
    ASSERT_EQ(pacifier->TargetPoint.size(), 1u);
    EXPECT_EQ(pacifier->TargetPoint[0]->Name(), "Cucla");
    EXPECT_NE(rt::E().Find("Canvas/Lamp")->GetComponent<rt::Animator>(), nullptr);
    EXPECT_EQ(cradle_->StartPos.x, 0) << "the swing is measured from x 0";
    EXPECT_EQ(nursery::Tutorial::Instance->tutStartPos.size(), 5u);
}

TEST_F(Bedtime, PreparationsCountOnceUndoTakesBackAndOnlyAllFourLetTheCradleCount) {
    Say("NextPhase", "Cradle");  // before anything: nothing
    EXPECT_EQ(Minigame3::CompletedActionNo, 0);
    for (int i = 0; i < 3; ++i) Say("NextPhase", "Blanket");  // every step of the movement
    Say("NextPhase", "GiveToy");
    Say("NextPhase", "GiveToy");  // a second toy
    EXPECT_EQ(Minigame3::CompletedActionNo, 2);
    EXPECT_EQ(mg_->phase, 2);
    Say("NextPhase", "LampHandle");
    EXPECT_FALSE(cradle_->bCradleCountEnabled);
    Say("NextPhase", "GivePacifier");
    EXPECT_EQ(mg_->phase, 4);
    EXPECT_TRUE(cradle_->bCradleCountEnabled);
    EXPECT_EQ(nursery::Tutorial::Instance->phase, 4) << "the cradle's hint";

    Say("UndoPhase", "LampHandle");  // the lamp on again
    Say("UndoPhase", "LampHandle");
    EXPECT_EQ(Minigame3::CompletedActionNo, 3);
    EXPECT_EQ(mg_->phase, 3);
    EXPECT_FALSE(cradle_->bCradleCountEnabled);
    EXPECT_EQ(nursery::Tutorial::Instance->phase, 3) << "the lamp's hint";
    Say("NextPhase", "Cradle");
    EXPECT_EQ(Minigame3::CompletedActionNo, 3);
    for (int i = 0; i < 3; ++i) Say("UndoPhase", "Blanket");
    EXPECT_EQ(Minigame3::CompletedActionNo, 2);
    EXPECT_EQ(nursery::Tutorial::Instance->phase, 2);
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame);

    Say("NextPhase", "Blanket");
    Say("NextPhase", "LampHandle");
    Say("NextPhase", "Cradle");
    EXPECT_EQ(Minigame3::CompletedActionNo, 5);
    EXPECT_FALSE(cradle_->bCradleCountEnabled);
    EXPECT_TRUE(mg_->psSleeping->ActiveSelf());
    EXPECT_EQ(mg_->babyC->gameObject()->GetComponent<rt::Animator>()->CurrentState(), "Sleeping");
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
}

TEST_F(Bedtime, TheCradleSaysHowSleepyTheBabyIs) {
    auto* anim = mg_->babyC->gameObject()->GetComponent<rt::Animator>();
    rt::E().Find("Main Camera")->SendMessage("BabySleep", rt::Arg(1), true);
    Frames(2);
    EXPECT_EQ(anim->CurrentState(), "Sleepy");
    rt::E().Find("Main Camera")->SendMessage("BabySleep", rt::Arg(2), true);
    Frames(2);
    EXPECT_EQ(anim->CurrentState(), "Sleepy2");
    rt::E().Find("Main Camera")->SendMessage("BabySleep", rt::Arg(7), true);
    Frames(2);
    EXPECT_EQ(anim->CurrentState(), "Sleepy2");
}

}  // namespace
