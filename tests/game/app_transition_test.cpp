// Scene changes behind the curtain and the click blocker, on the real frame loop: one
// transition for two requests in a frame, the way through "TransitionScene", the target's
// closed curtain, a curtain that cannot animate, a missing intermediate scene, a second
// controller removing itself, and the blocker's delayed changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/BlockClicks.h"
#include "app/LevelTransition.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"

namespace {

using nursery::BlockClicks;
using nursery::LevelTransition;

// A file that cannot be opened gives an empty string and no error here, so a wrong asset path
// shows up later, when the copied clip or controller is loaded or parsed.
std::string ReadAsset(const std::string& rel) {
    std::ifstream in(std::filesystem::path(NURSERY_SOURCE_ASSETS) / rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scene with a blocker, optionally a curtain (the game's halves, closed, played by the
// controller file `curtainController`) and a transition controller.
std::string SceneJson(bool curtain, bool controller,
                      const std::string& curtainController = "testcurtain") {
    // The text is joined by hand, so the commas matter: the camera and the controller entries end
    // with one because the Canvas follows them, while the curtain entry starts with one because it
    // comes last. `curtainController` goes in unescaped and must need no JSON escaping.
    std::string s = R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},)";
    if (controller) s += R"({"name": "Transition", "components": [{"type": "LevelTransition"}]},)";
    s += R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "BlockAll", "rect": {"stretch": true},
         "components": [{"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "BlockClicks"}]})";
    // The offsets -560 and 560 are the closed positions of the halves. The test with curtains that
    // cannot animate compares against these numbers, so both places have to change together.
    if (curtain)
        s += R"(, {"name": "TransitionImageC", "rect": {"stretch": true},
            "components": [{"type": "Animator", "controller": ")" +
             curtainController + R"("}, {"type": "AnimationEvents"}], "children": [
              {"name": "CurtainLeft", "rect": {"pos": [-560, -50], "size": [1300, 1200]}},
              {"name": "CurtainRight", "rect": {"pos": [560, -50], "size": [1300, 1200]}}]})";
    // Closes, in order, the Canvas children, the Canvas, the object list and the document.
    s += "]}]}";
    return s;
}

// Tests share one engine and its statics, so SetUp and TearDown both put them back. A test may
// edit `scenes_` at any point before the load it concerns, because the factory looks the name up
// when the scene is opened.
class Transitions : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process reuse the same path, one after another.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_app_transition_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "anims");
        // the game's curtain animations
        for (const char* c : {"curtain_hidden", "curtain_closed", "curtain_close", "curtain_open"})
            std::ofstream(dir_ / "anims" / (std::string(c) + ".clip.json"))
                << ReadAsset(std::string("anims/") + c + ".clip.json");
        // The controller is stored under the name that SceneJson uses by default. The temporary
        // stream closes at the end of the statement, so the file is complete before a scene refers
        // to it.
        std::ofstream(dir_ / "anims/testcurtain.controller.json")
            << ReadAsset("anims/curtain.controller.json");
        rt::Assets::SetRoots(rt::Assets::FindRoots("", dir_));
        rt::E().Reset();
        rt::Input::Get().Reset();
        // This static outlives a scene and a test; a name left from an earlier test would look
        // like a transition already under way.
        LevelTransition::nextLevelName.clear();
        // The two flags are curtain and controller. "Other" has no controller, so a transition to
        // it depends on the one from "First" surviving the scene change.
        scenes_ = {{"First", SceneJson(false, true)},
                   {"TransitionScene", SceneJson(false, true)},
                   {"Target", SceneJson(true, true)},
                   {"Other", SceneJson(true, false)},
                   {"Bare", SceneJson(false, false)}};
        // An unknown name gives null, which stands for a scene that cannot be built. Errors in the
        // load report fail the test even if a scene comes back. The return type is spelled out
        // because the lambda returns both `nullptr` and a `unique_ptr`.
        rt::E().sceneFactory = [this](const std::string& name) -> std::unique_ptr<rt::Scene> {
            auto it = scenes_.find(name);
            if (it == scenes_.end()) return nullptr;
            rt::LoadReport rep;
            auto s = rt::BuildScene(name, it->second, name + ".json", rep);
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
    }
    void TearDown() override {
        rt::E().Reset();
        // The factory holds a pointer to this fixture, so it must not stay in the engine after the
        // fixture is gone.
        rt::E().sceneFactory = nullptr;
        LevelTransition::nextLevelName.clear();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    // Rounds to the nearest whole frame, so a product just below a whole number does not lose one.
    // Seconds(1.1) runs 66 frames and Seconds(0.35) runs 21.
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // False means either that the blocker is open or that there is no blocker, so on its own it
    // does not prove that one exists.
    static bool Blocking() {
        auto* b = BlockClicks::Instance.Get();
        return b && b->IsBlocking();
    }
    std::filesystem::path dir_;
    std::map<std::string, std::string> scenes_;
};

TEST_F(Transitions, TwoRequestsInOneFrameMakeOneTransitionToTheFirst) {
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    LevelTransition* lt = LevelTransition::Instance.Get();
    ASSERT_NE(lt, nullptr);
    rt::LogCapture cap;
    // Both calls come before the next frame. The first one fixes the target; the second is logged
    // but leaves `nextLevelName` alone.
    lt->HideSceneAndLoadNext("Target");
    lt->HideSceneAndLoadNext("Other");
    EXPECT_EQ(cap.Count("当前随机到的关卡："), 2) << "the dropped request is logged too";
    EXPECT_TRUE(Blocking());
    EXPECT_EQ(LevelTransition::nextLevelName, "Target");
    // The two checks lie on either side of the 1.2 s closing time: 66 frames are 1.1 s, and 12
    // more make 1.3 s.
    Seconds(1.1);
    EXPECT_EQ(rt::E().ActiveSceneName(), "First") << "the curtain closes for 1.2 s first";
    Seconds(0.2);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Target") << "through TransitionScene at once";
    // "Target" brings a controller of its own, yet the pointer taken in "First" is still the
    // shared instance after two scene changes.
    EXPECT_EQ(LevelTransition::Instance.Get(), lt) << "the shared controller survives";
    EXPECT_FALSE(lt->bLoadScene);
    // Two more seconds show that the dropped request for "Other" was not queued to run later.
    Seconds(2);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Target");
}

TEST_F(Transitions, AMissingSceneOpensTheCurtainAgainAndReleasesTheBlocker) {
    // With this hook set, a name not in `scenes_` is reported as nonexistent, which is how
    // "Minigame 99" comes to be refused.
    rt::E().sceneExists = [this](const std::string& n) { return scenes_.count(n) > 0; };
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    LevelTransition::Instance->HideSceneAndLoadNext("Target");
    Seconds(1.4);
    ASSERT_EQ(rt::E().ActiveSceneName(), "Target");
    LevelTransition::Instance->ShowScene();
    // Lets the opening and the 1 s block run out before the log capture starts, so what follows
    // belongs to the failed request.
    Seconds(1.1);
    rt::LogCapture cap;
    LevelTransition::Instance->HideSceneAndLoadNext("Minigame 99");
    auto* anim = rt::E().Find("Canvas/TransitionImageC")->GetComponent<rt::Animator>();
    EXPECT_TRUE(anim->GetBool("bClose"));
    // 1.25 s is just past the closing time. The request has failed by then, but the block that
    // goes with the reopening has barely begun, so the blocker must still be on.
    Seconds(1.25);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Target") << "nowhere to go: the child stays";
    EXPECT_EQ(cap.Count("Scene \"Minigame 99\" cannot be opened"), 1);
    EXPECT_FALSE(anim->GetBool("bClose")) << "the curtain opens again";
    EXPECT_TRUE(Blocking());
    // The reopening starts about 1.2 s after the request and holds the blocker for 1 s. This check
    // comes at about 2.3 s, after the release at about 2.2 s.
    Seconds(1.05);
    EXPECT_FALSE(Blocking()) << "and the blocker lets go";
    EXPECT_FALSE(LevelTransition::Instance->bLoadScene);
    LevelTransition::Instance->HideSceneAndLoadNext("Other");
    Seconds(1.4);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Other") << "a later transition still works";
    rt::E().sceneExists = nullptr;
}

// Once a transition away from a scene has started, none of the scene's releases of the
// blocker gets through any more: neither one still pending nor one asked for later.
TEST_F(Transitions, ALeavingSceneStaysBlockedUntilItIsGone) {
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    BlockClicks* b = BlockClicks::Instance.Get();
    b->SetBlockAll(true);
    // This release falls due at 0.5 s, well inside the 1.2 s in which the curtain closes. Without
    // the transition, the check at 0.6 s would find the blocker off.
    b->SetBlockAllDelay(0.5f, false);
    LevelTransition::Instance->HideSceneAndLoadNext("Target");
    Seconds(0.6);
    EXPECT_TRUE(Blocking()) << "the pending release was dropped";
    // An immediate and a delayed release are both tried. The delayed one would be due at 0.7 s,
    // and the check comes at 0.9 s, while "First" is still the active scene.
    b->SetBlockAll(false);
    b->SetBlockAllDelay(0.1f, false);
    Seconds(0.3);
    EXPECT_TRUE(Blocking()) << "later releases are refused";
    EXPECT_TRUE(BlockClicks::Held());
    // Brings the total to 1.4 s, past the scene change. `b` belongs to the old scene and must not
    // be used from here on; the static functions look at the current blocker.
    Seconds(0.5);
    ASSERT_EQ(rt::E().ActiveSceneName(), "Target");
    EXPECT_FALSE(BlockClicks::Held()) << "the new scene's blocker is free";
    LevelTransition::Instance->ShowScene();
    Seconds(1.05);
    EXPECT_FALSE(Blocking());
}

TEST_F(Transitions, TargetComesUpClosedAndShowSceneOpensIt) {
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    LevelTransition::Instance->HideSceneAndLoadNext("Target");
    Seconds(1.4);
    ASSERT_EQ(rt::E().ActiveSceneName(), "Target");
    // The pointer is kept because Find does not return a hidden object, and the curtain is hidden
    // by the end of the test.
    rt::GameObject* curtain = rt::E().Find("Canvas/TransitionImageC");
    ASSERT_NE(curtain, nullptr) << "the curtain is active and covers the new scene";
    auto* anim = curtain->GetComponent<rt::Animator>();
    EXPECT_EQ(anim->CurrentState(), "DefaultClosed");
    LevelTransition::Instance->ShowScene();
    EXPECT_FALSE(anim->GetBool("bClose"));
    EXPECT_TRUE(Blocking());
    // At 0.7 s the opening is still running. At 1.05 s two separate things have happened: the 1 s
    // block has ended, and the animation's closing event has hidden the curtain.
    Seconds(0.7);
    EXPECT_TRUE(curtain->ActiveSelf()) << "still opening";
    Seconds(0.35);
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(curtain->ActiveSelf()) << "hidden by the event at the end of the opening";
}

// A curtain whose animation is broken still closes and opens, without animation, at the
// moments the animated one starts to close and to open: the game goes on, one line says why.
TEST_F(Transitions, ACurtainThatCannotAnimateStillClosesAndOpens) {
    const auto real = nlohmann::json::parse(ReadAsset("anims/curtain.controller.json"));
    // Four copies of the working controller, so that each variant below differs from it in one
    // respect.
    nlohmann::json noClip = real, badState = real, emptyClose = real, emptyOpen = real;
    for (auto& st : noClip["states"])
        if (st["clip"] == "curtain_close") st["clip"] = "curtain_gone";
    // states without a clip load, but never send the curtain's events
    for (auto& st : emptyClose["states"])
        if (st["name"] == "Closing") st.erase("clip");
    for (auto& st : emptyOpen["states"])
        if (st["name"] == "Opening") st.erase("clip");
    // The misspelling is deliberate: the transition now leads to a state that the controller does
    // not have.
    for (auto& t : badState["transitions"])
        if (t["to"] == "Opening") t["to"] = "Openning";
    const std::map<std::string, std::string> files = {
        {"nostates", R"({"parameters": [{"name": "bClose", "type": "bool"}], "states": []})"},
        {"noclip", noClip.dump()},
        {"badstate", badState.dump()},
        {"emptyclose", emptyClose.dump()},
        {"emptyopen", emptyOpen.dump()}};
    // Five files are written for six cases. "broken_missing" has none on purpose and covers a
    // controller file that is absent.
    for (auto& [name, text] : files)
        std::ofstream(dir_ / "anims" / ("broken_" + name + ".controller.json")) << text;

    for (const char* broken : {"broken_missing", "broken_nostates", "broken_noclip",
                               "broken_badstate", "broken_emptyclose", "broken_emptyopen"}) {
        SCOPED_TRACE(broken);
        // The cases share one fixture, so each round repeats the part of SetUp that a previous
        // round could have disturbed.
        rt::E().Reset();
        LevelTransition::nextLevelName.clear();
        // Neither scene has a controller, so `lt`, taken from "First", serves the whole round.
        scenes_["A"] = SceneJson(true, false, broken);
        scenes_["B"] = SceneJson(true, false, broken);
        rt::LogCapture cap;
        ASSERT_TRUE(rt::E().LoadSceneNow("First"));
        Frames(1);
        LevelTransition* lt = LevelTransition::Instance.Get();
        for (const char* scene : {"A", "B"}) {
            lt->HideSceneAndLoadNext(scene);
            Seconds(1.4);
            ASSERT_EQ(rt::E().ActiveSceneName(), scene);
            rt::GameObject* curtain = rt::E().Find("Canvas/TransitionImageC");
            ASSERT_NE(curtain, nullptr) << "the scene comes up behind its curtain";
            // No animation has moved the halves, so they are still where the scene file puts them,
            // which is the closed position.
            EXPECT_EQ(curtain->FindChild("CurtainLeft")->RectT().anchoredPosition.x, -560)
                << "closed";
            lt->ShowScene();
            // No frame runs between ShowScene and this check: the curtain is hidden inside the
            // call, not by an animation event.
            EXPECT_FALSE(curtain->ActiveSelf()) << "open as soon as the scene asks";
            Seconds(1.05);
            EXPECT_FALSE(Blocking()) << "the blocker lets go 1 s later, as always";
        }
        // the curtain closes again over the scene (at once) and opens when a target is missing
        rt::E().sceneExists = [this](const std::string& n) { return scenes_.count(n) > 0; };
        // "Nowhere" is not in `scenes_`, so this closing ends in a reopening over scene "B".
        lt->HideSceneAndLoadNext("Nowhere");
        Frames(2);
        rt::GameObject* curtain = rt::E().ActiveScene()->FindPath("Canvas/TransitionImageC");
        EXPECT_TRUE(curtain->ActiveSelf()) << "closed from the first frame";
        EXPECT_EQ(curtain->FindChild("CurtainRight")->RectT().anchoredPosition.x, 560);
        // With the two frames above this makes 80 frames, about 1.33 s, past the 1.2 s at which
        // the missing target is noticed. One more second reaches 2.33 s, after the release at
        // about 2.2 s.
        Seconds(1.3);
        EXPECT_FALSE(curtain->ActiveSelf());
        Seconds(1);
        EXPECT_FALSE(Blocking());
        rt::E().sceneExists = nullptr;
        // "A" and "B" account for one line each. The second closing over "B" must not add a third.
        EXPECT_EQ(cap.Count("cannot animate"), 2) << "one line per scene";
    }
}

// A missing or damaged intermediate scene: the transition goes straight to its target.
TEST_F(Transitions, WithoutTransitionSceneTheTargetIsReachedDirectly) {
    // "TransitionScene" is still in `scenes_` but is reported as absent, so the controller has to
    // skip it because of this answer.
    rt::E().sceneExists = [this](const std::string& n) {
        return n != "TransitionScene" && scenes_.count(n) > 0;
    };
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    rt::LogCapture cap;
    LevelTransition::Instance->HideSceneAndLoadNext("Target");
    Seconds(1.25);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Target");
    EXPECT_EQ(cap.Count("Scene \"TransitionScene\" cannot be opened"), 1);
    rt::GameObject* curtain = rt::E().Find("Canvas/TransitionImageC");
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->GetComponent<rt::Animator>()->CurrentState(), "DefaultClosed");
    LevelTransition::Instance->ShowScene();
    Seconds(1.05);
    EXPECT_FALSE(Blocking());
    rt::E().sceneExists = nullptr;

    // an intermediate scene without its own controller still leads on
    scenes_["TransitionScene"] = SceneJson(false, false);
    // The hook is cleared by now, so the intermediate scene is opened again, this time without a
    // controller. The shared one has to carry the transition on to "Other".
    LevelTransition::Instance->HideSceneAndLoadNext("Other");
    Seconds(1.3);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Other");
}

TEST_F(Transitions, FirstSceneShowsNoCurtain) {
    // Replaced before the load, so that "First" has a curtain in its file. Opened directly and not
    // through a transition, it must come up with that curtain hidden.
    scenes_["First"] = SceneJson(true, true);
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    EXPECT_EQ(rt::E().Find("Canvas/TransitionImageC"), nullptr);
}

TEST_F(Transitions, ShowSceneWithoutCurtainStillBlocksForOneSecond) {
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    LevelTransition::Instance->ShowScene();
    EXPECT_TRUE(Blocking());
    // 57 frames are 0.95 s and 6 more make 1.05 s, so the release is pinned to within a tenth of a
    // second around the 1 s mark.
    Seconds(0.95);
    EXPECT_TRUE(Blocking());
    Seconds(0.1);
    EXPECT_FALSE(Blocking());
}

TEST_F(Transitions, ALaterControllerRemovesItselfWithoutDisturbingAPendingTransition) {
    scenes_["Second"] = SceneJson(false, true);
    ASSERT_TRUE(rt::E().LoadSceneNow("First"));
    Frames(1);
    LevelTransition* shared = LevelTransition::Instance.Get();
    shared->HideSceneAndLoadNext("Second");
    Seconds(1.4);
    ASSERT_EQ(rt::E().ActiveSceneName(), "Second");
    // Gives the controller that came with "Second" time to remove itself. FindRoot then searches
    // that scene alone, where the shared instance does not appear.
    Frames(2);
    EXPECT_EQ(LevelTransition::Instance.Get(), shared);
    EXPECT_EQ(rt::E().ActiveScene()->FindRoot("Transition"), nullptr) << "the scene copy is gone";
    shared->HideSceneAndLoadNext("Target");
    Seconds(1.4);
    EXPECT_EQ(rt::E().ActiveSceneName(), "Target");
}

// The blocker's delayed changes, on the real clock.
TEST_F(Transitions, BlockerDelays) {
    // "Bare" has no transition controller, so nothing but the calls below changes the blocker.
    ASSERT_TRUE(rt::E().LoadSceneNow("Bare"));
    Frames(1);
    BlockClicks* b = BlockClicks::Instance.Get();
    ASSERT_NE(b, nullptr);

    // a later SetBlockAll(true) does not cancel the pending switch-off
    b->SetBlockAll(true);
    // Off is due at 1 s. The repeated switch-on at 0.5 s leaves that in place: the checks find it
    // on at 0.95 s and off at 1.05 s.
    b->SetBlockAllDelay(1, false);
    Seconds(0.5);
    b->SetBlockAll(true);
    Seconds(0.45);
    EXPECT_TRUE(Blocking());
    Seconds(0.1);
    EXPECT_FALSE(Blocking()) << "off at the 1-second mark";

    // a second delayed change replaces the first, counted from its own call
    b->SetBlockAll(true);
    b->SetBlockAllDelay(1, false);
    Seconds(0.5);
    // Moves the switch-off from 1 s to 1.5 s. The checks at 1.1 s and 1.6 s tell the two apart.
    b->SetBlockAllDelay(1, false);
    Seconds(0.6);
    EXPECT_TRUE(Blocking()) << "the first delay was cancelled";
    Seconds(0.5);
    EXPECT_FALSE(Blocking());

    // a destroyed blocker object is found again by name before the change
    rt::GameObject* go = rt::E().Find("Canvas/BlockAll");
    // Only the reference is cleared; the object stays in the scene, so the lookup by name has
    // something to find.
    b->BlockAll = nullptr;
    b->SetBlockAll(true);
    EXPECT_TRUE(go->GetComponent<rt::CanvasGroup>()->blocksRaycasts);
}

}  // namespace
