// The mosquitoes on the real "Minigame 7" scene: exactly 12 mosquitoes ever (those in the scene
// and copies two at a time every 4 s from the fifth second), a mosquito swatted twice at once
// counts once and the twelfth swat brings the cream tube; the swatter slides a quarter of a
// second to a tap, not above the top limit, and ignores taps while it swings; the curtains let
// taps through until the cream is rubbed in; four of the twelve buzz at once; the baby smiles
// after the rub, is sleepy at the curtains and asleep at the lamp; and the objects the scripts
// find are there.
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "dragdrop/GraphicIgnoreRaycast.h"
#include "dragdrop/MosquitoMove.h"
#include "dragdrop/Muhotepaljka.h"
#include "guidance/Tutorial.h"
#include "menus/ItemAction.h"
#include "minigames/Minigame7.h"
#include "runtime/components/Animator.h"
#include "runtime/components/AudioSource.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Minigame7;
using nursery::MosquitoMove;

class Mosquitoes : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        nursery::GameData::bCompletedMinigame = false;
        nursery::SoundManager::soundOn = 1;
        rt::Random::Seed(7);  // the mosquitoes' flights: a failure repeats
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 7"));
        Frames(80);  // the opening
        mg_ = rt::E().FindObjectOfType<Minigame7>();
        ASSERT_NE(mg_, nullptr);
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        EngineTest::TearDown();
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static rt::Vec2 Screen(rt::Vec3 w) {
        const rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(w);
        return {p.x, p.y};
    }
    static void Tap(rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    std::vector<MosquitoMove*> Flying() const {
        std::vector<MosquitoMove*> out;
        mg_->MosquitosHolder->GetComponentsInChildren<MosquitoMove>(out, false);
        return out;
    }
    Minigame7* mg_ = nullptr;
};

TEST_F(Mosquitoes, TheObjectsTheScriptsFindArePresent) {
    for (const char* path :
         {"Canvas/MosquitoRoom/TL", "Canvas/MosquitoRoom/BR", "Canvas/Swatter/Paljka",
          "Canvas/Swatter/Paljka/TestPoint", "Canvas/Krema", "Canvas/Curtains",
          "Canvas/Lamp/LampHandle", "TopMovementLimit"})
        EXPECT_NE(rt::E().Find(path), nullptr) << path;
    EXPECT_NE(rt::E().Find("Canvas/Curtains")->GetComponent<nursery::ItemAction>(), nullptr);
    EXPECT_FALSE(mg_->Krema->bEnabled);
    EXPECT_FALSE(mg_->LampHandle->bEnabled);
    EXPECT_FALSE(mg_->psSleeping->ActiveSelf());
    EXPECT_FALSE(mg_->RubCream->gameObject()->ActiveSelf());
    EXPECT_EQ(mg_->SpotsHolderHead->ChildCount() + mg_->SpotsHolderBody->ChildCount(), 6u);
    EXPECT_FALSE(mg_->prefMosquito->ActiveSelf());
}

TEST_F(Mosquitoes, TwelveEverExistAndTheTwelfthSwatBringsTheCream) {
    const int there = 2;  // the scene's own
    EXPECT_EQ(mg_->MosquitoesMade(), there);
    Seconds(5.0 - 80.0 / 60 + 0.05);  // the first copies at 5 s
    EXPECT_EQ(mg_->MosquitoesMade(), there + 2);
    Seconds(4.0 * 4);
    EXPECT_EQ(mg_->MosquitoesMade(), 12);
    Seconds(8.0);
    EXPECT_EQ(mg_->MosquitoesMade(), 12) << "never more";
    std::vector<MosquitoMove*> all = Flying();
    ASSERT_EQ(all.size(), 12u);
    int buzzing = 0;
    for (MosquitoMove* m : all)
        if (auto* a = m->gameObject()->GetComponent<rt::AudioSource>(); a && a->IsPlaying())
            ++buzzing;
    EXPECT_EQ(buzzing, 4) << "four of the twelve buzz, no more";
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 4);

    all[0]->Smack();
    all[0]->Smack();  // hit twice in the same instant
    Frames(1);
    EXPECT_EQ(mg_->Hits(), 1);
    EXPECT_FALSE(all[0]->gameObject()->Child(0)->ActiveSelf());
    EXPECT_TRUE(all[0]->gameObject()->Child(1)->ActiveSelf()) << "the swatted look";
    for (size_t i = 1; i < 11; ++i) all[i]->Smack();
    Frames(1);
    EXPECT_EQ(Minigame7::CompletedActionNo, 0);
    all[11]->Smack();
    Frames(1);
    EXPECT_EQ(Minigame7::CompletedActionNo, 1);
    EXPECT_FALSE(mg_->Krema->bEnabled);
    Seconds(1.05);
    EXPECT_FALSE(mg_->mt->bEnabled) << "hidden";
    Seconds(1.0);
    EXPECT_EQ(mg_->mt.Get(), nullptr) << "gone";
    EXPECT_TRUE(mg_->Krema->bEnabled);
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 0);
}

TEST_F(Mosquitoes, TheyFlyAllOverTheRoomNotUpAndDownOneEdge) {
    const rt::Vec3 tl = rt::E().Find("Canvas/MosquitoRoom/TL")->Position();
    const rt::Vec3 br = rt::E().Find("Canvas/MosquitoRoom/BR")->Position();
    const float third = (br.x - tl.x) / 3;
    int left = 0, middle = 0, right = 0;
    for (int i = 0; i < 40; ++i) {  // the legs of ten seconds
        Seconds(0.25);
        for (MosquitoMove* m : Flying()) {
            const rt::Vec3 t = m->TargetPos;
            if (t == rt::Vec3{}) continue;  // not on its first leg yet
            ASSERT_GE(t.x, tl.x);
            ASSERT_LE(t.x, br.x);
            ASSERT_GE(t.y, br.y);
            ASSERT_LE(t.y, tl.y);
            (t.x < tl.x + third ? left : t.x < br.x - third ? middle : right)++;
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(middle, 0);
    EXPECT_GT(right, 0);
}

TEST_F(Mosquitoes, WithTheSoundOffNoneBuzzesAndOneAlreadyFlyingWaitsForItsNextLeg) {
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 2) << "the scene's two buzz";
    nursery::SoundManager::soundOn = 0;
    rt::GameObject* m = rt::E().Instantiate(mg_->prefMosquito.Get(), mg_->MosquitosHolder.Get());
    m->SetActive(true);
    Seconds(0.5);
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 2);
    nursery::SoundManager::soundOn = 1;
    Seconds(1.0);  // its first leg lasts two seconds
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 2);
    Seconds(1.2);
    EXPECT_EQ(MosquitoMove::activeSoundsCount, 3) << "it buzzes from its next leg on";
    nursery::SoundManager::soundOn = 1;
}

TEST_F(Mosquitoes, TheSwatterSlidesToATapNotAboveTheLimitAndSwingsOnce) {
    nursery::Muhotepaljka* sw = mg_->mt.Get();
    Seconds(1.2);  // enabled a second after the curtain, slid in
    ASSERT_TRUE(sw->bEnabled);
    rt::GameObject* paljka = sw->gameObject()->Child(0);
    EXPECT_NEAR(paljka->Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(paljka->Position().y, -2.0f, 1e-3f);

    // the mosquitoes fly all over the room: keep them in its far corner for this swing
    const rt::Vec3 corner = rt::E().Find("Canvas/MosquitoRoom/BR")->Position();
    for (MosquitoMove* m : Flying()) {
        m->PrevTargetPos = m->TargetPos = corner;
        m->timePom = 0;
        m->gameObject()->SetPosition(corner);
    }
    const float top = rt::E().Find("TopMovementLimit")->Position().y;
    Tap(Screen({-3, top + 0.6f, 0}));  // above the limit
    EXPECT_TRUE(sw->bAnimation);
    EXPECT_NEAR(sw->endPos.y, top, 1e-3f);
    EXPECT_NEAR(sw->endPos.x, -3, 0.02f);
    Tap(Screen({3, -1, 0}));  // while it swings: nothing
    EXPECT_NEAR(sw->endPos.x, -3, 0.02f);
    Seconds(0.25);
    EXPECT_NEAR(paljka->Position().x, -3, 0.02f) << "a quarter of a second";
    Seconds(0.2);
    EXPECT_FALSE(sw->bAnimation) << "the swing's hit ended it";
    EXPECT_EQ(mg_->Hits(), 0) << "no mosquito there";
}

TEST_F(Mosquitoes, TheCurtainsLetTapsThroughUntilTheCreamIsRubbedIn) {
    rt::GameObject* left = mg_->Curtains1.Get();
    auto hits = [&] {
        rt::Vec2 p;
        rt::Vec3 w = left->Position();
        p = Screen(w);
        for (rt::GameObject* g : rt::Input::Get().RaycastAll(p))
            if (g == left) return true;
        return false;
    };
    EXPECT_FALSE(hits());
    rt::E().Find("Main Camera")->SendMessage("NextPhase", rt::Arg(std::string("RubCream")), true);
    Seconds(0.6);
    EXPECT_TRUE(hits());
    EXPECT_EQ(left->GetComponent<nursery::GraphicIgnoreRaycast>(), nullptr);
}

}  // namespace

namespace {

// The baby's moods: crying at the opening, smiling once the cream is rubbed in, sleepy as the
// curtains close, asleep when the lamp goes off (and still asleep through the completion).
TEST_F(Mosquitoes, TheBabySmilesAfterTheRubIsSleepyAtTheCurtainsAndSleepsAtTheLamp) {
    rt::Animator* baby = mg_->babyC->gameObject()->GetComponent<rt::Animator>();
    auto say = [](const char* phase) {
        rt::E().Find("Main Camera")->SendMessage("NextPhase", rt::Arg(std::string(phase)), true);
        Frames(2);
    };
    EXPECT_TRUE(baby->GetBool("bCrying")) << "crying at the opening";
    Minigame7::CompletedActionNo = 2;  // the mosquitoes swatted, the cream on
    say("RubCream");
    EXPECT_EQ(baby->GetInteger("Happy"), 2);
    EXPECT_FALSE(baby->GetBool("bCrying"));
    Seconds(0.3);
    EXPECT_EQ(baby->CurrentState(), "BabySmile");
    say("Curtains");
    EXPECT_EQ(baby->CurrentState(), "Sleepy");
    Seconds(2.1);
    EXPECT_EQ(Minigame7::CompletedActionNo, 4);
    EXPECT_EQ(baby->CurrentState(), "Sleepy");
    say("LampHandle");
    EXPECT_EQ(baby->CurrentState(), "Sleeping");
    EXPECT_TRUE(mg_->psSleeping->ActiveSelf());
    Seconds(2);
    EXPECT_EQ(Minigame7::CompletedActionNo, 5);
    EXPECT_EQ(baby->CurrentState(), "Sleeping");
}

// A step asks for its hint once, when it is done: after the last mosquito the cream tube's hint
// comes once the tube is shown (two seconds later), not already with the count.
TEST_F(Mosquitoes, TheHintOfTheNextStepIsAskedOnceWhenTheStepIsDone) {
    auto* tut = nursery::Tutorial::Instance.Get();
    ASSERT_NE(tut, nullptr);
    Seconds(1.2);
    const int before = tut->phase;
    ASSERT_NE(before, 1);
    for (int i = mg_->Hits(); i < Minigame7::kMosquitoes; ++i)  // the last one swatted
        rt::E().Find("Main Camera")->SendMessage("NextPhase", rt::Arg(std::string("MosquitoHit")),
                                                 true);
    Frames(1);
    EXPECT_EQ(Minigame7::CompletedActionNo, 1);
    Seconds(1.9);
    EXPECT_EQ(tut->phase, before) << "no hint for the tube before it is shown";
    Seconds(0.2);
    EXPECT_EQ(tut->phase, 1) << "the tube's hint once it is shown";
}

}  // namespace
