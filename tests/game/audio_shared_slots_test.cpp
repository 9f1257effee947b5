// The sound manager as the generated prefab "Shared" builds it, on the loopback audio device:
// the curtain's and the drags' slots are bound to sources with their clips, their Play calls
// play them (restarting) only while sound is on, and the slots whose clips are loops loop.
#include <gtest/gtest.h>

#include <memory>

#include "audio/SoundManager.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"

namespace {

using nursery::SoundManager;

class SharedSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        rt::E().Reset();
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
        rt::LoadReport rep;
        std::unique_ptr<rt::GameObject> shared = rt::LoadPrefab("Shared", rep);
        ASSERT_TRUE(shared && rep.errors.empty());
        rt::E().PersistentScene().AddRoot(std::move(shared))->Internal_Activate(true);
        sm_ = SoundManager::Instance();
        ASSERT_NE(sm_, nullptr);
        SoundManager::soundOn = 1;
    }
    void TearDown() override {
        rt::E().Reset();
        rt::AudioEngine::Get().Shutdown();
        rt::Assets::SetRoots({});
    }
    SoundManager* sm_ = nullptr;
};

TEST_F(SharedSounds, CurtainAndDragSoundsPlayWhileSoundIsOn) {
    struct Case {
        const char* name;
        SoundManager::Src SoundManager::*slot;
        void (*play)(SoundManager&);  // a plain function: GCC's alignment check misreads
                                      // calls through pointers to member functions
    };
    const Case cases[] = {
        {"CurtainClose", &SoundManager::CurtainClose,
         [](SoundManager& m) { m.PlayCurtainClose(); }},
        {"CurtainOpen", &SoundManager::CurtainOpen, [](SoundManager& m) { m.PlayCurtainOpen(); }},
        {"PickUp", &SoundManager::PickUp, [](SoundManager& m) { m.PlayPickUp(); }},
        {"Drop", &SoundManager::Drop, [](SoundManager& m) { m.PlayDrop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::AudioSource* s = (sm_->*c.slot).Get();
        ASSERT_NE(s, nullptr) << "the generated prefab binds the slot";
        EXPECT_EQ(s->gameObject()->Parent(), sm_->gameObject()) << "muted with all the others";
        EXPECT_TRUE(s->HasClip());
        SoundManager::soundOn = 0;
        c.play(*sm_);
        EXPECT_FALSE(s->IsPlaying()) << "sound off: nothing";
        SoundManager::soundOn = 1;
        c.play(*sm_);
        EXPECT_TRUE(s->IsPlaying());
        rt::AudioEngine::Get().Advance(0.05);
        c.play(*sm_);  // again: from its start, the first one fading beside it
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(rt::AudioEngine::Get().FadingSources(), 1u);
        rt::AudioEngine::Get().Advance(2.0);
        EXPECT_FALSE(s->IsPlaying()) << "a one-shot";
    }
}

TEST_F(SharedSounds, LoopClipsLoopInTheirSlots) {
    for (auto* slot : {&sm_->gameplayMusic, &sm_->Shower, &sm_->Blender}) {
        ASSERT_NE(slot->Get(), nullptr);
        EXPECT_TRUE(slot->Get()->loop) << slot->Get()->gameObject()->Name();
    }
    EXPECT_FALSE(sm_->PickUp.Get()->loop);
}

}  // namespace
