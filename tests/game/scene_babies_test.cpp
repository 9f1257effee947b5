// The babies of the shipped scenes (assets/scenes with the real Baby prefab and the objects that
// live for the whole run from the prefab "Shared"), driven by real pointer events: the eyes
// follow a finger and settle back; a tap anywhere on a selection slot's baby, icon or rug opens
// that slot's minigame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "baby/BabyEyesController.h"
#include "platform/LocalizationManager.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::GameData;
using nursery::LevelTransition;

class SceneBabies : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_scene_babies_" + std::to_string(::getpid()));
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        nursery::LocalizationManager::ResetInstance();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
    }
    void TearDown() override {
        EngineTest::TearDown();
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        nursery::LocalizationManager::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A fresh run in the shipped scene `name`, with a fixed deal for the selection scene.
    static void Open(const std::string& name) {
        rt::E().Reset();
        rt::Input::Get().Reset();
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        GameData::activeMinigames = {0, 3, 6};
        GameData::minigamesQueye = {1, 2, 4, 5, 7};
        GameData::babiesMG = {1, 2, 3, 4};
        rt::E().sceneFactory = [](const std::string& scene) {
            rt::LoadReport rep;
            std::unique_ptr<rt::Scene> s = rt::LoadSceneFile(scene, rep);
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
        rt::LoadReport rep;
        std::unique_ptr<rt::GameObject> shared = rt::LoadPrefab("Shared", rep);
        ASSERT_TRUE(shared && rep.errors.empty());
        rt::E().PersistentScene().AddRoot(std::move(shared))->Internal_Activate(true);
        ASSERT_TRUE(rt::E().LoadSceneNow(name));
        Frames(1);
    }
    // The screen point of (x, y) in the local units of a scene object (0, 0: its pivot).
    static rt::Vec2 ScreenOf(const std::string& path, rt::Vec2 local = {0, 0}) {
        rt::GameObject* go = rt::E().Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {0, 0};
        rt::Vec2 w = go->WorldMatrix().Apply(local);
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    static void Tap(rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    std::filesystem::path dir_;
};

// Each eyeball of every baby of the scene, as (eyeball, its holder), found by the paths the
// eye script uses; an empty list fails the test.
std::vector<std::pair<rt::GameObject*, rt::GameObject*>> Eyeballs() {
    std::vector<std::pair<rt::GameObject*, rt::GameObject*>> out;
    std::vector<nursery::BabyEyesController*> babies;
    for (auto& r : rt::E().ActiveScene()->Roots()) r->GetComponentsInChildren(babies, false);
    for (const char* path : {"EyeLeft/Eye_Left/EyeWhite/EyeBallHolder/EyeBall",
                             "EyeRight/Eye_Rigth/EyeWhite/EyeBallHolder/EyeBall"})
        for (auto* eyes : babies) {
            rt::GameObject* ball = eyes->gameObject()->Find(path);
            EXPECT_NE(ball, nullptr) << path;
            if (ball) out.push_back({ball, ball->Parent()});
        }
    return out;
}

rt::Vec2 Offset(const std::pair<rt::GameObject*, rt::GameObject*>& e) {
    rt::Vec3 b = e.first->Position(), h = e.second->Position();
    return {b.x - h.x, b.y - h.y};
}

TEST_F(SceneBabies, EyesTurnToAPressAtTheTopRightAndComeBackAfterRelease) {
    struct Case {
        const char* scene;
        size_t babies;
        rt::Vec2 press;  // screen pixels, y up: top right, clear of buttons and babies
    };
    for (const Case& c :
         {Case{"HomeScene", 1, {1800, 760}}, Case{"SelectMinigame", 3, {1840, 800}}}) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        auto eyes = Eyeballs();
        ASSERT_EQ(eyes.size(), 2 * c.babies);
        for (auto& e : eyes) EXPECT_LT(std::hypot(Offset(e).x, Offset(e).y), 1e-3);

        rt::Input::Get().Push({rt::RawInput::Down, c.press});
        Frames(60);
        rt::Vec3 f = rt::Camera::Main()->ScreenToWorldPoint({c.press.x, c.press.y, 10});
        std::vector<float> pressed;
        for (auto& e : eyes) {
            rt::Vec2 o = Offset(e);
            rt::Vec3 h = e.second->Position();
            float len = std::hypot(o.x, o.y), dx = f.x - h.x, dy = f.y - h.y;
            ASSERT_GT(len, 0.02f) << e.first->Parent()->Parent()->Parent()->Name()
                                  << ": the eyeball did not move";
            float cosine = (o.x * dx + o.y * dy) / (len * std::hypot(dx, dy));
            EXPECT_GT(cosine, 0.99f)
                << e.first->Parent()->Parent()->Parent()->Name() << " looks away from the finger";
            pressed.push_back(len);
        }
        rt::Input::Get().Push({rt::RawInput::Up, c.press});
        Frames(150);  // the eyes glide back for 2 s
        for (size_t i = 0; i < eyes.size(); ++i)
            EXPECT_LT(std::hypot(Offset(eyes[i]).x, Offset(eyes[i]).y), pressed[i] * 0.01f);
    }
}

TEST_F(SceneBabies, ATapOnASlotsBabyIconOrRugOpensItsMinigame) {
    struct Case {
        int slot;
        const char* part;  // below the slot's holder
        rt::Vec2 at;       // in that object's local units
        const char* scene;
    };
    // the deal {0, 3, 6}: "Minigame 1", "Minigame 4", "Minigame 7"; the rug's left end lies
    // clear of the baby and the icon
    const Case cases[] = {
        {0, "Baby/BodyHolder/HeadHolder/Head", {0, 0}, "Minigame 1"},
        {1, "IconBadge/Icon", {0, 0}, "Minigame 4"},
        {2, "IconBadge", {-50, 50}, "Minigame 7"},
        {2, "Rug", {-160, -30}, "Minigame 7"},
        {0, "Rug", {170, -40}, "Minigame 1"},
        {1, "Baby/BodyHolder/Body", {0, -150}, "Minigame 4"},
    };
    for (const Case& c : cases) {
        const std::string path = "Canvas/Slots/Slot" + std::to_string(c.slot) + "/Holder/" + c.part;
        SCOPED_TRACE(path);
        Open("SelectMinigame");
        Frames(125);  // the blocker lets go 2 s after the scene starts
        ASSERT_FALSE(nursery::BlockClicks::Instance->IsBlocking());
        Tap(ScreenOf(path, c.at));
        EXPECT_EQ(GameData::selectedMinigameIndex, c.slot);
        EXPECT_EQ(LevelTransition::nextLevelName, c.scene);
        EXPECT_TRUE(nursery::BlockClicks::Instance->IsBlocking()) << "same guard as the baby";
    }
}

}  // namespace
