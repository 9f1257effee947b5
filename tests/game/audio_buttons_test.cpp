// The separate sound-effects / music buttons and the app's master output switch, on the
// loopback audio device and the real settings store: markers from the stored switches, what
// each press stores and sounds like, and "music" 0 silencing the whole mix until setMusic(1).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HomeScene.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::SoundManager;
using nursery::SoundSettings;

// Find paths drive this scene: the SoundManager and MusicManager fields name their targets by
// path, and the tests look up the same names, so a renamed object must be changed in both places.
// Each switch marker is an Off child carrying its own Image, which is what Marker reads.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "HomeScene"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager",
     "gameplayMusic": "SoundManager/gameplayMusic", "ButtonClick": "SoundManager/ButtonClick"}],
   "children": [
     {"name": "gameplayMusic", "components": [{"type": "AudioSource", "clip": "sounds/gameplayMusic", "volume": 0.5, "loop": true}]},
     {"name": "ButtonClick", "components": [{"type": "AudioSource", "clip": "sounds/ButtonClick"}]}]},
  {"name": "Settings", "components": [{"type": "SoundSettings"}]},
  {"name": "Output", "components": [{"type": "MusicManager", "music_on": "Output/On",
     "music_off": "Output/Off"}], "children": [{"name": "On"}, {"name": "Off"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "SoundOnOff", "components": [{"type": "Image"}], "children": [
      {"name": "Off", "components": [{"type": "Image", "sprite": "UI/btn_sound_off"}]}]},
    {"name": "MusicOnOff", "components": [{"type": "Image"}], "children": [
      {"name": "Off", "components": [{"type": "Image", "sprite": "UI/btn_sound_off"}]}]}]}]})";

class SoundButtons : public ::testing::Test {
  protected:
    // The order matters: the store is opened on an empty directory and the audio device is up
    // before any scene loads, because the scripts read both as they wake. The scene itself is left
    // to Start, so a test can write switches first.
    void SetUp() override {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the directory, hence the removal before it is opened.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_audio_buttons_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
        rt::AudioEngine::Get().SetMasterVolume(1);
        rt::E().Reset();
        rt::Input::Get().Reset();
        // These switches are statics and outlive a scene, so a value left by an earlier test would
        // otherwise carry over.
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        tst::UseSceneText(kScene, "sound_buttons.json");
    }
    // Loads the scene against whatever the store holds now, without clearing it, so calling it
    // again in the same test acts as a restart of the app. The reset destroys the old objects,
    // which is why the three pointers are fetched anew each time.
    void Start() {
        rt::E().Reset();
        ASSERT_TRUE(rt::E().LoadSceneNow("Options"));
        Frames(1);
        sm_ = SoundManager::Instance();
        ASSERT_NE(sm_, nullptr);
        ASSERT_TRUE(sm_->ButtonClick->HasClip()) << "cooked sounds missing";
        settings_ = rt::E().Find("Settings")->GetComponent<SoundSettings>();
        music_ = rt::E().Find("Output")->GetComponent<nursery::MusicManager>();
    }
    // The engine is reset while the audio device is still up, so the scene's sources go before the
    // device does. The master volume is put back because the output switch can leave it at 0.
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::AudioEngine::Get().SetMasterVolume(1);
        rt::AudioEngine::Get().Shutdown();
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, so a leftover
        // directory does not fail the test.
        std::filesystem::remove_all(dir_, ec);
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }
    // Steps the game and then the loopback device by the same sixtieth of a second. With this
    // order, a change a script makes in a frame is already heard in that frame's mix; 15 frames
    // are 0.25 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt::E().Frame(1.0 / 60);
            rt::AudioEngine::Get().Advance(1.0 / 60);
        }
    }
    // True means the switch is off. It reads the Image's enabled flag rather than the object's
    // active state, since Find returns null for a hidden object and the result is used unchecked
    // here.
    static bool Marker(const char* button) {
        return rt::E()
            .Find(std::string("Canvas/") + button + "/Off")
            ->GetComponent<rt::Image>()
            ->Enabled();
    }
    // The stored switches as the next start of the app reads them.
    std::pair<int, int> Stored() {
        // The default of -1 tells a key that was never written from a stored 0 or 1.
        rt::SettingsStore::Get().Open(dir_);
        auto& st = rt::SettingsStore::Get();
        return {st.GetInt("SoundOn", -1), st.GetInt("MusicOn", -1)};
    }
    std::filesystem::path dir_;
    SoundManager* sm_ = nullptr;
    SoundSettings* settings_ = nullptr;
    nursery::MusicManager* music_ = nullptr;
};

TEST_F(SoundButtons, MarkersFollowTheStoredSwitches) {
    struct Case {
        int sound, music;  // stored values, -1 = absent
    };
    // The statics still hold the previous case's values, so loading has to overwrite them: {0, 1}
    // leaves soundOn at 0 and the next case, {1, 0}, expects 1.
    for (Case c : {Case{-1, -1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("SoundOn " + std::to_string(c.sound) + " MusicOn " + std::to_string(c.music));
        auto& st = rt::SettingsStore::Get();
        st.DeleteAll();
        if (c.sound >= 0) st.SetInt("SoundOn", c.sound);
        if (c.music >= 0) st.SetInt("MusicOn", c.music);
        Start();
        // Only a stored 0 means off; an absent key (-1) counts as on, like a stored 1.
        EXPECT_EQ(SoundManager::soundOn, c.sound == 0 ? 0 : 1);
        EXPECT_EQ(SoundManager::musicOn, c.music == 0 ? 0 : 1);
        EXPECT_EQ(Marker("SoundOnOff"), c.sound == 0);
        EXPECT_EQ(Marker("MusicOnOff"), c.music == 0);
    }
}

TEST_F(SoundButtons, EffectsOffLeavesMusicOnAndTheHomeButtonThenSwapsBoth) {
    Start();
    settings_->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(sm_->ButtonClick->Mute());
    EXPECT_TRUE(Marker("SoundOnOff"));
    EXPECT_FALSE(Marker("MusicOnOff"));
    // Long enough for a whole music fade, so one started by mistake would have ended the music by
    // now.
    Frames(15);
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying()) << "the music is not touched";
    EXPECT_EQ(Stored(), (std::pair<int, int>{0, 1}));
    // the home scene's combined button toggles each switch on its own
    rt::E().Find("Main Camera")->GetComponent<nursery::HomeScene>()->btnSoundClicked();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying());
    Frames(15);
    EXPECT_FALSE(sm_->gameplayMusic->IsPlaying());
    EXPECT_EQ(Stored(), (std::pair<int, int>{1, 0}));
    // and the effects button brings the click back with its marker off
    settings_->SoundOnOff();
    // Two presses: the first turns the effects off again, the second turns them on and is the one
    // that clicks.
    settings_->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(Marker("SoundOnOff"));
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying());
}

TEST_F(SoundButtons, MusicButtonClicksBothWaysAndFadesTheMusic) {
    Start();
    settings_->MusicOnOff();
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying()) << "heard when the music goes off";
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(Marker("MusicOnOff"));
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying()) << "fades rather than cuts";
    Frames(15);
    EXPECT_FALSE(sm_->gameplayMusic->IsPlaying());
    EXPECT_EQ(Stored(), (std::pair<int, int>{1, 0}));
    // Lets the first click run out, so the next IsPlaying can only come from the second press.
    Frames(60);
    ASSERT_FALSE(sm_->ButtonClick->IsPlaying());
    settings_->MusicOnOff();
    EXPECT_TRUE(sm_->ButtonClick->IsPlaying()) << "heard when the music comes back";
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying());
    EXPECT_FALSE(Marker("MusicOnOff"));
    EXPECT_EQ(Stored(), (std::pair<int, int>{1, 1}));
    // with the effects off the music button is silent itself
    settings_->SoundOnOff();
    // Any earlier click is over by now, so a playing source would have to come from the music
    // button.
    Frames(60);
    settings_->MusicOnOff();
    EXPECT_FALSE(sm_->ButtonClick->IsPlaying());
    EXPECT_EQ(Stored(), (std::pair<int, int>{0, 0}));
}

TEST_F(SoundButtons, OutputSwitchSilencesTheWholeMixFromTheNextFrame) {
    Start();
    auto& st = rt::SettingsStore::Get();
    auto& audio = rt::AudioEngine::Get();
    EXPECT_EQ(st.GetInt("music", -1), 1) << "written when the script wakes";
    EXPECT_TRUE(rt::E().Find("Output/On")->ActiveSelf());
    Frames(10);
    // Proves that the meter sees the music, without which the zero peak further down would mean
    // nothing.
    ASSERT_GT(audio.LastMixLevel().peak, 0.001f) << "the music is heard";

    music_->setMusic(0);
    EXPECT_EQ(st.GetInt("music", -1), 0);
    // setMusic only writes the store; the script's next frame reads the value and sets the master
    // volume.
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1) << "applied by the next frame, not at once";
    Frames(1);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0);
    EXPECT_EQ(rt::E().Find("Output/On"), nullptr) << "the on marker is hidden";
    // Adds a click to the running music, so two sources are playing while the mix must stay at
    // exactly 0.
    sm_->Play_ButtonClick();
    Frames(5);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(sm_->gameplayMusic->IsPlaying());
    EXPECT_EQ(audio.LastMixLevel().peak, 0.0f) << "silent although both switches are on";

    // a value the switch does not know changes nothing; any writer's 1 is applied next frame
    st.SetInt("music", 7);
    Frames(3);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0);
    music_->setMusic(1);
    Frames(1);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1);
    EXPECT_GT(audio.LastMixLevel().peak, 0.001f);
    EXPECT_TRUE(rt::E().Find("Output/On")->ActiveSelf());

    // a stored 0 is kept at the next start and silences from the first frame
    music_->setMusic(0);
    // No frame has run since setMusic(0), so the master volume is still 1 here, and the single
    // frame inside Start has to bring it to 0.
    Start();
    EXPECT_EQ(st.GetInt("music", -1), 0);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0);
}

}  // namespace
