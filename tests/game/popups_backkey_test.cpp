// The back key on the real frame loop: the home scene's exit action once, the 2-second lock,
// pop-ups closing newest first, a close button removing the top entry, and the stack emptied
// at every scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popups/EscapeButtonManager.h"
#include "popups/MenuManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::EscapeButtonManager;
using nursery::MenuManager;

// Stands in for the home scene's exit action and counts its calls, so a test can tell one exit
// from none or two.
class BackKeyExitProbe : public rt::Script {
  public:
    int exits = 0;
    void ExitGame() { ++exits; }
    // The stack holds method names as text, so ExitGame has to be exposed by name to be callable
    // from an entry.
    static void Reflect(rt::ClassBuilder<BackKeyExitProbe>& b) {
        b.Method("ExitGame", &BackKeyExitProbe::ExitGame);
    }
};
// Registration is what lets kScene name this class as a component type.
RT_REGISTER(BackKeyExitProbe);

// Both pop-ups start inactive. Their object names come back in the stack entries after the '*', as
// in "ClosePopUpMenuEsc*PopUpA", so renaming one here means changing the expected stacks.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "BackKeyExitProbe"}]},
  {"name": "Escape", "components": [{"type": "EscapeButtonManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
    {"name": "BlockAll", "components": [{"type": "CanvasGroup", "blocksRaycasts": false}]},
    {"name": "PopUps", "children": [
      {"name": "PopUpA", "active": false, "components": [{"type": "Menu"}]},
      {"name": "PopUpB", "active": false, "components": [{"type": "Menu"}]}]}]}]})";

class BackKey : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::E().Reset();
        rt::Input::Get().Reset();
        // The stack is static and outlives an engine reset. It is cleared before the load, since
        // loading the home scene puts "ExitGame" on it.
        EscapeButtonManager::EscapeButonFunctionStack.clear();
        MenuManager::bFirstLoadMainScene = false;  // no rate / daily-reward start-up here
        tst::UseSceneText(kScene, "backkey_fixture.json");
        // The scene's name matters: under "HomeScene" the stack starts with the exit action, while
        // "Room" in the last test starts with none.
        ASSERT_TRUE(rt::E().LoadSceneNow("HomeScene"));
        Frames(1);
        probe_ = rt::E().Find("Main Camera")->GetComponent<BackKeyExitProbe>();
        menus_ = rt::E().Find("Canvas")->GetComponent<MenuManager>();
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        EscapeButtonManager::EscapeButonFunctionStack.clear();
        // Puts the static flag back to true so that tests outside this fixture see a first load
        // again.
        MenuManager::bFirstLoadMainScene = true;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    // Pushes one press and runs the frame that handles it, so every call also moves the clock on
    // by 1/60 s. The frame counts in the tests include that frame.
    static void Back() {
        rt::Input::Get().Push({rt::RawInput::Back, {0, 0}});
        Frames(1);
    }
    // The last element is the top of the stack, the entry the next handled press runs.
    static const std::vector<std::string>& Stack() {
        return EscapeButtonManager::EscapeButonFunctionStack;
    }
    // Both pointers belong to the scene loaded in SetUp and must not be used after another scene
    // load.
    BackKeyExitProbe* probe_ = nullptr;
    MenuManager* menus_ = nullptr;
};

// The lock after a handled press lasts 2 s: a press one frame short of it is ignored, one a
// frame after it is handled.
TEST_F(BackKey, HomeSceneExitsOnceAndPressesAreLockedForTwoSeconds) {
    ASSERT_EQ(Stack(), (std::vector<std::string>{"ExitGame"}));
    Back();
    EXPECT_EQ(probe_->exits, 1);
    EXPECT_TRUE(Stack().empty());
    // Opening a pop-up is not held back by the lock, which concerns back presses only.
    menus_->ShowPopUpMenu(rt::E().ActiveScene()->FindPath("Canvas/PopUps/PopUpA"));
    Frames(118);
    Back();  // 119 frames (1.983 s) after the first press: still locked
    EXPECT_EQ(Stack().size(), 1u);
    EXPECT_FALSE(MenuManager::activeMenu.empty());
    // The ignored press does not restart the lock: the next one, two frames later, is handled,
    // still counted from the first.
    Frames(1);
    Back();  // 121 frames (2.017 s): handled
    EXPECT_TRUE(MenuManager::activeMenu.empty()) << "closed by the back key";
    EXPECT_TRUE(Stack().empty());
    // 130 frames are about 2.17 s, past the lock, so the empty stack alone is why the next press
    // does nothing.
    Frames(130);
    Back();  // empty stack: nothing
    EXPECT_EQ(probe_->exits, 1);
}

TEST_F(BackKey, TwoPopUpsCloseNewestFirst) {
    rt::Scene* s = rt::E().ActiveScene();
    menus_->ShowPopUpMenu(s->FindPath("Canvas/PopUps/PopUpA"));
    menus_->ShowPopUpMenu(s->FindPath("Canvas/PopUps/PopUpB"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpA",
                                                 "ClosePopUpMenuEsc*PopUpB"}));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpB");
    EXPECT_TRUE(MenuManager::bPopUpVisible);
    Back();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpA"}));
    // PopUpA is still open with its entry on the stack, but activeMenu is emptied rather than
    // handed back to it.
    EXPECT_EQ(MenuManager::activeMenu, "") << "B was the active one";
    // 125 frames are about 2.08 s, enough to let the lock from the first press run out.
    Frames(125);
    Back();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame"}));
    // Each press ran a single entry, so the exit action below the pop-ups was not reached.
    EXPECT_EQ(probe_->exits, 0);
}

TEST_F(BackKey, CloseButtonRemovesTheTopEntryAndLoadsEmptyTheStack) {
    rt::Scene* s = rt::E().ActiveScene();
    menus_->ShowPopUpMenu(s->FindPath("Canvas/PopUps/PopUpA"));
    // Lies above PopUpA's entry, so the close below shows that an entry is removed by position and
    // not by name: this one goes and PopUpA's stays.
    EscapeButtonManager::AddEscapeButonFunction("btnPauseClick");
    menus_->ClosePopUpMenu(s->FindPath("Canvas/PopUps/PopUpA"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpA"}))
        << "whichever entry is on top";
    // The load is only requested here and takes place in the frame that follows, with two entries
    // still on the stack.
    rt::E().RequestSceneLoad("Room");
    Frames(1);
    EXPECT_TRUE(Stack().empty()) << "a scene other than the home scene starts with no actions";
    // kScene declares the manager as an ordinary scene object; living in the persistent scene is
    // what keeps Instance valid across loads.
    EXPECT_EQ(EscapeButtonManager::Instance.Get()->gameObject()->GetScene(),
              &rt::E().PersistentScene());
}

}  // namespace
