// Every animation event relay, as a table: what each event method does on the real frame loop
// (the message to the parent or to the main camera's object, the sound started or stopped,
// the particles started), and that a relay whose receiver is missing changes nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "dragdrop/AnimationEvents.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/components/AudioSource.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::AnimationEvents;
using nursery::SoundManager;

// Hears what reaches the relay's parent (a tool, the fly swatter) and the camera (a controller).
class RelayEars : public rt::Script {
  public:
    // Each method only writes a note. The trace then shows who was called, in what order and, for
    // ChangeSpriteCereal, with which number.
    void ShampooBottleDrop() { tst::Note(Who() + "ShampooBottleDrop"); }
    void ShampooBottleMoveBack() { tst::Note(Who() + "ShampooBottleMoveBack"); }
    void BathTubgPlugMoveBack() { tst::Note(Who() + "BathTubgPlugMoveBack"); }
    void CleaningAnimationFinished() { tst::Note(Who() + "CleaningAnimationFinished"); }
    void AnimSmackEnd() { tst::Note(Who() + "AnimSmackEnd"); }
    void ChangeSpriteCereal(int i) { tst::Note(Who() + "ChangeSpriteCereal " + std::to_string(i)); }
    void ChangeSpriteFruitsBowl() { tst::Note(Who() + "ChangeSpriteFruitsBowl"); }
    // The same script sits on Tool and on Main Camera, so the object's name in front tells a
    // message to the parent from one to the camera, as in "Tool: AnimSmackEnd" against "Main
    // Camera: ChangeSpriteCereal 1".
    std::string Who() const { return gameObject()->Name() + ": "; }
    static void Reflect(rt::ClassBuilder<RelayEars>& b) {
        // The strings are spelled like the methods and like the notes the table expects,
        // "BathTubgPlugMoveBack" included; a rename has to be carried through all of them.
        b.Method("ShampooBottleDrop", &RelayEars::ShampooBottleDrop)
            .Method("ShampooBottleMoveBack", &RelayEars::ShampooBottleMoveBack)
            .Method("BathTubgPlugMoveBack", &RelayEars::BathTubgPlugMoveBack)
            .Method("CleaningAnimationFinished", &RelayEars::CleaningAnimationFinished)
            .Method("AnimSmackEnd", &RelayEars::AnimSmackEnd)
            .Method("ChangeSpriteCereal", &RelayEars::ChangeSpriteCereal)
            .Method("ChangeSpriteFruitsBowl", &RelayEars::ChangeSpriteFruitsBowl);
    }
};
// Registered so that the scene text below can name "RelayEars" as a component type.
RT_REGISTER(RelayEars);

// Three relays in three settings: Tool/Relay has a parent that listens and an emitter below it,
// Orphan has no parent at all, and Plain/Relay has a parent without any script. Liquid and Cereal
// loop, so once started they go on until something stops them; CreamTube and BathtubPlug are
// one-shot clips.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "RelayEars"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "CreamTube": "SoundManager/CreamTube",
     "BathtubPlug": "SoundManager/BathtubPlug", "Liquid": "SoundManager/Liquid", "Cereal": "SoundManager/Cereal"}],
   "children": [
     {"name": "CreamTube", "components": [{"type": "AudioSource", "clip": "sounds/CreamTube"}]},
     {"name": "BathtubPlug", "components": [{"type": "AudioSource", "clip": "sounds/BathtubPlug"}]},
     {"name": "Liquid", "components": [{"type": "AudioSource", "clip": "sounds/Liquid", "loop": true}]},
     {"name": "Cereal", "components": [{"type": "AudioSource", "clip": "sounds/Cereal", "loop": true}]}]},
  {"name": "Tool", "components": [{"type": "RelayEars"}], "children": [
    {"name": "Relay", "components": [{"type": "AnimationEvents"}], "children": [
      {"name": "Spray", "components": [{"type": "ParticleSystem", "config": {"looping": true, "rate": 20}}]}]}]},
  {"name": "Orphan", "components": [{"type": "AnimationEvents"}]},
  {"name": "Plain", "children": [{"name": "Relay", "components": [{"type": "AnimationEvents"}]}]}]})";

class RelayTable : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clips in the scene text are given as short names such as "sounds/Liquid", so the
        // asset roots are set before the scene is loaded.
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
        // A static switch, which another test may have left in a different state; the sound checks
        // need it on.
        SoundManager::soundOn = 1;
        // The text has to be in place before the load, which then builds these objects under the
        // scene name "Minigame 2".
        tst::UseSceneText(kScene, "relay_table.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 2"));
        Frames(1);
    }
    void TearDown() override {
        // The base teardown runs while the audio engine is still up; the engine is shut down only
        // after it.
        EngineTest::TearDown();
        rt::AudioEngine::Get().Shutdown();
    }
    // Looks the source up by its path on each call and does not check the result, so it may be
    // used only while SoundManager is in the scene.
    static bool Plays(const char* sound) {
        return rt::E()
            .Find(std::string("SoundManager/") + sound)
            ->GetComponent<rt::AudioSource>()
            ->IsPlaying();
    }
};

TEST_F(RelayTable, EveryRelayDoesItsOneThing) {
    struct Row {
        const char* event;
        void (AnimationEvents::*relay)();
        // Compared as a whole list, so a message too many or to the wrong object fails the row
        // just as a missing one does.
        std::vector<std::string> heard;  // in order
        // With nullptr, none of the four sounds may be playing after the call.
        const char* startsSound;         // or nullptr
    };
    using A = AnimationEvents;
    // The first five rows speak to the parent and the next three to the camera; the last two send
    // no message and only start a loop. The two cereal sprite events share one receiver method and
    // differ in the number they pass.
    const Row rows[] = {
        {"ShampooBottleDrop", &A::ShampooBottleDrop, {"Tool: ShampooBottleDrop"}, "CreamTube"},
        {"ShampooBottleMoveBack",
         &A::ShampooBottleMoveBack,
         {"Tool: ShampooBottleMoveBack"},
         nullptr},
        {"BathTubgPlugMoveBack",
         &A::BathTubgPlugMoveBack,
         {"Tool: BathTubgPlugMoveBack"},
         "BathtubPlug"},
        {"CleaningAnimationFinished",
         &A::CleaningAnimationFinished,
         {"Tool: CleaningAnimationFinished"},
         nullptr},
        {"AnimSmackEnd", &A::AnimSmackEnd, {"Tool: AnimSmackEnd"}, nullptr},
        {"AnimCerealChangeSprite1",
         &A::AnimCerealChangeSprite1,
         {"Main Camera: ChangeSpriteCereal 1"},
         nullptr},
        {"AnimCerealChangeSprite2",
         &A::AnimCerealChangeSprite2,
         {"Main Camera: ChangeSpriteCereal 2"},
         nullptr},
        {"AnimFruitsBowlChangeSprite",
         &A::AnimFruitsBowlChangeSprite,
         {"Main Camera: ChangeSpriteFruitsBowl"},
         nullptr},
        {"AnimLiquidIn", &A::AnimLiquidIn, {}, "Liquid"},
        {"AnimCerealIn", &A::AnimCerealIn, {}, "Cereal"},
    };
    AnimationEvents* relay = rt::E().Find("Tool/Relay")->GetComponent<AnimationEvents>();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        // One relay and one trace serve the whole table, so the notes of the row before are
        // dropped first.
        tst::Trace().clear();
        // Liquid started by its own row would still be looping in the Cereal row and fail it, so
        // each row begins in silence.
        for (const char* s : {"CreamTube", "BathtubPlug", "Liquid", "Cereal"})
            rt::E().Find(std::string("SoundManager/") + s)->GetComponent<rt::AudioSource>()->Stop();
        (relay->*r.relay)();
        // No frame runs between the call and this check, so the message has to arrive within the
        // call itself.
        EXPECT_EQ(tst::Trace(), r.heard);
        // Checks the silent sounds as well as the started one: for "BathtubPlug" one source must
        // play and the other three must not. The pointer is tested first because a std::string
        // cannot be built from nullptr.
        for (const char* s : {"CreamTube", "BathtubPlug", "Liquid", "Cereal"})
            EXPECT_EQ(Plays(s), r.startsSound && std::string(r.startsSound) == s) << s;
    }
    // the stop events
    relay->AnimLiquidIn();
    // Both loops run before either is stopped, so the checks show that each stop event ends its
    // own sound and leaves the other alone.
    relay->AnimCerealIn();
    relay->AnimLiquidStop();
    EXPECT_FALSE(Plays("Liquid"));
    EXPECT_TRUE(Plays("Cereal"));
    relay->AnimCerealStop();
    EXPECT_FALSE(Plays("Cereal"));
    // particles: the first emitter on the object or below it
    auto* spray = rt::E().Find("Tool/Relay/Spray")->GetComponent<rt::ParticleSystem>();
    // Stopped by hand first, so that playing afterwards can only come from StartParticles.
    spray->Stop();
    relay->StartParticles();
    EXPECT_TRUE(spray->IsPlaying());
}

TEST_F(RelayTable, MissingReceiversAndNoSoundManagerChangeNothingElse) {
    AnimationEvents* orphan = rt::E().Find("Orphan")->GetComponent<AnimationEvents>();
    rt::LogCapture log;
    orphan->ShampooBottleMoveBack();  // no parent: nothing to deliver to
    orphan->AnimCerealChangeSprite1();
    orphan->StartParticles();  // no emitter
    // The camera's message gets through although the relay has no parent, and the two calls around
    // it leave no note.
    EXPECT_EQ(tst::Trace(), std::vector<std::string>{"Main Camera: ChangeSpriteCereal 1"});
    // a required message to a parent without the method is reported; an optional one is not
    AnimationEvents* relay = rt::E().Find("Plain/Relay")->GetComponent<AnimationEvents>();
    relay->ShampooBottleMoveBack();
    // The count so far is kept, so that the next call is judged only by the log lines it adds.
    const int reported = int(log.lines.size());
    EXPECT_GE(reported, 1);
    relay->CleaningAnimationFinished();
    EXPECT_EQ(int(log.lines.size()), reported);
    // The frame after this lets the removal take effect before the relay is asked for sounds.
    rt::E().Destroy(rt::E().Find("SoundManager"));
    Frames(1);
    relay->AnimLiquidIn();  // silently skipped
    // This event both messages the parent and starts a sound; here the parent lacks the method and
    // the sound's owner is gone.
    relay->BathTubgPlugMoveBack();
}

}  // namespace
