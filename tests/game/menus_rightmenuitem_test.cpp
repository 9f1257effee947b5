// The right-hand menu's tools on a small fixture, through real pointer events: a tissue let go
// early falls, fades and comes back to be dragged again; one brought near its target glides in,
// wipes, is put away when the wipe ends and reports once; the toothbrush brushes only near the
// mouth, keeps its progress when taken away, glides home in a quarter second, and the teeth are
// clean at the 31st test within reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dragdrop/AnimationEvents.h"
#include "menus/RightMenuItem.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::RightMenuItem;

class CareEars : public rt::Script {
  public:
    std::vector<std::string> heard;
    void NextPhase(std::string s) { heard.push_back("NextPhase " + s); }
    void CompletedAction() { heard.push_back("CompletedAction"); }
    static void Reflect(rt::ClassBuilder<CareEars>& b) {
        b.Method("NextPhase", &CareEars::NextPhase)
            .Method("CompletedAction", &CareEars::CompletedAction);
    }
};
RT_REGISTER(CareEars);

const char* kWipe = R"({"default": "Idle", "states": [{"name": "Idle"}, {"name": "TissueClean"}]})";

// 1920x1080: canvas (x, y) is screen (960 + x, 540 + y); 108 canvas units a world unit. The
// menu sits on the right, the nose target at the middle, the mouth a little lower.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "CareEars"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Holder", "rect": {"size": [0, 0]}},
    {"name": "Nose", "rect": {"size": [0, 0], "pos": [0, 0]}, "components": [{"type": "Animator", "controller": "test_wipe"}]},
    {"name": "Mouth", "rect": {"size": [0, 0], "pos": [0, -216]}},
    {"name": "CleanWithTissue", "rect": {"size": [10, 10]}},
    {"name": "Moving", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "enabled": false}]},
    {"name": "Teeth1", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}]},
    {"name": "Teeth2", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}]},
    {"name": "RightMenu", "rect": {"size": [0, 0], "pos": [800, 0]}, "children": [{"name": "ButtonsHolder", "rect": {"size": [0, 0]}, "children": [
      {"name": "TissueBox", "rect": {"size": [140, 140], "pos": [0, 200]},
       "components": [{"type": "Image"}, {"type": "RightMenuItem", "bSnapToTarget": true, "animationName": "TissueClean",
         "TargetPoint": "Canvas/Nose", "anim": "Canvas/Nose", "DragImage": "Canvas/RightMenu/ButtonsHolder/TissueBox/Tissue",
         "ActiveItemHolder": "Canvas/Holder", "cg": "Canvas/RightMenu/ButtonsHolder/TissueBox/Tissue"}],
       "children": [{"name": "Tissue", "active": false, "rect": {"size": [100, 100]},
                     "components": [{"type": "Image", "raycastTarget": false}, {"type": "CanvasGroup"}, {"type": "AnimationEvents"}]}]},
      {"name": "Brush", "rect": {"size": [140, 140], "pos": [0, -200]},
       "components": [{"type": "Image"}, {"type": "RightMenuItem", "animationName": "Toothbrush", "SnapDistance": 1,
         "TargetPoint": "Canvas/Mouth", "DragImage": "Canvas/RightMenu/ButtonsHolder/Brush/Img",
         "ActiveItemHolder": "Canvas/Holder", "psToothbrush": "Canvas/Foam", "psToothbrush2": "Canvas/Foam",
         "Toothbrush1": "Canvas/RightMenu/ButtonsHolder/Brush/Img", "Toothbrush2": "Canvas/Moving",
         "BlackTeeth1": "Canvas/Teeth1", "BlackTeeth2": "Canvas/Teeth2"}],
       "children": [{"name": "Img", "active": false, "rect": {"size": [100, 100]}, "components": [{"type": "Image", "raycastTarget": false}]}]}]}]},
    {"name": "Foam", "rect": {"size": [0, 0]}, "components": [{"type": "ParticleSystem"}]}]}]})";

rt::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

class RightMenu : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("anims/test_wipe.controller.json", kWipe);
        tst::UseSceneText(kScene, "rightmenu_fixture.json");
        nursery::Minigame4::CompletedActionNo = 0;  // both tools have their turn at count 0
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 4"));
        rt::DrawList::Build(true);
        Frames(2);
        ears_ = rt::E().Find("Main Camera")->GetComponent<CareEars>();
        tissue_ =
            rt::E().Find("Canvas/RightMenu/ButtonsHolder/TissueBox")->GetComponent<RightMenuItem>();
        brush_ =
            rt::E().Find("Canvas/RightMenu/ButtonsHolder/Brush")->GetComponent<RightMenuItem>();
    }
    void Press(rt::Vec2 from, rt::Vec2 to, int hold) {
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        for (int i = 1; i <= 12; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 12.0f)});
            Frames(1);
        }
        Frames(hold);
        last_ = to;
    }
    void Release() {
        rt::Input::Get().Push({rt::RawInput::Up, last_});
        Frames(1);
    }
    tst::TempAssets assets_;
    CareEars* ears_ = nullptr;
    RightMenuItem* tissue_ = nullptr;
    RightMenuItem* brush_ = nullptr;
    rt::Vec2 last_;
};

TEST_F(RightMenu, ATissueLetGoEarlyFallsFadesAndCanBeTakenAgain) {
    Press(At(800, 200), At(500, 200), 20);
    rt::GameObject* img = tissue_->DragImage.Get();
    EXPECT_TRUE(img->ActiveSelf());
    EXPECT_EQ(img->Parent(), rt::E().Find("Canvas/Holder"));
    const float y0 = img->Position().y;
    Release();
    Frames(15);
    EXPECT_LT(img->Position().y, y0 - 0.5f) << "it falls";
    EXPECT_LT(tissue_->cg->alpha, 0.7f) << "and fades";
    Frames(20);  // about half a second in all
    EXPECT_FALSE(img->ActiveSelf());
    EXPECT_EQ(img->Parent(), tissue_->gameObject());
    EXPECT_TRUE(tissue_->bSelectable);
    EXPECT_TRUE(ears_->heard.empty());
    Press(At(800, 200), At(600, 200), 5);
    EXPECT_TRUE(tissue_->bDrag) << "it can be dragged again";
    Release();
}

TEST_F(RightMenu, ATissueNearItsTargetGlidesInWipesAndReportsOnceWhenPutAway) {
    Press(At(800, 200), At(100, 50), 30);
    EXPECT_TRUE(tissue_->bSnaping);
    Release();
    Frames(30);  // the glide takes about half a second
    rt::GameObject* img = tissue_->DragImage.Get();
    EXPECT_NEAR(img->Position().x, 0, 0.05f);
    EXPECT_EQ(rt::E().Find("Canvas/Nose")->GetComponent<rt::Animator>()->CurrentState(),
              "TissueClean");
    EXPECT_TRUE(ears_->heard.empty());
    // the wipe's end, relayed: outside the feeding scenes the tissue box hides its tissue
    img->GetComponent<nursery::AnimationEvents>()->AnimTissueCleanEnd();
    Frames(1);
    EXPECT_EQ(rt::E().Find("CleanWithTissue"), nullptr) << "the smear is wiped off";
    Frames(40);
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"NextPhase TissueClean"});
    EXPECT_FALSE(tissue_->bSelectable);
    EXPECT_FALSE(img->ActiveSelf());
    Press(At(800, 200), At(100, 50), 10);
    EXPECT_FALSE(tissue_->bDrag) << "used once";
    Release();
    EXPECT_EQ(ears_->heard.size(), 1u);
}

TEST_F(RightMenu, TheToothbrushBrushesNearTheMouthKeepsItsProgressAndGlidesHome) {
    Press(At(800, -200), At(0, -216), 0);
    Frames(60);  // about 5 tests within reach
    const float p1 = brush_->progres;
    EXPECT_GT(p1, 0.3f);
    auto* moving = rt::E().Find("Canvas/Moving")->GetComponent<rt::Image>();
    EXPECT_TRUE(moving->Enabled()) << "the brush in motion";
    // away from the mouth: paused, progress kept
    for (int i = 0; i < 10; ++i) {
        rt::Input::Get().Push({rt::RawInput::Move, At(0, 300)});
        Frames(1);
    }
    Frames(30);
    EXPECT_FALSE(moving->Enabled()) << "the brush at rest";
    const float kept = brush_->progres;
    EXPECT_GE(kept, p1);
    // let go: home in a quarter of a second
    last_ = At(0, 300);
    Release();
    Frames(16);
    EXPECT_FALSE(brush_->DragImage->ActiveSelf());
    EXPECT_EQ(brush_->progres, kept);
    // back to the mouth until clean: the 31st test within reach
    Press(At(800, -200), At(0, -216), 0);
    for (int i = 0; i < 600 && ears_->heard.empty(); ++i) Frames(1);
    EXPECT_EQ(ears_->heard, std::vector<std::string>{"CompletedAction"});
    EXPECT_FALSE(brush_->bDrag);
    EXPECT_EQ(rt::E().Find("Canvas/Teeth1")->GetComponent<rt::Image>()->color.a, 0.0f);
    Release();
}

}  // namespace
