// Minigame 6 (toys on shelves) in a small scene of its own with the real blocker, transition,
// bridge and sound manager: the deal (three different kinds, start places, slots), the first
// hint's markers, counting to nine, the completion sequence, Home and Next, and a toy put away
// with real pointer events.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "dragdrop/MoveToy.h"
#include "guidance/ProgressBar.h"
#include "guidance/Tutorial.h"
#include "minigames/Minigame6.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "tests/game/minigames_fixture.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Minigame6;
using nursery::MoveToy;
using tst::Obj;
using tst::Playing;
using tst::StopSounds;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
// Gives only the "rect" key and its value, so the caller supplies the surrounding braces and any
// further keys. Rect(1.5f, 2) yields a pos of about [162, 216].
std::string Rect(float wx, float wy) {  // world units → canvas units (108 per unit)
    return R"("rect": {"size": [60, 60], "pos": [)" + std::to_string(wx * 108) + ", " +
           std::to_string(wy * 108) + "]}";
}

// Shelf k (1..3) at world y 3 - 1.5k... slots x = -3..0; start places along the floor.
std::string Minigame6Scene(int sprites, int shelf2Slots) {
    // The sprites argument counts from the start of this list, so it may be at most 7; a larger
    // one would read past the end of the array.
    const char* kSprites[] = {"Toys/toy_ball", "Toys/toy_blocks", "Toys/toy_car",
                              "Toys/toy_duck", "Toys/toy_rattle", "Toys/toy_rocket",
                              "Toys/toy_teddy"};
    // These strings collect JSON fragments. The path lists put a comma before all but their first
    // item, while objs ends each object with a comma because ActiveItemHolder is appended right
    // after it.
    std::string objs, spriteList, places, shelves[3], toys, shelfToys;
    for (int i = 0; i < sprites; ++i) spriteList += (i ? "," : "") + Quote(kSprites[i]);
    // Ten start places for nine toys, from x -6.5 to 5.2 at y -4, so a deal without sharing leaves
    // one empty.
    for (int i = 0; i < 10; ++i) {
        objs +=
            R"({"name": "SP)" + std::to_string(i) + R"(", )" + Rect(-6.5f + 1.3f * i, -4) + "},";
        places += (i ? "," : "") + Quote("Canvas/SP" + std::to_string(i));
    }
    for (int k = 1; k <= 3; ++k) {
        const int n = k == 2 ? shelf2Slots : 4;
        for (int s = 0; s < n; ++s) {
            const std::string name = "Sh" + std::to_string(k) + "_" + std::to_string(s);
            // Slots lie at x 0, 1.5, 3 and 4.5, and shelves 1 to 3 at y 2, 0.5 and -1. The names
            // ShK_S are what the tests search by later.
            objs += R"({"name": ")" + name + R"(", )" + Rect(1.5f * s, 3.5f - 1.5f * k) + "},";
            shelves[k - 1] += (s ? "," : "") + Quote("Canvas/" + name);
        }
        // The display toy begins left of its shelf, outside the slots. The script is handed the
        // Img child, yet the deal test expects the parent Disp to have been moved into a slot.
        objs +=
            R"({"name": "Disp)" + std::to_string(k) + R"(", )" + Rect(-7, 3.5f - 1.5f * k) +
            R"(, "children": [{"name": "Img", "rect": {"size": [60, 60]}, "components": [{"type": "Image"}]}]},)";
        shelfToys +=
            std::string(k > 1 ? "," : "") + Quote("Canvas/Disp" + std::to_string(k) + "/Img");
    }
    // All nine toys begin stacked at (-7, -2), so finding one under an SP object shows that the
    // deal moved it there.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "T" + std::to_string(i);
        objs += R"({"name": ")" + name + R"(", )" + Rect(-7, -2) +
                R"(, "components": [{"type": "MoveToy"}],
                  "children": [{"name": "Img", "rect": {"size": [60, 60]}, "components": [{"type": "Image"}]}]},)";
        toys += (i ? "," : "") + Quote("Canvas/" + name + "/Img");
    }
    return R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
    {"type": "Minigame6", "progressBar": "Canvas/Bar", "ButtonNext": "Canvas/ButtonNext",
     "ButtonHome": "Canvas/ButtonHome", "toysShelf": [)" +
           shelfToys + R"(], "toys": [)" + toys + R"(], "toysSprites": [)" + spriteList +
           R"(], "StartPositions": [)" + places + R"(], "Shelf1Positions": [)" + shelves[0] +
           R"(], "Shelf2Positions": [)" + shelves[1] + R"(], "Shelf3Positions": [)" + shelves[2] +
           R"(], "psLevelCompleted": "Confetti"}]},
)" + tst::kMinigameSharedObjects +
           R"(
  {"name": "MarkS", "position": [0, 0, 0]}, {"name": "MarkE", "position": [0, 0, 0]},
  {"name": "Tutorial", "components": [{"type": "Tutorial", "tutStartPos": ["MarkS"], "tutEndPos": ["MarkE"]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           objs + R"(
    {"name": "ActiveItemHolder", )" +
           Rect(0, 0) + R"(},
    {"name": "Bar", )" +
           Rect(0, 4.5f) +
           R"(, "components": [{"type": "ProgressBar", "ProgressBarFill": "Canvas/Bar/Fill"}],
     "children": [{"name": "Fill", "rect": {"size": [300, 30]}, "components": [{"type": "Image", "imageType": "Filled"}]}]},
    {"name": "ButtonNext", )" +
           Rect(7, -4) + R"(, "components": [{"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Main Camera", "method": "ButtonNextClicked"}]}]},
    {"name": "ButtonHome", )" +
           Rect(-7, 4) + R"(},
    {"name": "BlockAll", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [0, 0, 0, 0]},
       {"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "BlockClicks"}]}]}]})";
}

// Builds the scene anew for each Load and can advance the count without dragging. Tests about
// rules use Put; the last two tests go through pointer input instead.
class ToysOnShelves : public tst::MinigameTest {
  protected:
    // The tests inspect the deal straight after this returns, so it has to be finished within the
    // single frame run here. The returned script belongs to the loaded scene; after another Load,
    // use the new pointer.
    Minigame6* Load(int sprites = 7, int shelf2Slots = 4) {
        EXPECT_TRUE(LoadAs("Minigame 6", Minigame6Scene(sprites, shelf2Slots)));
        rt::DrawList::Build(true);
        Frames(1);
        return rt::E().Find("Main Camera")->GetComponent<Minigame6>();
    }
    static rt::Image* Img(const std::string& p) { return Obj(p)->GetComponent<rt::Image>(); }
    // Sends the message n times within one frame and moves no toy, so the count rises while the
    // toys stay on their start places.
    static void Put(int n) {
        for (int i = 0; i < n; ++i) Obj("Main Camera")->SendMessage("NextPhase");
    }
};

TEST_F(ToysOnShelves, TheDealGivesThreeDifferentKindsEvenFromExactlyThreePictures) {
    // Three pictures is the tight case, where each must be used exactly once; seven leaves the
    // draw some choice.
    for (int sprites : {3, 7}) {
        std::set<std::string> deals;
        for (int visit = 0; visit < 25; ++visit) {
            SCOPED_TRACE("sprites " + std::to_string(sprites) + " visit " + std::to_string(visit));
            Minigame6* mg = Load(sprites);
            // These are indexes into toysSprites, one per shelf in order, and are used that way in
            // the picture checks below.
            const int kinds[3] = {mg->ToyImgA(), mg->ToyImgB(), mg->ToyImgC()};
            EXPECT_NE(kinds[0], kinds[1]);
            EXPECT_NE(kinds[0], kinds[2]);
            EXPECT_NE(kinds[1], kinds[2]);
            std::set<const rt::GameObject*> places;
            std::string deal;
            for (int i = 0; i < 9; ++i) {
                // Toys go to shelves in threes: 0 to 2 belong to shelf 1, 3 to 5 to shelf 2 and 6
                // to 8 to shelf 3.
                const int shelf = i / 3 + 1;
                rt::GameObject* toy = nullptr;
                // The place is random, so each one is tried until the path exists. This relies on
                // Obj giving null for a path that is not there.
                for (int p = 0; p < 10 && !toy; ++p)
                    toy = Obj("Canvas/SP" + std::to_string(p) + "/T" + std::to_string(i));
                ASSERT_NE(toy, nullptr) << "toy " << i << " is not on a start place";
                places.insert(toy->Parent());
                deal += toy->Parent()->Name();
                EXPECT_NEAR(toy->LocalPosition().x, 0, 1e-5f);
                EXPECT_EQ(toy->FindChild("Img")->GetComponent<rt::Image>()->sprite,
                          mg->toysSprites[size_t(kinds[shelf - 1])]);
                auto* mover = toy->GetComponent<MoveToy>();
                EXPECT_EQ(mover->ShelfIndex, shelf);
                const auto& slots = shelf == 1   ? mg->Shelf1Positions
                                    : shelf == 2 ? mg->Shelf2Positions
                                                 : mg->Shelf3Positions;
                // The sizes are asserted first because the loop below indexes both lists by the
                // same s.
                ASSERT_EQ(mover->TargetPoint.size(), slots.size());
                for (size_t s = 0; s < slots.size(); ++s)
                    EXPECT_EQ(mover->TargetPoint[s], slots[s]);
            }
            EXPECT_EQ(places.size(), 9u) << "two toys share a start place";
            for (int k = 1; k <= 3; ++k) {
                rt::GameObject* disp = nullptr;
                for (int s = 0; s < 4 && !disp; ++s)
                    disp = Obj("Canvas/Sh" + std::to_string(k) + "_" + std::to_string(s) + "/Disp" +
                               std::to_string(k));
                ASSERT_NE(disp, nullptr) << "display toy " << k << " is not on its shelf";
                EXPECT_NEAR(disp->LocalPosition().y, 0, 1e-5f);
                EXPECT_EQ(disp->FindChild("Img")->GetComponent<rt::Image>()->sprite,
                          mg->toysSprites[size_t(kinds[k - 1])]);
                deal += disp->Parent()->Name();
            }
            // The key joins nine place names, three slot names and two picture numbers, so two
            // visits match only if all of those agree.
            deals.insert(deal + std::to_string(kinds[0]) + std::to_string(kinds[1]));
        }
        // Placing nine toys on ten places alone allows 3,628,800 arrangements, so 25 visits should
        // hardly repeat. The limit still tolerates a few repeats, but a fixed deal would give a
        // set of one.
        EXPECT_GT(deals.size(), 20u) << "visits deal the same way";
    }
}

TEST_F(ToysOnShelves, TooFewPicturesAreReportedInsteadOfDrawingForever) {
    rt::LogCapture cap;
    Minigame6* mg = Load(2);
    EXPECT_TRUE(cap.Contains("Minigame6: toysSprites holds 2 pictures"));
    // Two pictures are enough for the first two kinds to differ. Nothing is asked of the third,
    // since no further picture exists for it.
    EXPECT_NE(mg->ToyImgA(), mg->ToyImgB());
}

TEST_F(ToysOnShelves, TheFirstHintDragsToyFiveToAFreeSlotOfShelfTwo) {
    // Both the toy's place and the display toy's slot are random, so one visit could pass by luck;
    // twenty make a marker on the taken slot likely to show.
    for (int visit = 0; visit < 20; ++visit) {
        SCOPED_TRACE(visit);
        Load();
        Frames(61);  // the opening's second
        rt::GameObject* toy5 = nullptr;
        for (int p = 0; p < 10 && !toy5; ++p) toy5 = Obj("Canvas/SP" + std::to_string(p) + "/T5");
        ASSERT_NE(toy5, nullptr);
        EXPECT_NEAR(Obj("MarkS")->Position().x, toy5->Position().x, 1e-4f);
        // The marker sits 0.2 above the toy's centre, and the end marker keeps the same offset
        // above its slot.
        EXPECT_NEAR(Obj("MarkS")->Position().y, toy5->Position().y + 0.2f, 1e-4f);
        int taken = 0;  // the slot the display toy of shelf 2 sits in
        for (int s = 0; s < 4; ++s)
            if (Obj("Canvas/Sh2_" + std::to_string(s) + "/Disp2")) taken = s;
        rt::Vec3 takenPos = Obj("Canvas/Sh2_" + std::to_string(taken))->Position();
        rt::Vec3 end = Obj("MarkE")->Position();
        EXPECT_NEAR(end.y, takenPos.y + 0.2f, 1e-4f) << "the end marker is on shelf 2";
        // Neighbouring slots are 1.5 apart, so a distance above 0.5 means another slot and not a
        // small offset within the taken one.
        EXPECT_GT(std::abs(end.x - takenPos.x), 0.5f)
            << "the end marker is on the display toy's slot";
        EXPECT_EQ(nursery::Tutorial::Instance->phase, 0);
    }
}

// No free slot exists here, so a search that kept drawing until it found one would hang. The end
// marker must still land on shelf 2.
TEST_F(ToysOnShelves, WithEveryShelfTwoSlotTakenTheSearchGivesUpOnTheTakenSlot) {
    Load(7, 1);  // shelf 2 has one slot, and the display toy sits in it
    Frames(61);
    EXPECT_NEAR(Obj("MarkE")->Position().y, Obj("Canvas/Sh2_0")->Position().y + 0.2f, 1e-4f);
}

TEST_F(ToysOnShelves, TheNinthToyCompletesOnceAndNextShowsASecondLater) {
    rt::LogCapture cap;
    Minigame6* mg = Load();
    Frames(120);
    auto* fill = Img("Canvas/Bar/Fill");
    Put(1);
    EXPECT_EQ(Minigame6::CompletedActionNo, 1);
    EXPECT_TRUE(Playing("ActionCompleted"));
    // The count changes at once but the bar is read a second later, when it should have settled at
    // 1/9, about 0.111.
    Frames(60);
    EXPECT_NEAR(fill->fillAmount, 1.0f / 9, 1e-5f);
    // Silences what is already playing, so the next Playing check can only be met by a sound
    // started afterwards.
    StopSounds();
    Put(8);
    EXPECT_EQ(Minigame6::CompletedActionNo, 9);
    EXPECT_TRUE(Playing("MinigameCompleted"));
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
    EXPECT_TRUE(Obj("Confetti")->ActiveSelf());
    // Checked just before and just after the one-second mark: 57 frames are 0.95 s, and the 5 that
    // follow make 62, about 1.03 s.
    Frames(57);  // 0.95 s
    EXPECT_FALSE(Obj("Canvas/ButtonNext")->ActiveSelf());
    EXPECT_TRUE(Obj("Canvas/ButtonHome")->ActiveSelf());
    EXPECT_FALSE(cap.Contains("insert 完成"));
    Frames(5);
    EXPECT_TRUE(Obj("Canvas/ButtonNext")->ActiveSelf());
    EXPECT_FALSE(Obj("Canvas/ButtonHome")->ActiveSelf());
    EXPECT_EQ(cap.Count("insert 完成"), 1);
    EXPECT_EQ(cap.Count("changeState3"), 1);

    StopSounds();
    Put(1);  // one more: an action sound, a full bar, no second completion
    EXPECT_TRUE(Playing("ActionCompleted"));
    EXPECT_FALSE(Playing("MinigameCompleted"));
    // Three seconds is well past the one-second delay, so a second completion sequence would have
    // logged its lines by now.
    Frames(180);
    // Ten actions out of nine would be 1.11, so the exact comparison with 1 shows that the fill is
    // capped.
    EXPECT_EQ(fill->fillAmount, 1.0f);
    EXPECT_EQ(cap.Count("insert 完成"), 1);
    EXPECT_EQ(cap.Count("changeState3"), 1);
    (void)mg;
}

TEST_F(ToysOnShelves, HomeDuringTheCompletionStopsItAndKeepsTheMinigame) {
    rt::LogCapture cap;
    Minigame6* mg = Load();
    Frames(120);
    Put(9);
    // Half a second in, the completion sequence is still waiting and Next is not shown yet.
    Frames(30);
    mg->ButtonHomeClicked();
    EXPECT_EQ(Minigame6::CompletedActionNo, 0);
    // Completion had set this flag, and Home clears it again; leaving through Next keeps it set.
    EXPECT_FALSE(nursery::GameData::bCompletedMinigame);
    EXPECT_TRUE(cap.Contains("当前随机到的关卡：SelectMinigame"));
    EXPECT_TRUE(Playing("ButtonClick"));
    // Together with the 30 frames before Home this makes 1.5 s since the ninth toy, so a sequence
    // still running would have shown Next and logged its lines.
    Frames(60);
    EXPECT_FALSE(Obj("Canvas/ButtonNext")->ActiveSelf());
    EXPECT_FALSE(cap.Contains("insert 完成"));
    EXPECT_FALSE(cap.Contains("changeState3"));
    EXPECT_FALSE(cap.Contains("banner 离开游戏"));
    EXPECT_FALSE(cap.Contains("insert 选择关卡"));
}

TEST_F(ToysOnShelves, NextLeavesWithTheMinigameFinished) {
    rt::LogCapture cap;
    Minigame6* mg = Load();
    Frames(120);
    Put(9);
    // Next appears about a second after the ninth toy, and 70 frames are 1.17 s, so the button is
    // up before it is used.
    Frames(70);
    ASSERT_TRUE(Obj("Canvas/ButtonNext")->ActiveSelf());
    mg->ButtonNextClicked();
    EXPECT_EQ(Minigame6::CompletedActionNo, 0);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
    EXPECT_TRUE(cap.Contains("当前随机到的关卡：SelectMinigame"));
    EXPECT_FALSE(cap.Contains("banner 离开游戏"));
    EXPECT_EQ(mg->RunningRoutines(), 0);
}

TEST_F(ToysOnShelves, AVisitLeftInTheMiddleStartsAgainFromZero) {
    Load();
    Frames(120);
    Put(4);
    EXPECT_EQ(Minigame6::CompletedActionNo, 4);
    // CompletedActionNo is static and outlives the scene, so only a reset during loading can bring
    // the 4 back to 0.
    Load();
    EXPECT_EQ(Minigame6::CompletedActionNo, 0);
    EXPECT_EQ(Img("Canvas/Bar/Fill")->fillAmount, 0.0f);
}

TEST_F(ToysOnShelves, AToyDraggedToItsOwnShelfCountsAndOneDraggedToAnotherComesBack) {
    Load();
    Frames(150);  // opening done, blocker off again
    // World to screen pixels for a 1920 by 1080 view centred on the origin: (-6.5, -4) becomes
    // (258, 108).
    auto screen = [](rt::Vec3 w) { return rt::Vec2{960 + 108 * w.x, 540 + 108 * w.y}; };
    auto drag = [&](rt::GameObject* toy, rt::GameObject* slot) {
        // Both ends are fixed before the press, because the toy's own position changes once it is
        // being dragged.
        rt::Vec2 from = screen(toy->Position()), to = screen(slot->Position());
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        // One move per frame in twelve equal steps; at i = 12 the fraction is exactly 1, so the
        // pointer ends on the slot.
        for (int i = 1; i <= 12; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 12.0f)});
            Frames(1);
        }
        Frames(60);
        rt::Input::Get().Push({rt::RawInput::Up, to});
        // The checks after a drag read the toy's parent at once, so these frames must cover its
        // snap to the slot or its return.
        Frames(40);
    };
    auto findToy = [](int i) {
        for (int p = 0; p < 10; ++p)
            if (rt::GameObject* t = Obj("Canvas/SP" + std::to_string(p) + "/T" + std::to_string(i)))
                return t;
        // The cast gives both returns the same type; a bare nullptr would make the lambda's return
        // type ambiguous and fail to compile.
        return static_cast<rt::GameObject*>(nullptr);
    };
    // toy 0 belongs to shelf 1; offer it a free slot of shelf 3 first, then of shelf 1
    rt::GameObject* toy = findToy(0);
    ASSERT_NE(toy, nullptr);
    // The display toy occupies one random slot of the shelf, so if slot 0 has a child, slot 1 is
    // free.
    rt::GameObject* wrong =
        Obj("Canvas/Sh3_0")->ChildCount() ? Obj("Canvas/Sh3_1") : Obj("Canvas/Sh3_0");
    drag(toy, wrong);
    EXPECT_EQ(Minigame6::CompletedActionNo, 0);
    // rfind with start 0 returns 0 only when the name begins with SP, so a return to whichever
    // start place passes.
    EXPECT_EQ(toy->Parent()->Name().rfind("SP", 0), 0u) << "back on its start place";
    rt::GameObject* right =
        Obj("Canvas/Sh1_0")->ChildCount() ? Obj("Canvas/Sh1_1") : Obj("Canvas/Sh1_0");
    // The same toy is used again, which also shows that a refused drop leaves it able to be
    // dragged.
    drag(toy, right);
    EXPECT_EQ(toy->Parent(), right);
    EXPECT_EQ(Minigame6::CompletedActionNo, 1);
    EXPECT_FALSE(nursery::Tutorial::Instance->bActive);
}

TEST_F(ToysOnShelves, AutoplayPutsEveryToyAwayWithPointerDragsAndPressesNext) {
    nursery::Autoplay::Reset();
    Load();
    bool pressedOnNext = false;
    // At most 2400 frames, 40 s of play, so an autoplay that gets stuck fails the checks below
    // instead of looping on.
    for (int frame = 0; frame < 60 * 40 && !pressedOnNext; ++frame) {
        nursery::Autoplay::Frame();
        rt::E().Frame(1.0 / 60);
        rt::GameObject* next = Obj("Canvas/ButtonNext");
        // The press is caught while the button is held: Next must be showing and be the object the
        // raycast finds under the pointer.
        if (next->ActiveInHierarchy() && rt::Input::Get().GetMouseButton()) {
            rt::Vec3 m = rt::Input::Get().MousePosition();
            pressedOnNext = rt::Input::Get().Raycast({m.x, m.y}) == next;
        }
    }
    // The loop stops at the press. ButtonNextClicked sets the count to 0, so the 9 has to be read
    // before that handler runs.
    EXPECT_EQ(Minigame6::CompletedActionNo, 9);
    EXPECT_TRUE(pressedOnNext);
    for (int i = 0; i < 9; ++i) {
        // Any shelf is accepted here, not only the toy's own. Nine toys and three display toys
        // exactly fill the twelve slots.
        bool onShelf = false;
        for (int k = 1; k <= 3; ++k)
            for (int sl = 0; sl < 4; ++sl)
                onShelf = onShelf || Obj("Canvas/Sh" + std::to_string(k) + "_" +
                                         std::to_string(sl) + "/T" + std::to_string(i));
        EXPECT_TRUE(onShelf) << "toy " << i;
    }
}

}  // namespace
