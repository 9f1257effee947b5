// The lullaby's controller on the real "Minigame 8" scene with a sound manager: the baby's moods
// follow the music time (smile at once, sleepy after 3 s, sleepier after 8, asleep at 15), the
// bar follows it, the lamp and the music finish in either order, a lamp switched on again holds
// the end back, a second record replaces the first and the time goes on, a name that is no
// record stops the tune and keeps the clock, a rattle tap after the end only
// rattles, and Home stops the record and brings the music back.
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "menus/ItemAction.h"
#include "minigames/Minigame8.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Minigame8;
using nursery::SoundManager;

class Lullaby : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        nursery::GameData::bCompletedMinigame = false;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 8"));
        // the shared sound manager with the game music playing at its scene volume
        rt::GameObject* sounds = rt::E().CreateObject("Sounds");
        rt::GameObject* music = rt::E().CreateObject("gameplayMusic", sounds);
        music_ = music->AddComponent<rt::AudioSource>();
        music_->clipName = "sounds/gameplayMusic";
        music_->loop = true;
        music_->volume = 0.6f;  // its scene volume
        sm_ = sounds->AddComponent<SoundManager>();
        sm_->gameplayMusic = rt::Handle<rt::AudioSource>(music_);
        Frames(80);  // the opening
        music_->Play();
        mg_ = rt::E().FindObjectOfType<Minigame8>();
        ASSERT_NE(mg_, nullptr);
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        EngineTest::TearDown();
        rt::AudioEngine::Get().Shutdown();
    }
    void Say(const char* method, const char* arg) {
        rt::E().Find("Main Camera")->SendMessage(method, rt::Arg(std::string(arg)), true);
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    std::string Mood() const {
        return mg_->babyC->gameObject()->GetComponent<rt::Animator>()->CurrentState();
    }
    rt::AudioSource* Record(int n) const { return mg_->RecordsSounds[size_t(n - 1)].Get(); }
    float Bar() const {
        return mg_->progressBar->gameObject()->Find("Fill")->GetComponent<rt::Image>()->fillAmount;
    }
    bool Finished() const { return mg_->ButtonNext->ActiveSelf(); }

    Minigame8* mg_ = nullptr;
    SoundManager* sm_ = nullptr;
    rt::AudioSource* music_ = nullptr;
};

TEST_F(Lullaby, TheBabysMoodsFollowTheMusicTimeAndTheLampFirstFinishesAtFifteenSeconds) {
    EXPECT_FALSE(mg_->psGramophone1->ActiveSelf()) << "no notes before the first record";
    Say("NextPhase", "LampHandle");  // the lamp off first
    Frames(2);
    EXPECT_FALSE(Finished());
    Say("PlayRecord", "M07_03");
    EXPECT_TRUE(Record(3)->IsPlaying());
    EXPECT_TRUE(mg_->psGramophone1->ActiveSelf());
    EXPECT_EQ(mg_->animGramophone->CurrentState(), "playMusic");
    Seconds(0.5);
    EXPECT_EQ(Mood(), "BabySmile");
    EXPECT_NEAR(music_->Volume(), 0, 1e-3) << "the game music fades out in 0.3 s";
    Seconds(2.6);  // 3.1 s of music
    EXPECT_EQ(Mood(), "Sleepy");
    EXPECT_NEAR(Bar(), 3.1f / 15, 0.02f);
    Seconds(5);  // 8.1 s
    EXPECT_EQ(Mood(), "Sleepy2");
    Seconds(6.8);  // 14.9 s
    EXPECT_EQ(Minigame8::CompletedActionNo, 0);
    EXPECT_FALSE(mg_->psSleeping->ActiveSelf());
    Seconds(0.15);  // 15 s reached: asleep, finished
    EXPECT_EQ(Minigame8::CompletedActionNo, 1);
    EXPECT_EQ(Mood(), "Sleeping");
    EXPECT_TRUE(mg_->psSleeping->ActiveSelf());
    EXPECT_FLOAT_EQ(Bar(), 1);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
    EXPECT_FALSE(rt::E().Find("LampHandle")->GetComponent<nursery::ItemAction>()->bEnabled);
    Seconds(1.1);
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(Record(3)->IsPlaying()) << "the music plays on until the child leaves";
}

TEST_F(Lullaby, MusicFirstTheBabySleepsWithTheLampOnAndTheSwitchOffFinishesAtOnce) {
    Say("PlayRecord", "M07_01");
    Seconds(16);
    EXPECT_EQ(Minigame8::CompletedActionNo, 1);
    EXPECT_EQ(Mood(), "Sleeping");
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame);
    Say("NextPhase", "LampHandle");
    Frames(1);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
}

TEST_F(Lullaby, ALampSwitchedOnAgainHoldsTheEndBackUntilItIsSwitchedOff) {
    Say("PlayRecord", "M07_02");
    Say("NextPhase", "LampHandle");
    Seconds(2);
    Say("UndoPhase", "LampHandle");
    Seconds(1);
    Say("NextPhase", "LampHandle");  // off, on, off again before 15 s
    Seconds(12.2);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame) << "finished at 15 s";
}

TEST_F(Lullaby, SwitchedOnAgainAtSecondFourteenItFinishesAtTheNextSwitchOff) {
    Say("PlayRecord", "M07_02");
    Say("NextPhase", "LampHandle");
    Seconds(14);
    Say("UndoPhase", "LampHandle");
    Seconds(2);
    EXPECT_EQ(Minigame8::CompletedActionNo, 1);
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame) << "no completion at 15 s";
    Say("NextPhase", "LampHandle");
    Frames(1);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
}

TEST_F(Lullaby, ASecondRecordReplacesTheFirstAndTheTimeGoesOn) {
    Say("PlayRecord", "M07_01");
    Seconds(4);
    Say("PlayRecord", "M07_05");
    EXPECT_FALSE(Record(1)->IsPlaying());
    EXPECT_TRUE(Record(5)->IsPlaying());
    EXPECT_EQ(mg_->PlayingRecordNo(), 5);
    EXPECT_NEAR(mg_->RecordPlayingTime(), 4, 0.05f) << "the time does not restart";
    EXPECT_EQ(Mood(), "Sleepy");
    Say("PlayRecord", "Flower");  // not a record: the tune stops, the clock keeps running
    EXPECT_FALSE(Record(5)->IsPlaying());
    EXPECT_EQ(mg_->PlayingRecordNo(), 5);
    Seconds(1);
    EXPECT_NEAR(mg_->RecordPlayingTime(), 5, 0.05f);
}

TEST_F(Lullaby, HomeDuringTheMusicStopsItAndBringsTheGameMusicBack) {
    Say("PlayRecord", "M07_04");
    Seconds(2);
    ASSERT_NEAR(music_->Volume(), 0, 1e-3);
    rt::E().Find("Main Camera")->SendMessage("ButtonHomeClicked", {}, true);
    EXPECT_FALSE(Record(4)->IsPlaying());
    EXPECT_FALSE(mg_->psGramophone1->GetComponent<rt::ParticleSystem>()->IsEmitting());
    Seconds(0.5);
    EXPECT_NEAR(music_->Volume(), 0.6f, 1e-3) << "back to its scene volume within 0.3 s";
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame);
}

TEST_F(Lullaby, ARattleTapAfterTheEndOnlyRattlesAndDoesNotFinishASecondTime) {
    Say("NextPhase", "LampHandle");
    Say("PlayRecord", "M07_02");
    Seconds(16.5);
    ASSERT_TRUE(Finished()) << "the completion has been logged";
    rt::LogCapture log;
    rt::E().Find("Main Camera")->SendMessage("ButtonRattleClicked", {}, true);
    EXPECT_TRUE(mg_->InstrumentsSounds[0]->IsPlaying()) << "it rattles";
    Seconds(2);
    EXPECT_EQ(log.Count("insert 完成"), 0);
    EXPECT_EQ(Minigame8::CompletedActionNo, 1);
    EXPECT_TRUE(Finished());
}

TEST_F(Lullaby, AfterNextTheMinigameDoesNotFinishASecondTime) {
    Say("NextPhase", "LampHandle");
    Say("PlayRecord", "M07_01");
    Seconds(16.5);
    ASSERT_TRUE(Finished());
    rt::LogCapture log;
    rt::E().Find("Main Camera")->SendMessage("ButtonNextClicked", {}, true);
    Seconds(1.1);  // behind the closing curtain
    EXPECT_EQ(log.Count("insert 完成"), 0);
    EXPECT_EQ(Minigame8::CompletedActionNo, 0);
}

}  // namespace
