// The home scene on the real frame loop and pointer: its start routine (pick forgotten,
// blocker, sound icons, idle baby, curtain opened), one transition for a double tap on play,
// and the sound button's 0.3 s guard against a second press.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/HomeScene.h"
#include "app/LevelTransition.h"
#include "audio/SoundManager.h"
#include "baby/BabyController.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace {

using nursery::BlockClicks;
using nursery::GameData;
using nursery::LevelTransition;
using nursery::SoundManager;

// Drives the home scene with frames of 1/60 s and pushed pointer events, so delays are counted in
// frames and not in real time. The fixture builds the boot, home and selection scenes from texts
// here, and other names load from the game's scene files. Boot comes first because it brings the
// LevelTransition object that later scene changes go through. Taps pass the camera, the blocker
// and the buttons before they reach HomeScene, and the tests read the outcome from the blocker,
// the icons, the loaded scenes and static state. That state outlives a scene, so it is reset
// before and after each test.
const char* kBoot = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "LevelTransition", "components": [{"type": "LevelTransition"}]}]})";

// Laid out like the game's home scene, without its service buttons and pop-ups.
const char* kHome = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
     {"type": "HomeScene", "SoundOn": "Canvas/SoundBtn/On", "SoundOff": "Canvas/SoundBtn/Off",
      "babyC": "Canvas/Baby"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Baby", "prefab": "Baby", "rect": {"pos": [-400, 0], "size": [560, 760]}},
    {"name": "PlayButton", "rect": {"pos": [400, -200], "size": [300, 300]},
     "components": [{"type": "Image", "sprite": "UI/btn_play"},
                    {"type": "Button", "onClick": [{"target": "Main Camera", "method": "btnPlayClick"}]}]},
    {"name": "SoundBtn", "rect": {"pos": [400, 300], "size": [150, 150]},
     "components": [{"type": "Image", "color": [1, 1, 1, 0]},
                    {"type": "Button", "onClick": [{"target": "Main Camera", "method": "btnSoundClicked"}]}],
     "children": [
       {"name": "On", "rect": {"stretch": true},
        "components": [{"type": "Image", "sprite": "UI/btn_sound_on", "raycastTarget": false}]},
       {"name": "Off", "rect": {"stretch": true},
        "components": [{"type": "Image", "sprite": "UI/btn_sound_off", "raycastTarget": false}]}]},
    {"name": "BlockAll", "rect": {"stretch": true},
     "components": [{"type": "Image", "color": [0, 0, 0, 0]},
                    {"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "BlockClicks"}]}]}]})";

// A bare target for the transition, so the play button can be tested without the slots and babies
// of the real selection scene.
const char* kSelect = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})";

class Home : public ::testing::Test {
  protected:
    // The order counts: asset roots, an empty settings store, a reset engine and clean static
    // state have to be in place before the first scene is built on them.
    void SetUp() override {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        // The process id keeps test programs that run at the same time out of each other's
        // settings.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_app_home_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        rt::E().Reset();
        rt::Input::Get().Reset();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        rt::Random::Seed(7);  // the baby's moods draw random numbers: a failure repeats
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        scenes_ = {{"Boot", kBoot}, {"HomeScene", kHome}, {"SelectMinigame", kSelect}};
        // The function holds a pointer to this fixture while the engine outlives it, so TearDown
        // has to clear it.
        rt::E().sceneFactory = [this](const std::string& name) -> std::unique_ptr<rt::Scene> {
            rt::LoadReport rep;
            std::unique_ptr<rt::Scene> s;
            auto it = scenes_.find(name);
            if (it != scenes_.end())
                s = rt::BuildScene(name, it->second, name + ".json", rep);
            else
                s = rt::LoadSceneFile(name, rep);  // "TransitionScene" as the game ships it
            // Turns a load error into a failure that names its cause, while the test itself goes
            // on.
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
        ASSERT_TRUE(rt::E().LoadSceneNow("Boot"));
        // Added after Boot is loaded, so that first load is not counted.
        rt::E().AddSceneLoadedListener([this](rt::Scene& s) { loads_[s.Name()]++; });
        Frames(1);
    }
    void TearDown() override {
        // The engine goes first, so the scene's objects are gone before the static state they use
        // is reset.
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::Input::Get().Reset();
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        std::error_code ec;
        // With an error code this does not throw, and a directory that cannot be removed does not
        // fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    // Rounds to the nearest frame: 0.9 s is 54 frames and 0.15 s is 9. Plain truncation could lose
    // a frame when the product falls just below a whole number.
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // Also false when the scene has no blocker at all.
    static bool Blocking() {
        auto* b = BlockClicks::Instance.Get();
        return b && b->IsBlocking();
    }
    // The splash scene loads the home scene directly, without a curtain.
    void OpenHome() {
        // The load is just requested here and happens in the next frame; the scene's start routine
        // follows one frame later, and a test can use that gap to change things before the start.
        rt::E().RequestSceneLoad("HomeScene");
        Frames(1);
        ASSERT_EQ(rt::E().ActiveSceneName(), "HomeScene");
    }
    // Looks at the icon's Image being enabled, not at the object being active. The home scene must
    // be loaded, as the result of Find is used directly.
    static bool Shown(const char* icon) {
        return rt::E()
            .Find(std::string("Canvas/SoundBtn/") + icon)
            ->GetComponent<rt::Image>()
            ->Enabled();
    }
    // Takes the object's place on the screen from the camera, so no coordinates are written into
    // the tests. It uses two frames, the press in the first and the release, which makes the
    // click, in the second; the timing tests count on that.
    static void Tap(const std::string& path) {
        rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(rt::E().Find(path)->Position());
        rt::Input::Get().Push({rt::RawInput::Down, {p.x, p.y}});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, {p.x, p.y}});
        Frames(1);
    }
    std::filesystem::path dir_;
    std::map<std::string, std::string> scenes_;
    // Loads per scene name, which tells one transition from two that end in the same scene.
    std::map<std::string, int> loads_;
};

// Each round first spoils what the start routine must put right: a slot is picked, multi-touch is
// on and the baby cries. The rounds differ in the sound state, so both icons are seen shown and
// hidden.
TEST_F(Home, StartForgetsThePickShowsTheSoundStateIdlesTheBabyAndOpens) {
    for (int soundOn : {1, 0}) {
        SCOPED_TRACE("soundOn " + std::to_string(soundOn));
        SoundManager::soundOn = soundOn;
        GameData::selectedMinigameIndex = 2;  // back from a minigame of slot 2
        rt::Input::Get().multiTouchEnabled = true;
        OpenHome();
        EXPECT_FALSE(rt::Input::Get().multiTouchEnabled) << "switched off when the scene wakes";
        rt::GameObject* baby = rt::E().Find("Canvas/Baby");
        // The scene is awake but not started, so it is the coming start that has to undo this
        // crying.
        baby->GetComponent<nursery::BabyController>()->BabyCryingIdle();  // before the start
        Frames(1);
        EXPECT_EQ(GameData::selectedMinigameIndex, -1);
        EXPECT_EQ(Shown("On"), soundOn == 1);
        EXPECT_EQ(Shown("Off"), soundOn == 0);
        auto* anim = baby->GetComponent<rt::Animator>();
        EXPECT_FALSE(anim->GetBool("bCrying"));
        // The mood is drawn at random, so its range is checked and not one value.
        EXPECT_GE(anim->GetInteger("Happy"), 1);
        EXPECT_LE(anim->GetInteger("Happy"), 3);
        // Crying also leaves a repeating call behind, and the animator's flag alone would not show
        // that it was cancelled.
        EXPECT_FALSE(baby->GetComponent<nursery::BabyController>()->IsInvoking("BabyCryOpenMouth"));
        EXPECT_TRUE(Blocking());
        // The two waits look at the blocker on either side of 1 s: still on after about 0.9 s, off
        // after about 1.05 s.
        Seconds(0.9);
        EXPECT_TRUE(Blocking());
        Seconds(0.15);
        EXPECT_FALSE(Blocking()) << "the curtain's delayed release, 1 s after the start";
        // Leaves the home scene, so the next round loads it anew and its start routine runs again.
        rt::E().RequestSceneLoad("Boot");
        Frames(1);
    }
}

TEST_F(Home, TwoTapsOnPlayStartOneTransition) {
    OpenHome();
    // Past the opening, whose blocker would otherwise catch the first tap.
    Seconds(1.1);
    ASSERT_FALSE(Blocking());
    rt::LogCapture cap;
    Tap("Canvas/PlayButton");
    EXPECT_TRUE(Blocking());
    Tap("Canvas/PlayButton");
    // a double call in one frame, too: the transition drops the second request
    auto* home = rt::E().Find("Main Camera")->GetComponent<nursery::HomeScene>();
    // Goes straight to the handler, past pointer and blocker, so what stops it has to be the
    // transition itself.
    home->btnPlayClick();
    Seconds(3);
    EXPECT_EQ(rt::E().ActiveSceneName(), "SelectMinigame");
    EXPECT_EQ(loads_["SelectMinigame"], 1);
    // Three requests leave two log lines, from the first tap and the direct call. Together with
    // the single load this shows that the second logged request changed nothing.
    EXPECT_EQ(cap.Count("当前随机到的关卡：SelectMinigame"), 2) << "one tap caught by the blocker";
}

// The sound button's guard lasts 0.3 s: a press 0.283 s after the last one is caught, one at
// 0.317 s is taken.
TEST_F(Home, SecondSoundPressWithinAThirdOfASecondIsCaught) {
    OpenHome();
    Seconds(1.1);
    auto& st = rt::SettingsStore::Get();
    Tap("Canvas/SoundBtn");  // pressed, and released (the click) a frame later
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(Shown("Off"));
    EXPECT_FALSE(Shown("On"));
    EXPECT_TRUE(Blocking());
    // The press frame of the next tap adds one to these 16, and 17 / 60 s is just short of 0.3 s.
    // The later case waits 18 + 1 frames, so the two hold the limit within two frames, and a
    // change to the frames used by Tap would shift both.
    Frames(16);
    Tap("Canvas/SoundBtn");  // pressed 17 frames (0.283 s) after the click
    EXPECT_EQ(SoundManager::soundOn, 0) << "caught";
    // Lets the guard run out, so that the next press starts from a free button.
    Seconds(0.5);
    ASSERT_FALSE(Blocking());
    Tap("Canvas/SoundBtn");
    ASSERT_EQ(SoundManager::soundOn, 1);
    Frames(18);
    Tap("Canvas/SoundBtn");  // 19 frames (0.317 s) after the click
    EXPECT_EQ(SoundManager::soundOn, 0) << "taken";
    Seconds(0.5);
    Tap("Canvas/SoundBtn");
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
    // Opening the directory again makes the values below come from what was saved and not from
    // memory.
    rt::SettingsStore::Get().Open(dir_);  // what the next start reads
    // The default of -1 stands for a missing key, so a value that was not saved cannot pass as 1.
    EXPECT_EQ(st.GetInt("SoundOn", -1), 1);
    EXPECT_EQ(st.GetInt("MusicOn", -1), 1);
}

}  // namespace
