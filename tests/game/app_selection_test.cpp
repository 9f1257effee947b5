// The selection scene as the game ships it (assets/scenes/SelectMinigame.json with its three
// Baby prefabs), reached through the real transition: slot refresh on a first visit and on the
// way back from a minigame, the feeding scene letters, the blocker after a baby tap, home.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/BlockClicks.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "baby/BabyController.h"
#include "platform/LocalizationManager.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/Sprite.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace {

using nursery::BlockClicks;
using nursery::GameData;
using nursery::LevelTransition;

// Where the run starts: the shared transition controller, as in the splash scene.
const char* kBoot = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "LevelTransition", "components": [{"type": "LevelTransition"}]}]})";

// A stand-in for a minigame or the home scene: camera and blocker, plus `camera` scripts.
std::string PlainScene(const std::string& camera = "") {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"})" +
           camera + R"(]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "BlockAll", "rect": {"stretch": true},
         "components": [{"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "BlockClicks"}]}]}]})";
}

class Selection : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_app_selection_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        nursery::LocalizationManager::ResetInstance();
        rt::E().Reset();
        rt::Input::Get().Reset();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        rt::Random::Seed(11);  // babies' moods and the queue's rotation draw random numbers
        // what the splash scene deals, fixed here so every slot is known
        GameData::activeMinigames = {0, 3, 6};
        GameData::minigamesQueye = {1, 2, 4, 5, 7};
        GameData::babiesMG = {1, 2, 3, 4};
        GameData::mgFeedingBabyVariant = 3;
        scenes_ = {{"Boot", kBoot}, {"HomeScene", PlainScene(R"(, {"type": "HomeScene"})")}};
        for (const char* m :
             {"Minigame 1", "Minigame 4", "Minigame 5A", "Minigame 5B", "Minigame 7"})
            scenes_[m] = PlainScene();
        rt::E().sceneFactory = [this](const std::string& name) -> std::unique_ptr<rt::Scene> {
            rt::LoadReport rep;
            std::unique_ptr<rt::Scene> s;
            auto it = scenes_.find(name);
            if (it != scenes_.end())
                s = rt::BuildScene(name, it->second, name + ".json", rep);
            else
                s = rt::LoadSceneFile(name, rep);  // the game's own scene files
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
        ASSERT_TRUE(rt::E().LoadSceneNow("Boot"));
        rt::E().AddSceneLoadedListener([this](rt::Scene& sc) { loaded_ = sc.Name(); });
        Frames(1);
        ASSERT_NE(LevelTransition::Instance.Get(), nullptr);
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::Input::Get().Reset();
        LevelTransition::nextLevelName.clear();
        GameData::ResetState();
        nursery::LocalizationManager::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static bool Blocking() {
        auto* b = BlockClicks::Instance.Get();
        return b && b->IsBlocking();
    }
    // Runs frames until a scene called `name` has been loaded since the last wait (at most
    // 3 s); it starts in the next frame.
    bool WaitFor(const std::string& name) {
        for (int i = 0; i < 180 && loaded_ != name; ++i) Frames(1);
        bool ok = loaded_ == name && rt::E().ActiveSceneName() == name;
        loaded_.clear();
        return ok;
    }
    // Through the curtain to `name`; returns once its start hooks have run.
    void Go(const std::string& name) {
        LevelTransition::Instance->HideSceneAndLoadNext(name);
        ASSERT_TRUE(WaitFor(name));
        Frames(1);
    }
    // Opens the selection scene and waits until its blocker lets go (2 s after it starts).
    void OpenSelection() {
        Go("SelectMinigame");
        Seconds(2.05);
        ASSERT_FALSE(Blocking());
    }
    static std::string Slot(int i) { return "Canvas/Slots/Slot" + std::to_string(i) + "/Holder"; }
    static rt::SpriteRef Icon(int i) {
        return rt::E().Find(Slot(i) + "/IconBadge/Icon")->GetComponent<rt::Image>()->sprite;
    }
    static rt::SpriteRef Mg(int n) {
        return rt::SpriteLibrary::Get().Find("Icons/mg" + std::to_string(n));
    }
    static rt::SpriteRef Head(int i) {
        return rt::E()
            .Find(Slot(i) + "/Baby/BodyHolder/HeadHolder/Head")
            ->GetComponent<rt::Image>()
            ->sprite;
    }
    static rt::SpriteRef BabyHead(int baby) {
        int set = baby >= 1 && baby <= 3 ? baby : 4;  // every other number wears set 4
        return rt::SpriteLibrary::Get().Find("Baby/Baby" + std::to_string(set) + "/head");
    }
    static std::string HolderState(int i) {
        return rt::E().Find(Slot(i))->GetComponent<rt::Animator>()->CurrentState();
    }
    // A press and release on the middle of a scene object, one frame each.
    static void Tap(const std::string& path) {
        rt::GameObject* go = rt::E().Find(path);
        ASSERT_NE(go, nullptr) << path;
        rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(go->Position());
        rt::Input::Get().Push({rt::RawInput::Down, {p.x, p.y}});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, {p.x, p.y}});
        Frames(1);
    }
    static void TapBaby(int i) { Tap(Slot(i) + "/Baby/BodyHolder/HeadHolder/Head"); }

    std::filesystem::path dir_;
    std::map<std::string, std::string> scenes_;
    std::string loaded_;  // the scene loaded last, cleared by WaitFor
};

TEST_F(Selection, FirstVisitShowsTheDealtSlotsAndRotatesNothing) {
    Go("SelectMinigame");
    double started = rt::GameTime();
    EXPECT_EQ(GameData::selectedMinigameIndex, -1);
    const int minigame[3] = {0, 3, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HolderState(i), "Shown") << "slot " << i << " is neither hidden nor re-shown";
        ASSERT_NE(Mg(minigame[i]), nullptr);
        EXPECT_EQ(Icon(i), Mg(minigame[i])) << "slot " << i;
        EXPECT_EQ(Head(i), BabyHead(i + 1)) << "slot " << i;
    }
    // dressed and in the mood of the minigame: 0 and 3 cry, 6 (bedtime) is sleepy
    auto* a0 = rt::E().Find(Slot(0) + "/Baby")->GetComponent<rt::Animator>();
    auto* a2 = rt::E().Find(Slot(2) + "/Baby")->GetComponent<rt::Animator>();
    EXPECT_TRUE(a0->GetBool("bCrying"));
    EXPECT_EQ(a2->CurrentState(), "Sleepy");
    EXPECT_EQ(GameData::activeMinigames, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(GameData::minigamesQueye, (std::deque<int>{1, 2, 4, 5, 7}));
    EXPECT_EQ(GameData::babiesMG, (std::array<int, 4>{1, 2, 3, 4}));
    // blocked while the curtain opens: off 2 s after the start, not at the 1.1 s of step one
    EXPECT_TRUE(Blocking());
    Seconds(1.85 - (rt::GameTime() - started));
    EXPECT_TRUE(Blocking());
    Seconds(0.25);
    EXPECT_FALSE(Blocking());
}

// Back to the selection scene from the minigame of one slot, finished or left through Home.
TEST_F(Selection, ThePlayedSlotHidesAndComesBackRenewedOnlyWhenFinished) {
    struct Case {
        int slot;
        bool finished;
        const char* scene;  // the slot's minigame
    };
    const int dealt[3] = {0, 3, 6};
    for (Case c :
         {Case{2, true, "Minigame 7"}, Case{0, false, "Minigame 1"}, Case{1, true, "Minigame 4"}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.finished ? " finished" : " left through Home"));
        GameData::activeMinigames = {0, 3, 6};
        GameData::minigamesQueye = {1, 2, 4, 5, 7};
        GameData::babiesMG = {1, 2, 3, 4};
        GameData::selectedMinigameIndex = -1;
        OpenSelection();
        TapBaby(c.slot);
        ASSERT_TRUE(WaitFor(c.scene));
        EXPECT_EQ(GameData::selectedMinigameIndex, c.slot);
        EXPECT_FALSE(GameData::bCompletedMinigame) << "cleared when a minigame is opened";
        Frames(1);
        GameData::bCompletedMinigame = c.finished;
        Go("SelectMinigame");
        for (int i = 0; i < 3; ++i) {
            bool played = i == c.slot;
            bool renewed = played && c.finished;
            EXPECT_EQ(HolderState(i), played ? "showNew" : "Shown") << "slot " << i;
            EXPECT_EQ(Icon(i), Mg(renewed ? 1 : dealt[i])) << "slot " << i;
            EXPECT_EQ(Head(i), BabyHead(renewed ? 4 : i + 1)) << "slot " << i;
        }
        if (c.finished) {
            std::deque<int> queue{2, 4, 5, 7, dealt[c.slot]};
            EXPECT_EQ(GameData::minigamesQueye, queue) << "oldest waiting in, the played one last";
            EXPECT_EQ(GameData::babiesMG[3], c.slot + 1) << "the slot's baby is the spare now";
        } else {
            EXPECT_EQ(GameData::minigamesQueye, (std::deque<int>{1, 2, 4, 5, 7}));
            EXPECT_EQ(GameData::babiesMG, (std::array<int, 4>{1, 2, 3, 4}));
        }
        Seconds(1.2);
        EXPECT_EQ(HolderState(c.slot), "Shown") << "the show animation settles";
    }
}

TEST_F(Selection, FeedingScenesAlternateFromAnySlotAndEqualSlotsLeadToTheSameScene) {
    GameData::activeMinigames = {4, 6, 4};
    OpenSelection();
    EXPECT_EQ(Icon(0), Icon(2)) << "the same minigame shows the same icon";
    EXPECT_EQ(Icon(0), Mg(4));
    struct Pick {
        int slot;
        const char* scene;
    };
    for (Pick p : {Pick{0, "Minigame 5A"}, Pick{1, "Minigame 7"}, Pick{2, "Minigame 5B"},
                   Pick{1, "Minigame 7"}, Pick{0, "Minigame 5A"}}) {
        TapBaby(p.slot);
        ASSERT_TRUE(WaitFor(p.scene)) << "slot " << p.slot << " should open " << p.scene;
        EXPECT_EQ(LevelTransition::nextLevelName, p.scene);
        Frames(1);
        OpenSelection();
    }
    EXPECT_EQ(GameData::mgFeedingBabyVariant, 1);
}

TEST_F(Selection, TapsAfterABabyTapAreCaughtUntilTheMinigameOpens) {
    OpenSelection();
    rt::LogCapture cap;
    TapBaby(1);
    ASSERT_TRUE(Blocking());
    EXPECT_EQ(LevelTransition::nextLevelName, "Minigame 4");
    Frames(3);
    TapBaby(0);
    Tap("Canvas/ButtonHome");
    Tap("Canvas/ButtonMoreGames");
    EXPECT_EQ(GameData::selectedMinigameIndex, 1) << "the second baby tap was caught";
    EXPECT_EQ(cap.Count("当前随机到的关卡："), 1) << "no second transition was asked for";
    while (rt::E().ActiveSceneName() == "SelectMinigame" && rt::GameTime() < 60) {
        ASSERT_TRUE(Blocking()) << "the blocker stays on until the next scene opens";
        Frames(1);
    }
    EXPECT_TRUE(WaitFor("Minigame 4"));
}

TEST_F(Selection, HomeButtonSilencesTheBabiesAndTheHomeSceneForgetsThePick) {
    OpenSelection();
    TapBaby(0);
    ASSERT_TRUE(WaitFor("Minigame 1"));
    Frames(1);
    Go("SelectMinigame");  // back through the minigame's Home button: slot 0 stays picked
    Seconds(2.05);
    auto* baby = rt::E().Find(Slot(0) + "/Baby")->GetComponent<nursery::BabyController>();
    ASSERT_TRUE(baby->IsInvoking("BabyCryOpenMouth")) << "minigame 0's baby cries";
    Tap("Canvas/ButtonHome");
    EXPECT_FALSE(baby->IsInvoking("BabyCryOpenMouth")) << "crying loops cancelled at once";
    EXPECT_TRUE(Blocking());
    ASSERT_TRUE(WaitFor("HomeScene"));
    Frames(1);
    EXPECT_EQ(GameData::selectedMinigameIndex, -1);
    // finished or not, a visit after home rotates nothing
    GameData::bCompletedMinigame = true;
    Go("SelectMinigame");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HolderState(i), "Shown") << "slot " << i;
    EXPECT_EQ(GameData::activeMinigames, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(GameData::babiesMG, (std::array<int, 4>{1, 2, 3, 4}));
}

}  // namespace
