// What the minigame controller tests share: the scene objects every minigame scene has besides
// its own (celebration, bridge in test mode, transition, a sound manager with the three sounds
// the controllers play) as a piece of scene file, and small lookups on the loaded scenes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/components/AudioSource.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "tests/runtime/TestScripts.h"

namespace tst {

// Objects of the scene file's "objects" list, each followed by a comma.
inline const char* kMinigameSharedObjects = R"(
  {"name": "Confetti", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "Bridge", "components": [{"type": "Constant", "isTest": true}]},
  {"name": "Transition", "components": [{"type": "LevelTransition"}]},
  {"name": "Sounds", "components": [{"type": "SoundManager", "ActionCompleted": "Sounds/ActionCompleted",
     "MinigameCompleted": "Sounds/MinigameCompleted", "ButtonClick": "Sounds/ButtonClick"}],
   "children": [
     {"name": "ActionCompleted", "components": [{"type": "AudioSource", "clip": "sounds/ActionCompleted"}]},
     {"name": "MinigameCompleted", "components": [{"type": "AudioSource", "clip": "sounds/MinigameCompleted"}]},
     {"name": "ButtonClick", "components": [{"type": "AudioSource", "clip": "sounds/ButtonClick"}]}]},)";

// An object of any loaded scene (the persistent one too) by its path.
inline rt::GameObject* Obj(const std::string& path) {
    for (rt::Scene* s : rt::E().LoadedScenes())
        if (rt::GameObject* g = s->FindPath(path)) return g;
    return nullptr;
}
// One of the three controller sounds plays ("ActionCompleted", ...).
inline bool Playing(const std::string& sound) {
    return Obj("Sounds/" + sound)->GetComponent<rt::AudioSource>()->IsPlaying();
}
inline void StopSounds() {
    for (const char* s : {"ActionCompleted", "MinigameCompleted", "ButtonClick"})
        Obj("Sounds/" + std::string(s))->GetComponent<rt::AudioSource>()->Stop();
}

// The engine with the game's assets, sounds into the loopback, the minigame not yet finished.
class MinigameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);
        nursery::SoundManager::soundOn = 1;
        nursery::GameData::bCompletedMinigame = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        rt::AudioEngine::Get().Shutdown();
    }
    // Loads the scene file text as the scene `name`.
    static bool LoadAs(const std::string& name, const std::string& text) {
        rt::E().sceneFactory = [name, text](const std::string& n) -> std::unique_ptr<rt::Scene> {
            if (n != name) return nullptr;
            rt::LoadReport rep;
            auto s = rt::BuildScene(n, text, n + " fixture", rep);
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
        return rt::E().LoadSceneNow(name);
    }
};

}  // namespace tst
