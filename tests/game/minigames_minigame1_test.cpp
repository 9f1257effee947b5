// Undressing and dressing on a small scene with the real blocker, transition, sounds and
// tutorial, driven by real pointer events: the two dirty pieces come off in turn into the
// basket (the catch radius strict, a piece let go elsewhere gliding back at 10 units a second,
// no pick-up during the return; the flower stays after the first piece's return and fades after
// the second's), the right-hand menu only clicks until both are off, the hints
// follow the count and the selected category, the top strip's categories open one after the
// other, and the baby smiles from the first dressed category on.
#include <gtest/gtest.h>

#include "dragdrop/DirtyClothes.h"
#include "guidance/Tutorial.h"
#include "menus/TopMenuItem.h"
#include "minigames/MiniGame1.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Camera.h"
#include "tests/game/minigames_fixture.h"

namespace {

using nursery::DirtyClothes;
using nursery::MiniGame1;

// 1920x1080, camera at the origin: world (x, y) is screen (960 + 108x, 540 + 108y). The onesie
// (piece 0) is at world (0, 0), the diaper (piece 1) at (0, -2); the basket's point at (6, 0).
std::string Scene() {
    return std::string(R"({"objects": [)") + tst::kMinigameSharedObjects + R"(
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
    {"type": "MiniGame1", "rmbActive": "MenuItems/diaper/diaper_1",
     "rmbInactive": "MenuItems/diaper/diaper_2", "topMenu": "Canvas/TopMenu",
     "rightMenuButtonImages": ["Canvas/R1", "Canvas/R2", "Canvas/R3", "Canvas/R4"]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Tutorial", "components": [{"type": "Tutorial"}]},
    {"name": "ActiveItemHolder", "rect": {"size": [10, 10], "pos": [0, 0]}},
    {"name": "Baby", "rect": {"size": [10, 10], "pos": [0, 0]}, "children": [
      {"name": "Onesie", "rect": {"size": [100, 100], "pos": [0, 0]},
       "components": [{"type": "Image"}, {"type": "DirtyClothes", "DirtyItemNo": 0,
         "TargetPoint": "Canvas/Basket/Point", "TestPoint": "Canvas/Baby/Onesie",
         "ActiveItemHolder": "Canvas/ActiveItemHolder", "Flower": "Canvas/Flower"}]},
      {"name": "Diaper", "rect": {"size": [100, 100], "pos": [0, -216]},
       "components": [{"type": "Image"}, {"type": "DirtyClothes", "DirtyItemNo": 1,
         "TargetPoint": "Canvas/Basket/Point", "TestPoint": "Canvas/Baby/Diaper",
         "ActiveItemHolder": "Canvas/ActiveItemHolder", "Flower": "Canvas/Flower"}]}]},
    {"name": "Basket", "rect": {"size": [10, 10], "pos": [648, 0]}, "children": [
      {"name": "Point", "rect": {"size": [10, 10], "pos": [0, 0]}}]},
    {"name": "Flower", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": false}]},
    {"name": "TopMenu", "rect": {"size": [10, 10], "pos": [0, 400]}, "components": [{"type": "TopMenu"}]},
    {"name": "R1", "rect": {"size": [10, 10], "pos": [-800, 100]}, "components": [{"type": "Image"}]},
    {"name": "R2", "rect": {"size": [10, 10], "pos": [-800, 200]}, "components": [{"type": "Image"}]},
    {"name": "R3", "rect": {"size": [10, 10], "pos": [-800, 300]}, "components": [{"type": "Image"}]},
    {"name": "R4", "rect": {"size": [10, 10], "pos": [-800, 400]}, "components": [{"type": "Image"}]}]}]})";
}

rt::Vec2 Screen(float wx, float wy) { return {960 + 108 * wx, 540 + 108 * wy}; }

class Dressing : public tst::MinigameTest {
  protected:
    void SetUp() override {
        MinigameTest::SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        ASSERT_TRUE(LoadAs("Minigame 1", Scene()));
        rt::DrawList::Build(true);
        Frames(80);  // the opening
        mg_ = rt::E().FindObjectOfType<MiniGame1>();
        ASSERT_NE(mg_, nullptr);
        onesie_ = Piece("Onesie");
        diaper_ = Piece("Diaper");
    }
    static DirtyClothes* Piece(const char* name) {
        rt::GameObject* go = rt::E().Find(std::string("Canvas/Baby/") + name);
        return go ? go->GetComponent<DirtyClothes>() : nullptr;
    }
    // Press at `from`, move to `to` over 12 frames, rest `hold` frames, let go.
    static void Drag(rt::Vec2 from, rt::Vec2 to, int hold = 40) {
        tst::Drag(from, to, {.moves = 12, .hold = hold});
    }
    static int Hint() { return nursery::Tutorial::Instance->phase; }
    static rt::SpriteRef Pic(const char* path) { return rt::SpriteLibrary::Get().Find(path); }
    static rt::SpriteRef Button(int k) {
        return rt::E().Find("Canvas/R" + std::to_string(k))->GetComponent<rt::Image>()->sprite;
    }
    MiniGame1* mg_ = nullptr;
    DirtyClothes* onesie_ = nullptr;
    DirtyClothes* diaper_ = nullptr;
};

TEST_F(Dressing, PiecesComeOffInTurnIntoTheBasketAndThenCategoryOneOpens) {
    ASSERT_NE(onesie_, nullptr);
    ASSERT_NE(diaper_, nullptr);
    EXPECT_EQ(Hint(), 0);
    mg_->RightMenuButtonClicked(3);  // before both pieces are off: only a click
    EXPECT_EQ(Button(3), nullptr);
    EXPECT_EQ(mg_->SelectedMenu(), 1);

    Drag(Screen(0, -2), Screen(6, 0));  // the diaper is not on its turn
    EXPECT_FALSE(diaper_->bDrag);
    EXPECT_FALSE(diaper_->bSnapToTarget);
    EXPECT_NEAR(diaper_->gameObject()->Position().y, -2, 1e-4f);

    Drag(Screen(0, 0), Screen(6, 0));  // the onesie: caught, flies for a second
    EXPECT_TRUE(onesie_->bSnapToTarget);
    EXPECT_EQ(MiniGame1::CompletedActionNo, 0);
    Frames(60);
    EXPECT_EQ(MiniGame1::CompletedActionNo, 1);
    EXPECT_EQ(Hint(), 1);
    EXPECT_EQ(rt::E().Find("Canvas/Flower")->GetComponent<rt::Image>()->color.a, 1.0f)
        << "the first piece's flower stays";
    Frames(40);
    EXPECT_EQ(Piece("Onesie"), nullptr) << "destroyed half a second after the catch";

    Drag(Screen(0, -2), Screen(6, 0));
    Frames(70);
    EXPECT_EQ(MiniGame1::CompletedActionNo, 2);
    EXPECT_EQ(mg_->SelectedMenu(), 1);
    EXPECT_EQ(Button(1), Pic("MenuItems/diaper/diaper_1")) << "category 1 shows as selected";
    EXPECT_EQ(Hint(), 2);
    EXPECT_EQ(rt::E().Find("Canvas/TopMenu")->GetComponent<nursery::TopMenu>()->activeMenu, 1);
}

TEST_F(Dressing, APieceLetGoAwayFromTheBasketGlidesBackAtTenUnitsASecond) {
    struct Case {
        const char* what;
        float x;             // where it is let go (y 0); its place is x 0
        int stillOut, home;  // frames after the release: not yet back, back
    };
    // exactly 1 unit from the basket is not caught; 5 units glide back in half a second (after
    // a fixed step and 0.1 s); within 0.05 of its place it is set there without a glide
    for (Case c : {Case{"exactly one unit from the basket", 5, 32, 42},
                   Case{"within 0.05 of its place", 0.03f, 0, 10}}) {
        SCOPED_TRACE(c.what);
        rt::Input::Get().Push({rt::RawInput::Down, Screen(0, 0)});
        Frames(1);
        for (int i = 1; i <= 12; ++i) {  // out away from the basket and back to x
            const float t = i <= 6 ? i / 6.0f : (12 - i) / 6.0f;
            rt::Input::Get().Push({rt::RawInput::Move, Screen(c.x - 2 * t, 0)});
            Frames(1);
        }
        Frames(120);
        rt::Input::Get().Push({rt::RawInput::Up, Screen(c.x, 0)});
        Frames(1);
        EXPECT_FALSE(onesie_->bSnapToTarget);
        EXPECT_FALSE(onesie_->bEnableDrag) << "no pick-up during the return";
        if (c.stillOut) {
            Frames(c.stillOut);
            EXPECT_GT(onesie_->gameObject()->Position().x, 0.05f);
        }
        Frames(c.home - c.stillOut);
        EXPECT_EQ(onesie_->gameObject()->Position().x, 0);
        EXPECT_EQ(onesie_->gameObject()->Parent(), rt::E().Find("Canvas/Baby"));
        EXPECT_TRUE(onesie_->bEnableDrag);
        EXPECT_EQ(MiniGame1::CompletedActionNo, 0);
    }
    EXPECT_EQ(rt::E().Find("Canvas/Flower")->GetComponent<rt::Image>()->color.a, 1.0f)
        << "the first piece's flower stays after it comes back";
    Drag(Screen(0, 0), Screen(5.9f, 0.2f));  // and afterwards it can be taken again
    EXPECT_TRUE(onesie_->bSnapToTarget);
}

// The flower shown while a piece is held: the first piece's stays after it comes back (above),
// the second piece's fades out once that piece is back.
TEST_F(Dressing, TheSecondPiecesFlowerFadesOutOnceItIsBack) {
    auto* flower = rt::E().Find("Canvas/Flower")->GetComponent<rt::Image>();
    MiniGame1::CompletedActionNo = 1;  // the onesie is off: the diaper's turn
    Drag(Screen(0, -2), Screen(-3, -2), 20);
    EXPECT_EQ(flower->color.a, 1.0f) << "shown while held";
    Frames(50);
    EXPECT_NEAR(diaper_->gameObject()->Position().x, 0, 1e-4f) << "back on the baby";
    Frames(20);
    EXPECT_EQ(flower->color.a, 0.0f) << "faded out";
}

TEST_F(Dressing, HintsFollowTheCountAndTheSelectedCategoryAndTheBabySmilesWhenDressed) {
    MiniGame1::CompletedActionNo = 1;
    mg_->DirtyClothesInBasket(1);  // count 2: category 1 opens
    struct Case {
        int select;  // a category button tapped (0: none)
        int count;   // set before
        int hint;
    };
    for (Case c : {Case{0, 2, 2}, Case{2, 2, 3}, Case{2, 3, 5}, Case{4, 3, 4}, Case{3, 4, 7},
                   Case{1, 5, 8}, Case{4, 5, 9}, Case{4, 5, 9}}) {
        MiniGame1::CompletedActionNo = c.count;
        if (c.select) mg_->RightMenuButtonClicked(c.select);
        mg_->ShowTut();
        EXPECT_EQ(Hint(), c.hint) << "count " << c.count << " select " << c.select;
    }
    EXPECT_EQ(Button(4), Pic("MenuItems/diaper/diaper_1"));
    EXPECT_EQ(Button(1), Pic("MenuItems/diaper/diaper_2"));
    MiniGame1::CompletedActionNo = 5;
    mg_->CompletedAction();
    EXPECT_EQ(MiniGame1::CompletedActionNo, 6);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame) << "the completion started";
}

// The dressing on the shipped scene through real pointer events: a category's clothes can be
// taken only on its turn (category 2 with the count at 2 stays in the strip), put on then they
// count, and another item of a dressed category replaces the one worn and is just worn.
class DressingTurns : public tst::EngineTest {};

TEST_F(DressingTurns, ACategoryOpensOnItsTurnAndCountsOnceAndALaterItemIsJustWorn) {
    UseShippedScenes();
    ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 1"));
    rt::DrawList::Build(true);
    Frames(120);
    auto* mg = rt::E().FindObjectOfType<MiniGame1>();
    ASSERT_NE(mg, nullptr);
    MiniGame1::CompletedActionNo = 1;
    mg->DirtyClothesInBasket(1);  // both pieces off: category 1 is listed
    Frames(60);
    rt::GameObject* content = rt::E().Find("Canvas/TopMenu/View/Content");
    ASSERT_NE(content, nullptr);
    auto screen = [](rt::Vec3 w) {
        const rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return rt::Vec2{s.x, s.y};
    };
    auto putOn = [&](size_t button, const char* place) {
        ASSERT_GT(content->ChildCount(), button);
        const rt::Vec2 from = screen(content->Child(button)->Position());
        tst::Drag(from, screen(rt::E().Find(place)->Position()), {.moves = 10, .hold = 30});
        Frames(59);
    };
    auto worn = [](const char* place) {
        std::vector<std::string> on;
        rt::GameObject* p = rt::E().Find(place);
        for (size_t i = 0; i < p->ChildCount(); ++i)
            if (p->Child(i)->Name().rfind("M0", 0) == 0) on.push_back(p->Child(i)->Name());
        return on;
    };
    const char* diaper = "Canvas/Baby/DiaperPlace";
    const char* clothes = "Canvas/Baby/ClothesPlace";
    const std::vector<std::string> none;

    mg->RightMenuButtonClicked(2);  // category 2 a step before its turn
    Frames(2);
    const std::string second = content->Child(0)->Name();
    putOn(0, clothes);
    EXPECT_EQ(worn(clothes), none) << "not taken before its turn";
    EXPECT_EQ(MiniGame1::CompletedActionNo, 2);

    mg->RightMenuButtonClicked(1);
    Frames(2);
    const std::string first = content->Child(0)->Name(), other = content->Child(1)->Name();
    putOn(0, diaper);
    EXPECT_EQ(worn(diaper), std::vector<std::string>{first});
    EXPECT_EQ(MiniGame1::CompletedActionNo, 3) << "on its turn it counts";

    putOn(1, diaper);  // a change of mind on the dressed category
    EXPECT_EQ(worn(diaper), std::vector<std::string>{other}) << "the new one replaces the old";
    EXPECT_EQ(MiniGame1::CompletedActionNo, 3) << "just worn, not counted";

    mg->RightMenuButtonClicked(2);  // now it is category 2's turn
    Frames(2);
    putOn(0, clothes);
    EXPECT_EQ(worn(clothes), std::vector<std::string>{second});
    EXPECT_EQ(MiniGame1::CompletedActionNo, 4);
}

// The shipped scene on narrow and wide screens: the right-hand menu keeps to the right edge, and
// so do the hints that point at its buttons (they pointed past the buttons on a wide phone and
// off the screen on a 4:3 tablet).
class DressingScreens : public tst::EngineTest {};

TEST_F(DressingScreens, TheCategoryHintsPointAtTheirButtonsOnEveryScreenShape) {
    const struct {
        int hint;
        const char* button;
    } marks[] = {{3, "Category1"}, {4, "Category2"}, {6, "Category3"}, {8, "Category4"}};
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetUp();
        rt::Screen::width = w;
        rt::Screen::height = h;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 1"));
        Frames(120);  // the opening and the menu's slide in
        for (auto m : marks) {
            SCOPED_TRACE(m.button);
            rt::GameObject* button = rt::E().Find(std::string("Canvas/RightMenu/") + m.button);
            ASSERT_NE(button, nullptr);
            const rt::Vec3 at = button->Position();
            for (const char* end : {"TutStart", "TutEnd"}) {
                rt::GameObject* mark = rt::E().Find("Canvas/Tutorial/TutorialMarkers/" +
                                                    std::string(end) + std::to_string(m.hint));
                ASSERT_NE(mark, nullptr);
                EXPECT_NEAR(mark->Position().x, at.x, 0.05f) << end;
                EXPECT_NEAR(mark->Position().y, at.y, 0.05f) << end;
            }
            const rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint(at);
            EXPECT_GT(s.x, 0);
            EXPECT_LT(s.x, float(w)) << "on the screen";
        }
    }
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
}

}  // namespace
