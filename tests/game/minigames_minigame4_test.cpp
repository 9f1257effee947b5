// Changing and care ("Minigame 4") on the real scene, driven by real pointer events where the
// child acts: the care sequence in its order with every tool out of its turn doing nothing
// (the tissue before the fresh diaper, the toothbrush before the cream, the tube before the
// tissue), a dirty diaper let go away from the basket gliding back; the first dirty piece
// opening the strip on the diapers and sending the basket out, a later one only counting; a
// second "Cream" changing nothing; the spots fading in, in fixed steps, one step after the
// cream is counted, with the rubbing area only once they are fully shown, and fading out after
// the rub; the spot list built once (and empty, touching nothing, without spot places); the
// longer completion that Next cuts short. And the dirty pieces of both laundry scenes keep
// their upper edge on "TopMovementLimit" when dragged high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameData.h"
#include "dragdrop/DirtyClothes.h"
#include "guidance/Tutorial.h"
#include "menus/ItemAction.h"
#include "menus/MenuItems.h"
#include "menus/RightMenuItem.h"
#include "menus/TopMenu.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Log.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Camera.h"
#include "tests/game/minigames_fixture.h"

namespace {

using nursery::DirtyClothes;
using nursery::ItemAction;
using nursery::Minigame4;
using nursery::RightMenuItem;

rt::Vec2 Screen(rt::Vec3 w) {
    const rt::Vec3 p = rt::Camera::Main()->WorldToScreenPoint(w);
    return {p.x, p.y};
}

class Care : public tst::MinigameTest {
  protected:
    void SetUp() override {
        MinigameTest::SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 4"));
        rt::DrawList::Build(true);
        Frames(80);  // the opening
        mg_ = rt::E().FindObjectOfType<Minigame4>();
        ASSERT_NE(mg_, nullptr);
        tissue_ = Find("Canvas/RightMenu/ButtonsHolder/TissueBox")->GetComponent<RightMenuItem>();
        brush_ = Find("Canvas/RightMenu/ButtonsHolder/Toothbrush")->GetComponent<RightMenuItem>();
        tube_ = mg_->imgCream->gameObject()->GetComponent<ItemAction>();
        ASSERT_TRUE(tissue_ && brush_ && tube_);
    }
    void TearDown() override {
        nursery::GameData::bCompletedMinigame = false;
        MinigameTest::TearDown();
    }
    static rt::GameObject* Find(const std::string& path) { return rt::E().Find(path); }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // A press on `from`, a glide to `to` over `seconds`, a rest of `hold` seconds, the release.
    static void DragScreen(rt::Vec2 from, rt::Vec2 to, double seconds, double hold) {
        tst::Drag(from, to,
                  {.moves = std::max(1, int(seconds * 60)), .hold = int(hold * 60 + 0.5)});
    }
    static void Drag(rt::GameObject* what, rt::GameObject* to, double seconds, double hold) {
        DragScreen(Screen(what->Position()), Screen(to->Position()), seconds, hold);
    }
    static void Tap(rt::GameObject* go) {
        const rt::Vec2 p = Screen(go->Position());
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    static void Say(const std::string& phase) {
        Find("Main Camera")->SendMessage("NextPhase", rt::Arg(phase), true);
    }
    // A toddler flicks the tissue towards the cheek and lets go at once (0.15 s, no rest): it
    // is judged where it would come to rest under the finger. Gives the count a moment later.
    int FlickTissue(float shortOfCheekPx) {
        Minigame4::CompletedActionNo = 2;
        mg_->animRightMenu->Play("ShowRightMenu");
        Seconds(0.6);
        const rt::Vec2 cheek = Screen(tissue_->TargetPoint->Position());
        DragScreen(Screen(tissue_->gameObject()->Position()), {cheek.x - shortOfCheekPx, cheek.y},
                   0.15, 0);
        Seconds(3);
        return Minigame4::CompletedActionNo;
    }
    std::string BabyState() const {
        return mg_->babyC->gameObject()->GetComponent<rt::Animator>()->CurrentState();
    }
    float SpotAlpha(size_t i) const { return mg_->CremeSpots.at(i)->color.a; }
    rt::GameObject* Rub() const { return mg_->RubCream->gameObject(); }
    static DirtyClothes* Diaper() {
        rt::GameObject* go = Find("Canvas/Baby/DirtyDiaper");
        return go ? go->GetComponent<DirtyClothes>() : nullptr;
    }
    static rt::GameObject* StripItem(int position) {
        return Find("Canvas/TopMenu/View/Content/" + nursery::MenuItems::Key(1, position));
    }

    Minigame4* mg_ = nullptr;
    RightMenuItem* tissue_ = nullptr;
    RightMenuItem* brush_ = nullptr;
    ItemAction* tube_ = nullptr;
};

TEST_F(Care, TheObjectsTheScriptsFindArePresent) {
    for (const char* path :
         {"RightMenu/ButtonsHolder/TissueBox", "TopMovementLimit", "CleanWithTissue", "TP5FS",
          "Flower", "Canvas/Basket/Point", "Canvas/TopMenu/View/Content"})
        EXPECT_NE(Find(path), nullptr) << path;
    EXPECT_EQ(tissue_->itemPhaseNo, 2);
    EXPECT_EQ(tissue_->animationName, "TissueClean");
    EXPECT_EQ(tissue_->anim->gameObject(), tissue_->DragImage.Get()) << "the tissue wipes";
    EXPECT_EQ(brush_->itemPhaseNo, 5);
    EXPECT_EQ(brush_->animationName, "Toothbrush");
    EXPECT_FALSE(tube_->Enabled());
    EXPECT_FALSE(tube_->bEnabled);
    EXPECT_EQ(tube_->gamePhaseState, "Cream");
    ASSERT_NE(mg_->spriteCream, nullptr);
    EXPECT_NE(mg_->imgCream->sprite, mg_->spriteCream);
    EXPECT_FALSE(Rub()->ActiveSelf());
    EXPECT_EQ(mg_->RubCream->gamePhaseState, "RubCream");
    for (rt::GameObject* holder : {mg_->SpotsHolderHead.Get(), mg_->SpotsHolderBody.Get()}) {
        ASSERT_EQ(holder->ChildCount(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(holder->Child(i)->Child(0)->GetComponent<rt::Image>(), nullptr);
    }
    for (const char* s : {"ShowRightMenu", "HideRightMenu", "Basket"})
        EXPECT_TRUE(mg_->animBasket->HasState(s)) << s;
    EXPECT_TRUE(mg_->animRightMenu->HasState("ShowRightMenu"));
    // a start and an end marker for each of the six hints, the tools' on their buttons once the
    // right-hand menu is in
    mg_->animRightMenu->Play("ShowRightMenu");
    Seconds(0.6);
    auto* tut = nursery::Tutorial::Instance.Get();
    ASSERT_NE(tut, nullptr);
    ASSERT_EQ(tut->tutStartPos.size(), 6u);
    ASSERT_EQ(tut->tutEndPos.size(), 6u);
    EXPECT_NEAR(Find("TP5FS")->Position().x, brush_->gameObject()->Position().x, 1e-3f);
    EXPECT_NEAR(tut->tutStartPos[2]->Position().y, tissue_->gameObject()->Position().y, 1e-3f);
    EXPECT_NEAR(tut->tutEndPos[2]->Position().x, tissue_->TargetPoint->Position().x, 1e-3f);
    ASSERT_NE(Diaper(), nullptr);
    EXPECT_NE(Diaper()->TestTopMovementLimit.Get(), nullptr);
    EXPECT_EQ(Diaper()->TargetPoint.Get(), Find("Canvas/Basket/Point"));
}

// The whole visit through the child's own moves, with each tool tried before its turn.
TEST_F(Care, TheCareSequenceKeepsItsOrderAndToolsOutOfTurnDoNothing) {
    rt::GameObject* tissueBox = tissue_->gameObject();
    rt::GameObject* brushButton = brush_->gameObject();
    rt::GameObject* cheek = tissue_->TargetPoint.Get();
    rt::GameObject* mouth = brush_->TargetPoint.Get();
    const rt::SpriteRef fullTube = mg_->imgCream->sprite;
    auto outOfTurn = [&](int count) {
        SCOPED_TRACE("tools tried at count " + std::to_string(count));
        if (count != 2) {
            Drag(tissueBox, cheek, 0.3, 0.6);
            EXPECT_FALSE(tissue_->DragImage->ActiveSelf()) << "the tissue stays in its box";
        }
        if (count != 5) {
            Drag(brushButton, mouth, 0.3, 0.6);
            EXPECT_FALSE(brush_->DragImage->ActiveSelf()) << "the toothbrush stays";
        }
        if (count != 3) {
            Tap(mg_->imgCream->gameObject());
            EXPECT_EQ(mg_->imgCream->sprite, count < 4 ? fullTube : mg_->spriteCream);
        }
        Seconds(0.5);
        EXPECT_EQ(Minigame4::CompletedActionNo, count);
    };

    outOfTurn(0);
    // the dirty diaper let go away from the basket glides back onto the baby
    DirtyClothes* dirty = Diaper();
    const rt::Vec3 onBaby = dirty->gameObject()->Position();
    auto* flowerPic = Find("Flower")->GetComponent<rt::Image>();
    DragScreen(Screen(onBaby), {300, 300}, 0.2, 0.1);
    EXPECT_EQ(flowerPic->color.a, 1.0f) << "the flower shows while the piece is held";
    Seconds(1.5);
    EXPECT_NEAR(dirty->gameObject()->Position().x, onBaby.x, 1e-4f);
    EXPECT_NEAR(dirty->gameObject()->Position().y, onBaby.y, 1e-4f);
    EXPECT_EQ(flowerPic->color.a, 0.0f) << "and fades out once it is back";
    EXPECT_EQ(Minigame4::CompletedActionNo, 0);
    Drag(dirty->gameObject(), dirty->TargetPoint.Get(), 0.3, 0.3);
    Seconds(1.2);
    ASSERT_EQ(Minigame4::CompletedActionNo, 1);
    Seconds(1.6);  // the basket rolls out, and the flower shown while the diaper was held with it
    const rt::Vec2 flower = Screen(Find("Flower")->Position());
    EXPECT_TRUE(flower.x < 0 || flower.x > rt::Screen::width || flower.y < 0 ||
                flower.y > rt::Screen::height)
        << "left behind at " << flower.x << ", " << flower.y;

    outOfTurn(1);
    Drag(StripItem(2), mg_->topMenu->DragTargetPositions.at(0).Get(), 0.3, 0.2);
    Seconds(0.5);
    ASSERT_EQ(Minigame4::CompletedActionNo, 2);
    EXPECT_EQ(mg_->animRightMenu->CurrentState(), "ShowRightMenu");
    Drag(StripItem(3), mg_->topMenu->DragTargetPositions.at(0).Get(), 0.3, 0.2);
    Seconds(0.5);
    EXPECT_EQ(Minigame4::CompletedActionNo, 2) << "a second diaper is just worn";

    outOfTurn(2);
    EXPECT_NE(Find("CleanWithTissue"), nullptr);
    Drag(tissueBox, cheek, 0.3, 0.6);
    Seconds(0.2);
    EXPECT_EQ(tissue_->anim->CurrentState(), "TissueClean");
    EXPECT_FALSE(tube_->bEnabled) << "only once the tissue is put away";
    Seconds(2.2);
    ASSERT_EQ(Minigame4::CompletedActionNo, 3);
    EXPECT_EQ(Find("CleanWithTissue"), nullptr) << "wiped off";
    EXPECT_TRUE(tube_->Enabled());
    EXPECT_TRUE(tube_->bEnabled);

    outOfTurn(3);
    Tap(mg_->imgCream->gameObject());
    ASSERT_EQ(Minigame4::CompletedActionNo, 4);
    EXPECT_EQ(mg_->imgCream->sprite, mg_->spriteCream);
    EXPECT_FALSE(tube_->bEnabled);

    outOfTurn(4);  // meanwhile the spots have come
    ASSERT_TRUE(Rub()->ActiveSelf());
    const rt::Vec2 at = Screen(Rub()->Position());
    DragScreen({at.x - 150, at.y}, {at.x + 150, at.y}, 1.4, 0);
    ASSERT_EQ(Minigame4::CompletedActionNo, 5);
    EXPECT_FALSE(Rub()->ActiveSelf());
    Frames(2);
    EXPECT_EQ(BabyState(), "BrushTeethWait");

    outOfTurn(5);
    rt::GameObject* crumbs = brush_->BlackTeeth1->gameObject();
    DragScreen(Screen(brushButton->Position()), Screen(mouth->Position()), 0.3, 7.0);
    EXPECT_EQ(Minigame4::CompletedActionNo, 6);
    EXPECT_FALSE(crumbs->GetComponent<rt::Image>()->Enabled()) << "brushed away";
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
}

TEST_F(Care, ATissueFlickedOntoTheCheekWipes) { EXPECT_EQ(FlickTissue(0), 3); }

TEST_F(Care, ATissueFlickedFarBesideTheCheekFalls) {
    EXPECT_EQ(FlickTissue(320), 2);
    EXPECT_FALSE(tissue_->DragImage->ActiveSelf()) << "put back in its box";
}

// The first dirty piece opens the strip on the diapers and sends the basket out; a later one
// (a scene could have more) counts without doing it again.
TEST_F(Care, TheFirstDirtyPieceOpensTheDiapersAndSendsTheBasketOut) {
    rt::GameObject* cam = Find("Main Camera");
    nursery::TopMenu* menu = mg_->topMenu.Get();
    EXPECT_EQ(mg_->animBasket->CurrentState(), "There") << "rolled in at the opening";
    cam->SendMessage("DirtyClothesInBasket", rt::Arg(0), true);
    EXPECT_EQ(Minigame4::CompletedActionNo, 1);
    EXPECT_EQ(mg_->SelectedMenu(), 1);
    EXPECT_EQ(menu->activeMenu, 1);
    ASSERT_EQ(menu->itemButtons.size(), 12u);
    EXPECT_EQ(menu->itemButtons[11]->Name(), "M01_12");
    EXPECT_EQ(mg_->animBasket->CurrentState(), "HideRightMenu");
    Seconds(0.3);
    EXPECT_EQ(menu->animTopMenu->CurrentState(), "ShowMenu");
    Seconds(1.5);
    EXPECT_EQ(mg_->animBasket->CurrentState(), "Gone");
    menu->SetMenuItems(3);  // if the strip were changed, a later piece would not put it back
    cam->SendMessage("DirtyClothesInBasket", rt::Arg(1), true);
    EXPECT_EQ(Minigame4::CompletedActionNo, 2);
    EXPECT_EQ(menu->activeMenu, 3);
    EXPECT_EQ(mg_->animBasket->CurrentState(), "Gone");
}

// However it arrives, a second "Cream" changes nothing: one count, one fade.
TEST_F(Care, ASecondCreamChangesNothing) {
    Minigame4::CompletedActionNo = 3;
    tube_->SetEnabled(true);
    tube_->bEnabled = true;
    Tap(mg_->imgCream->gameObject());
    Say("Cream");  // the same frame's second report and a tap afterwards
    Tap(mg_->imgCream->gameObject());
    EXPECT_EQ(Minigame4::CompletedActionNo, 4);
    EXPECT_TRUE(mg_->Creamed());
    EXPECT_EQ(mg_->imgCream->sprite, mg_->spriteCream);
    rt::E().Frame(0.02);
    Say("Cream");
    rt::E().Frame(0.02);
    EXPECT_EQ(Minigame4::CompletedActionNo, 4);
    ASSERT_EQ(mg_->CremeSpots.size(), 6u);
    EXPECT_GT(SpotAlpha(0), 0.0f);
    EXPECT_LT(SpotAlpha(0), 0.2f) << "a single fade";
}

// In fixed steps: nothing at the count, then 2 x the step length a step; the rubbing area comes
// only in the step after the spots are fully shown, when the patches under them go off.
TEST_F(Care, TheSpotsFadeInFixedStepsAndTheRubbingAreaComesWhenTheyAreFullyShown) {
    Minigame4::CompletedActionNo = 3;
    Say("Cream");
    ASSERT_EQ(Minigame4::CompletedActionNo, 4);
    EXPECT_TRUE(mg_->CremeSpots.empty()) << "built on first use";
    const float h = rt::FixedDeltaTime();
    float last = 0;
    int step = 0;
    while (!Rub()->ActiveSelf() && step < 60) {
        rt::E().Frame(h);  // one fixed step a frame
        ++step;
        ASSERT_EQ(mg_->CremeSpots.size(), 6u);
        if (!Rub()->ActiveSelf()) {
            EXPECT_NEAR(SpotAlpha(5), 2 * h * float(step), 1e-4f) << "step " << step;
            EXPECT_TRUE(
                mg_->CremeSpots[5]->gameObject()->Parent()->GetComponent<rt::Image>()->Enabled());
            last = SpotAlpha(5);
        }
    }
    EXPECT_GE(last, 1.0f - 1e-5f) << "fully shown before the area comes";
    EXPECT_EQ(SpotAlpha(5), last) << "and not touched since";
    EXPECT_GE(step, 26);
    EXPECT_LE(step, 27);
    EXPECT_TRUE(mg_->RubCream->bEnabled);
    for (auto& spot : mg_->CremeSpots)
        EXPECT_FALSE(spot->gameObject()->Parent()->GetComponent<rt::Image>()->Enabled());

    // rubbed in: the area goes at once, the spots fade out, then their places go
    Say("RubCream");
    EXPECT_EQ(Minigame4::CompletedActionNo, 5);
    EXPECT_FALSE(Rub()->ActiveSelf());
    EXPECT_FALSE(mg_->RubCream->bEnabled);
    rt::E().Frame(h);
    EXPECT_NEAR(SpotAlpha(0), 1 - 4 * h, 1e-4f) << "the first step right away, then one more";
    for (int i = 0; i < 30; ++i) rt::E().Frame(h);
    for (auto& spot : mg_->CremeSpots) EXPECT_FALSE(spot->gameObject()->Parent()->ActiveSelf());

    // shown again, the list is the same one
    std::vector<rt::Image*> before;
    for (auto& spot : mg_->CremeSpots) before.push_back(spot.Get());
    mg_->StartCoroutine("ShowCreamSpots");
    for (int i = 0; i < 30; ++i) rt::E().Frame(h);
    ASSERT_EQ(mg_->CremeSpots.size(), 6u);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(mg_->CremeSpots[i].Get(), before[i]);
}

// Next shown; tapped within the two seconds it cuts the sequence short: no smile, no
// "insert 完成", no changeState(3). Left alone the baby smiles and the line comes.
TEST_F(Care, NextWithinTwoSecondsLeavesBeforeTheSmileAndTheReport) {
    for (bool tapNext : {true, false}) {
        SCOPED_TRACE(tapNext ? "Next tapped 1.4 s after it shows" : "left alone");
        SetUp();
        rt::LogCapture cap;
        Minigame4::CompletedActionNo = 5;
        mg_->CompletedAction();
        Seconds(1.05);
        ASSERT_TRUE(mg_->ButtonNext->ActiveSelf());
        EXPECT_FALSE(mg_->ButtonHome->ActiveSelf());
        Seconds(1.4);
        EXPECT_NE(BabyState(), "BabySmile");
        if (tapNext) Tap(mg_->ButtonNext.Get());
        Seconds(0.8);
        EXPECT_EQ(BabyState() == "BabySmile", !tapNext);
        EXPECT_EQ(cap.Count("insert 完成"), tapNext ? 0 : 1);
        EXPECT_EQ(cap.Count("changeState3"), tapNext ? 0 : 1);
        EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
        TearDown();
    }
}

// A spot list the scene fills is kept as it is; holders without spot places give an empty list,
// the fades touch nothing and the rubbing area still comes after the half second.
class CareSpots : public tst::MinigameTest {};

TEST_F(CareSpots, AListFromTheSceneIsKeptAndEmptyHoldersGiveNone) {
    const std::string objects = std::string(R"({"objects": [)") + tst::kMinigameSharedObjects + R"(
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
    {"type": "Minigame4", "SpotsHolderHead": "Canvas/Head", "SpotsHolderBody": "Canvas/Body",
     "RubCream": "Canvas/Rub" %LIST%}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Head", "rect": {"size": [0, 0]}},
    {"name": "Body", "rect": {"size": [0, 0]}, "children": [{"name": "Place", "rect": {"size": [10, 10]},
      "components": [{"type": "Image"}], "children": [{"name": "Spot", "rect": {"size": [10, 10]},
      "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]}]},
    {"name": "Loose", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "Rub", "active": false, "rect": {"size": [10, 10]},
     "components": [{"type": "ItemAction", "gamePhaseState": "RubCream", "bEnabled": false}]}]}]})";
    struct Case {
        const char* what;
        std::string list;  // the scene's CremeSpots
        bool withPlace;    // the body holder keeps its one place
        size_t spots;
    };
    for (const Case& c :
         {Case{"empty holders", "", false, 0}, Case{"one place", "", true, 1},
          Case{"the scene's list", R"(, "CremeSpots": ["Canvas/Loose"])", true, 1}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::string text = objects;
        text.replace(text.find("%LIST%"), 6, c.list);
        ASSERT_TRUE(LoadAs("Minigame 4", text));
        Frames(2);
        auto* mg = rt::E().FindObjectOfType<Minigame4>();
        if (!c.withPlace) rt::E().DestroyImmediate(rt::E().Find("Canvas/Body/Place"));
        mg->StartCoroutine("ShowCreamSpots");
        for (int i = 0; i < 27; ++i) rt::E().Frame(rt::FixedDeltaTime());
        ASSERT_EQ(mg->CremeSpots.size(), c.spots);
        if (c.spots) {
            EXPECT_GE(mg->CremeSpots[0]->color.a, 1.0f - 1e-5f);
        }
        const bool listGiven = !c.list.empty();
        if (c.withPlace) {  // the scene's list leaves the holder's spot alone
            EXPECT_NEAR(tst::Obj("Canvas/Body/Place/Spot")->GetComponent<rt::Image>()->color.a,
                        listGiven ? 0.0f : 1.0f, 0.05f);
        }
        EXPECT_TRUE(tst::Obj("Canvas/Rub")->ActiveSelf());
        EXPECT_TRUE(tst::Obj("Canvas/Rub")->GetComponent<ItemAction>()->bEnabled);
        TearDown();
    }
}

// A dirty piece dragged high stops with its upper edge on the limit line, in both laundry
// scenes, through real pointer events on the shipped scenes.
class DirtyPieceTop : public tst::MinigameTest {};

TEST_F(DirtyPieceTop, ADirtyPieceDraggedHighStopsWithItsTopEdgeOnTheLine) {
    struct Case {
        const char* scene;
        const char* piece;
    };
    for (Case c : {Case{"Minigame 1", "Canvas/Baby/DirtyOnesie"},
                   Case{"Minigame 4", "Canvas/Baby/DirtyDiaper"}}) {
        SCOPED_TRACE(c.scene);
        SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(c.scene));
        rt::DrawList::Build(true);
        Frames(80);
        rt::GameObject* piece = rt::E().Find(c.piece);
        ASSERT_NE(piece, nullptr);
        DirtyClothes* d = piece->GetComponent<DirtyClothes>();
        ASSERT_TRUE(d->TestTopMovementLimit.Get() && d->TopMovementLimit.Get());
        const float line = d->TopMovementLimit->Position().y;
        const rt::Vec2 from = Screen(piece->Position());
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        const float top = float(rt::Screen::height);  // screen y grows upwards
        for (int i = 1; i <= 20; ++i) {  // up to the top of the screen in a third of a second
            rt::Input::Get().Push(
                {rt::RawInput::Move, {from.x, from.y + (top - from.y) * (i / 20.0f)}});
            Frames(1);
            EXPECT_LE(d->TestTopMovementLimit->Position().y, line + 1e-3f) << "frame " << i;
        }
        Frames(40);
        EXPECT_NEAR(d->TestTopMovementLimit->Position().y, line, 1e-3f);
        rt::Input::Get().Push({rt::RawInput::Up, {from.x, top}});
        Frames(1);
        TearDown();
    }
}

}  // namespace
