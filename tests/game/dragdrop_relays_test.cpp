// The animation event relays on the real frame loop: the tissue event does nothing in the two
// feeding scenes, the mosquito's next flight is always 1..6, and a blender switched on by its
// clip's event is silenced when the scene is left, with no "off" event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/LevelTransition.h"
#include "audio/SoundManager.h"
#include "dragdrop/AnimationEvents.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"

namespace {

using nursery::AnimationEvents;
using nursery::LevelTransition;
using nursery::SoundManager;

// Stands in for the right-hand menu's tissue box: counts the hide requests it receives.
class TissueBoxProbe : public rt::Script {
  public:
    // Static, so the count can be read without finding the object and outlives the scene. For the
    // same reason it has to be set back to zero before each use.
    static int hidden;
    void HideTissue() { ++hidden; }
    static void Reflect(rt::ClassBuilder<TissueBoxProbe>& b) {
        b.Method("HideTissue", &TissueBoxProbe::HideTissue);
    }
};
int TissueBoxProbe::hidden = 0;
// Registration happens as a side effect of initialising this constant, before the tests run. The
// string must match the "type" given to TissueBox in the scene JSON.
const bool kTissueBoxProbe = rt::Registry::Register<TissueBoxProbe>("TissueBoxProbe");

// No transition leads to BlenderOn, so a test enters it with Play. The moveAnimNo parameter is
// where the mosquito test reads the number that was drawn.
const char* kController = R"({"parameters": [{"name": "moveAnimNo", "type": "int"}],
  "default": "Idle", "states": [{"name": "Idle"}, {"name": "BlenderOn", "clip": "test_blender_on"}]})";
// the blender's clip marks the moment its motor starts
const char* kBlenderClip = R"({"length": 0.5, "loop": false,
  "events": [{"time": 0.1, "function": "AnimBlenderOn"}]})";

// The Animator and AnimationEvents sit on the same object, so the event in the blender clip finds
// its method there and the mosquito relay finds its own controller.
std::string SceneJson() {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "LevelTransition", "components": [{"type": "LevelTransition"}]},
      {"name": "SoundManager", "components": [{"type": "SoundManager",
         "Blender": "SoundManager/Blender"}],
       "children": [{"name": "Blender", "components": [
         {"type": "AudioSource", "clip": "sounds/Blender", "loop": true}]}]},
      {"name": "RightMenu", "children": [{"name": "ButtonsHolder", "children": [
        {"name": "TissueBox", "components": [{"type": "TissueBoxProbe"}]}]}]},
      {"name": "Relay", "components": [{"type": "Animator", "controller": "test_relay"},
         {"type": "AnimationEvents"}]}]})";
}

class Relays : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's files. Clearing the directory first removes leftovers from an earlier process
        // with the same id.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_dragdrop_relays_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "anims");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything can load it.
        std::ofstream(dir_ / "anims/test_relay.controller.json") << kController;
        std::ofstream(dir_ / "anims/test_blender_on.clip.json") << kBlenderClip;
        rt::Assets::SetRoots(rt::Assets::FindRoots("", dir_));
        rt::SettingsStore::Get().Open(dir_ / "settings");
        rt::SettingsStore::Get().DeleteAll();
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
        rt::E().Reset();
        rt::Input::Get().Reset();
        // These statics outlive both scene and test, so each test sets them to a known state.
        LevelTransition::nextLevelName.clear();
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        TissueBoxProbe::hidden = 0;
        // Leaving a level passes through TransitionScene, which comes from its real file; every
        // other name gets the fixture, so the scene name is what differs between cases.
        rt::E().sceneFactory = [](const std::string& name) -> std::unique_ptr<rt::Scene> {
            rt::LoadReport rep;
            std::unique_ptr<rt::Scene> s;
            if (name == "TransitionScene")
                s = rt::LoadSceneFile(name, rep);
            else
                s = rt::BuildScene(name, SceneJson(), "relays_fixture.json", rep);
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
    }
    // The scene goes before the audio engine its sources use, and the asset roots are pointed back
    // before the directory is deleted. The error_code overload keeps a failed delete from
    // throwing.
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::AudioEngine::Get().Shutdown();
        LevelTransition::nextLevelName.clear();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Moves game and audio on by the same 1/60 s, so that sound time keeps pace with game time.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt::E().Frame(1.0 / 60);
            rt::AudioEngine::Get().Advance(1.0 / 60);
        }
    }
    // The reset drops the previous scene, so cases in a loop do not affect each other. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    static void Open(const std::string& scene) {
        rt::E().Reset();
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        Frames(1);
    }
    // Looks the object up on every call, so a test that changes scene gets the new scene's relay
    // and not a stale pointer.
    static AnimationEvents* Relay() {
        return rt::E().Find("Relay")->GetComponent<AnimationEvents>();
    }
    std::filesystem::path dir_;
};

TEST_F(Relays, TissueEventHidesTheTissueExceptInTheFeedingScenes) {
    struct Case {
        const char* scene;
        bool hides;
    };
    // "Minigame 50" must behave like 5A and 5B, so the relay's rule is wider than an exact match
    // on those two names.
    for (Case c : {Case{"Minigame 5A", false}, Case{"Minigame 5B", false}, Case{"Minigame 4", true},
                   Case{"Minigame 1", true}, Case{"Minigame 50", false}, Case{"HomeScene", true}}) {
        SCOPED_TRACE(c.scene);
        TissueBoxProbe::hidden = 0;
        Open(c.scene);
        Relay()->AnimTissueCleanEnd();
        EXPECT_EQ(TissueBoxProbe::hidden, c.hides ? 1 : 0);
    }
}

TEST_F(Relays, MosquitoNextFlightIsOneToSixEachAlike) {
    Open("Minigame 7");
    AnimationEvents* relay = Relay();
    auto* anim = rt::E().Find("Relay")->GetComponent<rt::Animator>();
    EXPECT_EQ(relay->anim.Get(), nullptr);
    // Indexed by the drawn number itself. The two ASSERTs in the loop come before the increment
    // and keep the index within the array.
    int count[8] = {};
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        // -1 lies outside the valid range, so a call that failed to write a new number would be
        // caught instead of passing on the previous draw.
        anim->SetInteger("moveAnimNo", -1);
        relay->MosquitoAnimEnd();
        int n = anim->GetInteger("moveAnimNo");
        ASSERT_GE(n, 1) << "draw " << i;
        ASSERT_LE(n, 6) << "draw " << i;
        ++count[n];
    }
    EXPECT_EQ(relay->anim.Get(), anim) << "its own controller, looked up once and kept";
    for (int n = 1; n <= 6; ++n) {
        // 6000 draws give 1000 expected per number, and the limits work out as 800 and 1200. An
        // even draw has a standard deviation of about 29 here, so chance alone practically never
        // crosses them.
        EXPECT_GT(count[n], draws / 6 * 8 / 10) << n;  // roughly even: no pattern is starved
        EXPECT_LT(count[n], draws / 6 * 12 / 10) << n;
    }
}

TEST_F(Relays, BlenderStartedByItsClipIsSilencedWhenTheSceneIsLeft) {
    Open("Minigame 5A");
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    ASSERT_TRUE(sm->Blender->HasClip()) << "cooked sounds missing";
    // Emptied so that the size of 1 checked later can only come from the blender.
    sm->listStopSoundOnExit.clear();
    rt::E().Find("Relay")->GetComponent<rt::Animator>()->Play("BlenderOn");
    Frames(3);
    // Three frames are 0.05 s and the clip's event is at 0.1 s. The five frames that follow bring
    // the clip to about 0.13 s, just past it.
    EXPECT_FALSE(sm->Blender->IsPlaying()) << "not before the event";
    Frames(5);
    ASSERT_TRUE(sm->Blender->IsPlaying()) << "the clip's event switched the blender on";
    ASSERT_EQ(sm->listStopSoundOnExit.size(), 1u);
    // Brings the clip to about 0.63 s, beyond its length of 0.5 s, so the sound is shown to
    // outlast the clip that started it.
    Frames(30);
    EXPECT_TRUE(sm->Blender->IsPlaying()) << "keeps running without an off event";
    LevelTransition::Instance->HideSceneAndLoadNext("Minigame 1");
    Frames(1);
    EXPECT_FALSE(sm->Blender->IsPlaying()) << "silenced as the scene is left";
    EXPECT_TRUE(sm->listStopSoundOnExit.empty());

    // the off event stops it too; with sound off the on event stays quiet
    Frames(90);
    ASSERT_EQ(rt::E().ActiveSceneName(), "Minigame 1");
    // Fetched again after the scene change instead of trusting the pointer taken in Minigame 5A.
    sm = SoundManager::Instance();
    Relay()->AnimBlenderOn();
    EXPECT_TRUE(sm->Blender->IsPlaying());
    Relay()->AnimBlenderOff();
    EXPECT_FALSE(sm->Blender->IsPlaying());
    // The source was stopped just above, so silence after the next call shows that the on event
    // itself respects the setting.
    SoundManager::soundOn = 0;
    Relay()->AnimBlenderOn();
    EXPECT_FALSE(sm->Blender->IsPlaying());
}

}  // namespace
