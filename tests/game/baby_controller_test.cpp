// The baby on the real frame loop: the crying loop's timing (a mood change within 1.5 s means
// no loud cry; left alone, loud cries 4.5..12 s apart, over a seeded long sample), the selection
// scene's dress-up table, the sprite sets by baby number, and the eyes following the finger on a
// circle of radius 10.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "baby/BabyController.h"
#include "baby/BabyEyesController.h"
#include "baby/SetBabyAtlas.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::BabyController;
using nursery::BabyEyesController;
using nursery::SetBabyAtlas;

const char* kBabyController = R"({"parameters": [
    {"name": "Happy", "type": "int"}, {"name": "Crying", "type": "int"},
    {"name": "bCrying", "type": "bool"}, {"name": "bEat", "type": "bool"},
    {"name": "bBrushingTeeth", "type": "bool"},
    {"name": "tSmile", "type": "trigger"}, {"name": "tCryOpenMouth", "type": "trigger"}],
  "default": "BabyHappyIdle", "states": [
    {"name": "BabyHappyIdle"}, {"name": "BabyHappyIdle2"}, {"name": "BabyHappyIdle3"},
    {"name": "BabyCryingIdle"}, {"name": "BabyCryingIdle2"}, {"name": "BabyCryingIdle3"},
    {"name": "Sleepy"}, {"name": "Sleepy2"}, {"name": "Sleeping"}, {"name": "BabyBath"},
    {"name": "BabyWaitEatAnimation"}, {"name": "BabyEatAnimation"}, {"name": "BrushTeethWait"}]})";

// The baby with its eye holders; the left holder is mirrored. 1920x1080, camera at the origin:
// world (x, y) is screen (960 + 108x, 540 + 108y).
const char* kBabyScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Baby", "position": [0, 0, 0], "components": [
     {"type": "Animator", "controller": "testbaby"},
     {"type": "SetBabyAtlas", "Baby1": ["UI/btn_play"], "Baby4": ["UI/btn_play", "UI/btn_play"],
      "Head": "Baby/Head", "Body": "Baby/Body", "BabyClothes": "Baby/Clothes",
      "BabyDiaper": "Baby/Diaper", "Bib": "Baby/Bib", "RedSpots1": "Baby/Spots1",
      "RedSpots2": "Baby/Spots2", "Poop": "Baby/Poop", "CleanNose": "Baby/Nose"},
     {"type": "BabyController", "RedSpots": ["Baby/Spots1", "Baby/Spots2"], "Poop": "Baby/Poop",
      "DirtCltohes": "Baby/Dirt", "Clothes": "Baby/Clothes", "CleanWithTissue": "Baby/Tissue"},
     {"type": "BabyEyesController"}],
   "children": [
     {"name": "Head", "components": [{"type": "Image"}]},
     {"name": "Body", "components": [{"type": "Image"}]},
     {"name": "Clothes", "active": false, "components": [{"type": "Image"}]},
     {"name": "Diaper", "active": false, "components": [{"type": "Image"}]},
     {"name": "Bib", "active": false, "components": [{"type": "Image"}]},
     {"name": "Spots1", "active": false}, {"name": "Spots2", "active": false},
     {"name": "Poop", "active": false}, {"name": "Nose", "active": false},
     {"name": "Dirt", "active": false}, {"name": "Tissue", "active": false},
     {"name": "EyeLeft", "position": [-1, 1, 0], "scale": [-1, 1], "children": [
       {"name": "Eye_Left", "children": [{"name": "EyeWhite", "children": [
         {"name": "EyeBallHolder", "children": [{"name": "EyeBall"}]}]}]}]},
     {"name": "EyeRight", "position": [1, 1, 0], "children": [
       {"name": "Eye_Rigth", "children": [{"name": "EyeWhite", "children": [
         {"name": "EyeBallHolder", "children": [{"name": "EyeBall"}]}]}]}]}]}]})";

class Baby : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_baby_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "anims");
        std::ofstream(dir_ / "anims/testbaby.controller.json") << kBabyController;
        rt::Assets::SetRoots(rt::Assets::FindRoots("", dir_));
        rt::E().Reset();
        rt::Input::Get().Reset();
        rt::Random::Seed(2024);  // the moods and the cries draw random numbers: a failure repeats
        tst::UseSceneText(kBabyScene, "baby_fixture.json");
        ASSERT_TRUE(rt::E().LoadSceneNow("Nursery"));
        Frames(1);
        go_ = rt::E().Find("Baby");
        baby_ = go_->GetComponent<BabyController>();
        anim_ = go_->GetComponent<rt::Animator>();
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::Input::Get().Reset();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    // Runs `seconds` and returns the game times of the loud cries (the trigger being set).
    std::vector<double> CriesDuring(double seconds) {
        std::vector<double> t;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Frames(1);
            if (anim_->GetBool("tCryOpenMouth")) {
                t.push_back(rt::GameTime());
                anim_->ResetTrigger("tCryOpenMouth");
            }
        }
        return t;
    }
    bool Shown(const char* child) { return go_->FindChild(child)->ActiveSelf(); }
    std::filesystem::path dir_;
    rt::GameObject* go_ = nullptr;
    BabyController* baby_ = nullptr;
    rt::Animator* anim_ = nullptr;
};

TEST_F(Baby, CalmedWithinOneAndAHalfSecondsNeverCriesOutLoud) {
    for (int round = 0; round < 5; ++round) {
        baby_->BabyCryingIdle();
        EXPECT_TRUE(anim_->GetBool("bCrying"));
        EXPECT_EQ(anim_->CurrentState().rfind("BabyCryingIdle", 0), 0u);
        Frames(85);  // just under 1.5 s
        baby_->BabyIdle();
        EXPECT_FALSE(anim_->GetBool("bCrying"));
        EXPECT_GE(anim_->GetInteger("Happy"), 1);
        EXPECT_LE(anim_->GetInteger("Happy"), 3);
        EXPECT_TRUE(CriesDuring(15).empty());
        EXPECT_FALSE(baby_->IsInvoking("BabyCryOpenMouth"));
    }
}

// Over a long enough sample (about 120 cries) the gaps fill the whole range: none below
// 4.5 s or above 12 s, and some within a quarter second of each bound, so a bound moved by
// half a second either way is caught (a floor of 4.0 s gives about 7 gaps in 4.0..4.5 s).
TEST_F(Baby, LeftAloneCriesOutEveryFourAndAHalfToTwelveSeconds) {
    constexpr double kFrame = 1.0 / 60, kSlack = kFrame + 1e-3;
    double start = rt::GameTime();
    baby_->BabyCryingIdle();
    std::vector<double> cries = CriesDuring(1000);
    ASSERT_GE(cries.size(), 100u);
    EXPECT_GE(cries[0] - start, 1.5 - kSlack);
    EXPECT_LE(cries[0] - start, 4.0 + kSlack);
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < cries.size(); ++i) {
        const double gap = cries[i] - cries[i - 1];
        EXPECT_GE(gap, 4.5 - kSlack) << "cry " << i;
        EXPECT_LE(gap, 12.0 + kSlack) << "cry " << i;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_LT(shortest, 4.75) << "the gaps reach down to 4.5 s";
    EXPECT_GT(longest, 11.75) << "and up to 12 s";
    // brushing the teeth does not stop the loop; any other mood does
    baby_->BabyBrushTeeth(true);
    EXPECT_TRUE(baby_->IsInvoking("BabyCryOpenMouth"));
    baby_->BabySleepy();
    EXPECT_FALSE(baby_->IsInvoking("BabyCryOpenMouth"));
    EXPECT_EQ(anim_->CurrentState(), "Sleepy");
}

TEST_F(Baby, SelectionSceneDressesForTheMinigame) {
    struct Case {
        int minigame;
        std::vector<const char*> shown;
        bool crying;
    };
    const std::vector<const char*> all = {"Clothes", "Diaper", "Bib",  "Spots1", "Spots2",
                                          "Poop",    "Nose",   "Dirt", "Tissue"};
    for (const Case& c :
         std::vector<Case>{{3, {"Spots1", "Spots2", "Diaper", "Nose", "Poop", "Tissue"}, true},
                           {2, {"Clothes"}, false},
                           {0, {"Clothes", "Diaper", "Dirt"}, true},
                           {4, {"Bib", "Diaper"}, true},
                           {8, {}, false}}) {
        for (auto* n : all) go_->FindChild(n)->SetActive(false);
        baby_->SelectMinigame_SetBaby(1, c.minigame);
        for (auto* n : all) {
            bool want = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                            return std::string(s) == n;
                        }) != c.shown.end();
            EXPECT_EQ(Shown(n), want) << "minigame " << c.minigame << " " << n;
        }
        EXPECT_EQ(anim_->GetBool("bCrying"), c.crying) << "minigame " << c.minigame;
        if (c.minigame == 2) {
            EXPECT_EQ(anim_->CurrentState(), "Sleepy");
        }
        if (c.minigame == 8) {
            EXPECT_EQ(anim_->CurrentState().rfind("BabyHappyIdle", 0), 0u);
        }
    }
}

TEST_F(Baby, SpriteSetsByBabyNumber) {
    auto* atlas = go_->GetComponent<SetBabyAtlas>();
    auto* head = go_->FindChild("Head")->GetComponent<rt::Image>();
    auto* body = go_->FindChild("Body")->GetComponent<rt::Image>();
    ASSERT_NE(atlas->Baby1[0].Get(), nullptr) << "fixture sprite missing";
    atlas->SetBaby(1);
    EXPECT_EQ(head->sprite, atlas->Baby1[0].Get());
    EXPECT_EQ(body->sprite, nullptr) << "set 1 has no entry 1";
    for (int n : {4, 5, 0}) {
        body->sprite = nullptr;
        atlas->SetBaby(n);
        EXPECT_EQ(body->sprite, atlas->Baby4[1].Get()) << "baby " << n << " uses set 4";
    }
    // numbers outside 0..7 leave the dress as it was
    go_->FindChild("Bib")->SetActive(true);
    atlas->SetMinigame(8);
    atlas->SetMinigame(-1);
    EXPECT_TRUE(Shown("Bib"));
}

TEST_F(Baby, EyesFollowTheFingerOnACircleAndSettleBack) {
    rt::GameObject* left = go_->Find("EyeLeft/Eye_Left/EyeWhite/EyeBallHolder/EyeBall");
    rt::GameObject* right = go_->Find("EyeRight/Eye_Rigth/EyeWhite/EyeBallHolder/EyeBall");
    auto* eyes = go_->GetComponent<BabyEyesController>();
    EXPECT_FALSE(rt::Input::Get().multiTouchEnabled);
    ASSERT_EQ(eyes->EyeLeft.Get(), left);
    // finger far to the right and up of both eyes
    rt::Input::Get().Push({rt::RawInput::Down, {960 + 108 * 6, 540 + 108 * 5}});
    Frames(120);
    for (auto [eye, target] :
         {std::pair{left, eyes->targetPosLeft}, {right, eyes->targetPosRight}}) {
        float r = std::hypot(target.x, target.y);
        EXPECT_NEAR(r, 10, 1e-3);
        rt::Vec3 p = eye->LocalPosition();
        EXPECT_NEAR(p.x, target.x, 0.01);
        EXPECT_NEAR(p.y, target.y, 0.01);
    }
    EXPECT_LT(eyes->targetPosLeft.x, 0) << "left holder is mirrored: x taken with the other sign";
    EXPECT_GT(eyes->targetPosRight.x, 0);
    EXPECT_GT(eyes->targetPosRight.y, 0) << "(holder - finger) with y negated: finger above";
    // finger exactly on the right holder's centre: that eye's target is the centre
    rt::Input::Get().Push({rt::RawInput::Move, {960 + 108 * 1, 540 + 108 * 1}});
    Frames(1);
    EXPECT_NEAR(eyes->targetPosRight.x, 0, 1e-4);
    EXPECT_NEAR(eyes->targetPosRight.y, 0, 1e-4);
    // lifted: the eyes glide toward the centre for 2 s, then are left alone
    rt::Input::Get().Push({rt::RawInput::Move, {960 + 108 * 6, 540 + 108 * 5}});
    Frames(30);
    rt::Input::Get().Push({rt::RawInput::Up, {960 + 108 * 6, 540 + 108 * 5}});
    Frames(1);
    rt::Vec3 before = left->LocalPosition();
    Frames(60);
    EXPECT_LT(std::hypot(left->LocalPosition().x, left->LocalPosition().y),
              std::hypot(before.x, before.y));
    Frames(70);  // past 2 s
    EXPECT_GE(eyes->timeLastMB, 2.0f);
    left->SetLocalPosition({3, 3, 0});
    Frames(10);
    EXPECT_EQ(left->LocalPosition(), (rt::Vec3{3, 3, 0})) << "no longer updated";
}

}  // namespace
