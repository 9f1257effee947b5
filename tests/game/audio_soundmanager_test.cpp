// The sound manager on the loopback audio device and the real settings store: stored switches
// at start, play / restart / delayed play rules, the music fade and volume glide, the stop-on-
// exit list, and the home scene's combined sound button writing both switches.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/HomeScene.h"
#include "audio/SoundManager.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/MixMeter.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::SoundManager;

// BabyCry and ActionCompleted loop, so once started they keep playing until something stops them,
// and the tests can rely on IsPlaying after any number of frames. PopUpShow has a source without a
// clip, and PopUpHide and Coins are not bound at all, for the empty-slot test.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "HomeScene"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager",
     "gameplayMusic": "SoundManager/gameplayMusic", "ButtonClick": "SoundManager/ButtonClick",
     "BabyCry": "SoundManager/BabyCry", "ActionCompleted": "SoundManager/ActionCompleted",
     "PopUpShow": "SoundManager/PopUpShow"}],
   "children": [
     {"name": "gameplayMusic", "components": [{"type": "AudioSource", "clip": "sounds/gameplayMusic", "volume": 0.5, "loop": true}]},
     {"name": "ButtonClick", "components": [{"type": "AudioSource", "clip": "sounds/ButtonClick"}]},
     {"name": "BabyCry", "components": [{"type": "AudioSource", "clip": "sounds/BabyCry", "loop": true}]},
     {"name": "ActionCompleted", "components": [{"type": "AudioSource", "clip": "sounds/ActionCompleted", "loop": true}]},
     {"name": "PopUpShow", "components": [{"type": "AudioSource"}]}]}]})";

class Sounds : public ::testing::Test {
  protected:
    // Leaves the scene unloaded so that a test can store switches or restart the audio device
    // before calling Start.
    void SetUp() override {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_audio_sm_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
        rt::E().Reset();
        rt::Input::Get().Reset();
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        tst::UseSceneText(kScene, "sounds_fixture.json");
    }
    // The manager takes its switches from the store while the scene loads, so stored values must
    // be written before this call.
    void Start() {
        ASSERT_TRUE(rt::E().LoadSceneNow("HomeScene"));
        Frames(1);
        sm_ = SoundManager::Instance();
        ASSERT_NE(sm_, nullptr);
        ASSERT_TRUE(sm_->ButtonClick->HasClip()) << "cooked sounds missing";
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::AudioEngine::Get().Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }
    // Game time and the audio clock advance together, which lets the tests count delays in frames:
    // 60 are one second.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt::E().Frame(1.0 / 60);
            rt::AudioEngine::Get().Advance(1.0 / 60);
        }
    }
    std::filesystem::path dir_;
    SoundManager* sm_ = nullptr;
};

TEST_F(Sounds, FreshInstallSwitchesOnAndPlaysMusicAtSceneVolume) {
    Start();
    auto& st = rt::SettingsStore::Get();
    // Nothing was stored beforehand, so the key's presence shows that the manager writes its
    // default.
    EXPECT_TRUE(st.HasKey("SoundOn"));
    EXPECT_EQ(st.GetInt("SoundOn", -1), 1);
    EXPECT_FALSE(sm_->ButtonClick->Mute());
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying());
    EXPECT_FLOAT_EQ(sm_->gameplayMusic->Volume(), 0.5f);
    // The manager remembers the source's volume from the scene; the music fade returns to this
    // value.
    EXPECT_FLOAT_EQ(sm_->OriginalMusicVolume, 0.5f);
}

TEST_F(Sounds, StoredSwitchesOffMuteEverythingAndKeepMusicSilent) {
    rt::SettingsStore::Get().SetInt("SoundOn", 0);
    rt::SettingsStore::Get().SetInt("MusicOn", 0);
    Start();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(sm_->ButtonClick->Mute());
    EXPECT_TRUE(sm_->gameplayMusic->Mute());
    sm_->Play_ButtonClick();
    EXPECT_FALSE(sm_->ButtonClick->IsPlaying());
    sm_->Play_Music();
    // Gives a start that was merely put off a few frames to show itself.
    Frames(5);
    EXPECT_FALSE(sm_->gameplayMusic->IsPlaying());
}

TEST_F(Sounds, PlayStopAndRestartFollowTheSoundSwitch) {
    Start();
    rt::AudioSource* s = sm_->ActionCompleted.Get();
    sm_->Play_Sound(s);
    Frames(20);
    ASSERT_TRUE(s->IsPlaying());
    sm_->Play_Sound(s);  // already playing: left alone
    EXPECT_TRUE(s->IsPlaying());
    sm_->Stop_Sound(s);
    EXPECT_FALSE(s->IsPlaying());
    sm_->Stop_Sound(s);  // stopping a stopped sound is harmless
    sm_->StopAndPlay_Sound(s);
    EXPECT_TRUE(s->IsPlaying());
    // with effects off StopAndPlay only stops
    SoundManager::soundOn = 0;
    sm_->StopAndPlay_Sound(s);
    EXPECT_FALSE(s->IsPlaying());
    sm_->Play_Sound(s);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Sounds, DelayedPlayIsDroppedWhenSoundGoesOffMeanwhile) {
    Start();
    rt::AudioSource* s = sm_->ActionCompleted.Get();
    sm_->Play_Sound(s, 2);
    Frames(60);
    SoundManager::soundOn = 0;
    // 130 frames after the call, about 2.17 s, the delay has run out; the switch is looked at
    // again at that moment, not only when the call is made.
    Frames(70);
    EXPECT_FALSE(s->IsPlaying());
    SoundManager::soundOn = 1;
    sm_->Play_Sound(s, 2);
    // 115 frames are 1.92 s, just short of the delay; the 10 after them make 2.08 s, just past it.
    Frames(115);
    EXPECT_FALSE(s->IsPlaying());
    Frames(10);
    EXPECT_TRUE(s->IsPlaying()) << "plays 2 s after the call";
    // while sound is off the delayed call is not even scheduled
    sm_->Stop_Sound(s);
    SoundManager::soundOn = 0;
    sm_->StopAndPlay_Sound(s, 0.1f);
    // Sound is back on well before the 0.1 s are over, so a call that had been scheduled would
    // pass the later check and play.
    SoundManager::soundOn = 1;
    Frames(20);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Sounds, MusicFadesOutByATenthPerFrameThenGetsItsVolumeBack) {
    Start();
    rt::AudioSource* m = sm_->gameplayMusic.Get();
    // Starting at 1 rather than the scene's 0.5 gives ten steps to watch, and lets the end show
    // which volume is restored.
    m->SetVolume(1);
    SoundManager::musicOn = 0;
    sm_->Stop_Music();  // music off: nothing happens
    Frames(3);
    EXPECT_TRUE(m->IsPlaying());
    EXPECT_FLOAT_EQ(m->Volume(), 1);
    SoundManager::musicOn = 1;
    sm_->Stop_Music();
    EXPECT_NEAR(m->Volume(), 0.9f, 1e-5);  // the first step runs at once
    // One step per frame: 0.9, 0.8, 0.7, 0.6.
    Frames(3);
    EXPECT_NEAR(m->Volume(), 0.6f, 1e-5);
    sm_->Play_Music();  // still playing while it fades: ignored
    EXPECT_NEAR(m->Volume(), 0.6f, 1e-5);
    // Six more steps reach 0, which leaves two frames to spare for the stop and the volume's
    // return.
    Frames(8);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_FLOAT_EQ(m->Volume(), 0.5f) << "back to the scene volume";
}

TEST_F(Sounds, VolumeGlideReachesItsValueInAboutItsTime) {
    Start();
    rt::AudioSource* m = sm_->gameplayMusic.Get();
    SoundManager::musicOn = 0;
    // The arguments after the source are the time in seconds and the volume to reach.
    sm_->ChangeSoundVolume(m, 0.3f, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(m->Volume(), 0.5f) << "music off: no glide";
    SoundManager::musicOn = 1;
    sm_->ChangeSoundVolume(m, 0.3f, 0);
    // Two thirds of the way through the glide, so the volume must lie strictly between 0.5 and 0.
    Frames(12);  // 0.2 s
    EXPECT_GT(m->Volume(), 0.0f);
    EXPECT_LT(m->Volume(), 0.5f);
    // 20 frames in all, about 0.333 s; the glide has to end on its target exactly, not merely near
    // it.
    Frames(8);  // a little over 0.3 s
    EXPECT_FLOAT_EQ(m->Volume(), 0.0f);
}

TEST_F(Sounds, StopOnExitListStopsEachRegisteredSoundAndEmpties) {
    Start();
    sm_->Play_Sound(sm_->BabyCry);
    // The same source is registered three times, as repeated calls may do; clearing the list must
    // cope with that.
    for (int i = 0; i < 3; ++i) sm_->AddStopOnExit(sm_->BabyCry);
    sm_->StopActiveSoundsOnExitAndClearList();
    EXPECT_FALSE(sm_->BabyCry->IsPlaying());
    EXPECT_TRUE(sm_->listStopSoundOnExit.empty());
}

// Left with its scene, a registered sound fades out over the leave's 250 ms on the real mix (a
// loop cut mid-waveform is a click): still heard 0.1-0.2 s after the leave, silent after 0.3 s,
// and no click in the capture.
TEST_F(Sounds, StopOnExitFadesTheSoundOutWithoutAClick) {
    auto& engine = rt::AudioEngine::Get();
    // SetUp has already started the device, so it is taken down, given its capture file and
    // started again.
    engine.Shutdown();
    const std::string wav = (dir_ / "leave.wav").string();
    // SetUp removed this directory, and the capture needs it to exist.
    std::filesystem::create_directories(dir_);
    engine.SetCaptureFile(wav);
    ASSERT_TRUE(engine.Init(rt::AudioMode::Loopback));
    Start();
    sm_->gameplayMusic->Stop();  // the cry alone, where a cut is loudest
    // Lets the stopped music die away before the cry starts.
    Frames(10);
    sm_->Play_Sound(sm_->BabyCry);
    sm_->AddStopOnExit(sm_->BabyCry);
    // About 0.6 s of crying, so the window measured just before the leave lies wholly inside it.
    Frames(37);
    // The device clock in seconds, the same scale as positions in the captured file.
    const double leftAt = engine.ClockSamples() / double(engine.SampleRate());
    sm_->StopActiveSoundsOnExitAndClearList();
    EXPECT_FALSE(sm_->BabyCry->IsPlaying());
    // Half a second, enough to cover the last window, which ends 0.45 s after the leave.
    Frames(30);
    // The capture is read only after the device is shut down; the empty name then stops later
    // tests from recording.
    engine.Shutdown();
    engine.SetCaptureFile("");
    std::string error;
    const auto w = rt::ReadWavFile(wav, &error);
    ASSERT_TRUE(w) << error;
    // Loudness between two times in seconds, on a scale where 1 is full 16-bit level. The factor 2
    // is for interleaved stereo: at 48000 samples a second, 0.1 s is index 9600. Samples are
    // squared as doubles, so nothing overflows.
    auto rms = [&](double t0, double t1) {
        const size_t a = size_t(t0 * w->rate) * 2, b = size_t(t1 * w->rate) * 2;
        double sum = 0;
        for (size_t i = a; i < b && i < w->samples.size(); ++i)
            sum += double(w->samples[i]) * w->samples[i];
        return std::sqrt(sum / double(b - a)) / 32768.0;
    };
    EXPECT_GT(rms(leftAt - 0.1, leftAt), 0.02) << "the cry was heard";
    EXPECT_GT(rms(leftAt + 0.1, leftAt + 0.2), 0.002) << "still fading, not stopped in 60 ms";
    // Exactly 0 can be asked for because the 250 ms fade has ended before this window opens.
    EXPECT_EQ(rms(leftAt + 0.3, leftAt + 0.45), 0.0) << "silent once the leave's fade is over";
    const rt::MixReport m = rt::MeasureMix(w->samples.data(), w->Frames(), w->channels, w->rate);
    EXPECT_TRUE(m.clicks.empty()) << rt::Describe(m);
}

// A slot without a clip (PopUpShow), an unset slot (PopUpHide, Coins) and no source at all are
// skipped: nothing is scheduled for them. The same calls on a slot that has a clip play it.
TEST_F(Sounds, EmptySlotsAreSkipped) {
    Start();
    // Routines may already be running in the loaded scene, so the checks compare with this count
    // rather than with 0.
    const int idle = sm_->RunningRoutines();
    sm_->Play_PopUpShow(0.1f);
    sm_->Play_PopUpHide(0.1f);
    // The cast gives the null a source type, which a bare nullptr does not have.
    sm_->Play_Sound(static_cast<rt::AudioSource*>(nullptr));
    sm_->Play_Sound(sm_->Coins, 0.1f);
    sm_->StopAndPlay_Sound(sm_->Coins, 0.1f);
    EXPECT_EQ(sm_->RunningRoutines(), idle) << "nothing scheduled for a slot without a clip";
    Frames(10);
    EXPECT_FALSE(sm_->PopUpShow->IsPlaying());

    // Points the slot at another slot's source, so it is ButtonClick that must play below.
    sm_->PopUpShow = sm_->ButtonClick;  // now the slot has a clip
    sm_->Play_PopUpShow(0.1f);
    EXPECT_EQ(sm_->RunningRoutines(), idle + 1);
    // 3 frames are 0.05 s, half the delay; with the next 5 it is 0.133 s, just past it.
    Frames(3);
    EXPECT_FALSE(sm_->ButtonClick->IsPlaying()) << "waits its 0.1 s";
    Frames(5);
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying());
}

// Both switches start on, so one press turns both off and the next turns both on; with unequal
// switches the same button would swap them.
TEST_F(Sounds, HomeSoundButtonSwitchesBothAndPersists) {
    Start();
    auto* home = rt::E().Find("Main Camera")->GetComponent<nursery::HomeScene>();
    home->btnSoundClicked();
    auto& st = rt::SettingsStore::Get();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(sm_->ButtonClick->Mute());
    Frames(15);
    EXPECT_FALSE(sm_->gameplayMusic->IsPlaying()) << "faded out";
    // what a restart would read
    rt::SettingsStore::Get().Open(dir_);
    EXPECT_EQ(st.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(st.GetInt("MusicOn", -1), 0);
    home->btnSoundClicked();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_FALSE(sm_->ButtonClick->Mute());
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying()) << "the click is heard when sound comes back";
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying());
    rt::SettingsStore::Get().Open(dir_);
    EXPECT_EQ(st.GetInt("SoundOn", -1), 1);
    EXPECT_EQ(st.GetInt("MusicOn", -1), 1);
}

}  // namespace
