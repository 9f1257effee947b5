// Quick drags on the real "Minigame 6" scene, through real pointer events: a toy trails the
// finger, so a brisk drag lets go while the toy is still well short of the finger. At release
// the slot test is made where the toy would come to rest under the finger: a brisk drag or a
// flick released on a free slot counts, one released a unit away does not. And a slot is taken
// from the moment a toy starts its flight to it: two quick drops on one slot put one toy there.
// The same holds for the dirty onesie of "Minigame 1" released on the laundry basket and for the
// shampoo bottle of "Minigame 2" released on its spot on the baby's head.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dragdrop/CleaningTool.h"
#include "dragdrop/DirtyClothes.h"
#include "dragdrop/DragSupport.h"
#include "dragdrop/MoveToy.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame2.h"
#include "minigames/Minigame6.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::CleaningTool;
using nursery::DirtyClothes;
using nursery::MiniGame1;
using nursery::Minigame6;
using nursery::MoveToy;

rt::Vec2 Screen(rt::Vec3 w) {
    rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

// `d` units from `target` towards `from`, in x and y.
rt::Vec3 ShortOf(rt::Vec3 target, rt::Vec3 from, float d) {
    const float n = nursery::drag::PlanarDistance(target, from);
    return n > 0 ? target + rt::Vec3{(from.x - target.x) * d / n, (from.y - target.y) * d / n, 0}
                 : target;
}

// A press on `from`, moves for `frames` frames (`samples` a frame, as a touch screen that
// samples faster than the frame rate delivers them), the release on `to` in the frame after
// the last move: no rest for the item to catch up.
void Drag(rt::Vec2 from, rt::Vec2 to, int frames, int samples = 1) {
    tst::Drag(from, to, {.moves = frames * samples, .frames = frames});
}

// Quick drags of different speeds, released on a target or a little short of it (towards where
// the drag began: the item, trailing the finger, never came nearer than the release point).
struct QuickCase {
    const char* what;
    int frames;    // frames of the drag
    int samples;   // moves a frame
    float beside;  // the release point short of the target, world units
    bool counts;
};

class QuickDrags : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 6"));
        mg_ = rt::E().FindObjectOfType<Minigame6>();
        ASSERT_NE(mg_, nullptr);
        ASSERT_EQ(mg_->toys.size(), 9u);
        Frames(90);  // the deal, the one-second opening, the blocker off again
    }
    rt::GameObject* Toy(int i) const { return mg_->toys[size_t(i)]->gameObject()->Parent(); }
    // The first free slot of a shelf (1..3).
    rt::GameObject* FreeSlot(int shelf) const {
        const auto& slots = shelf == 1   ? mg_->Shelf1Positions
                            : shelf == 2 ? mg_->Shelf2Positions
                                         : mg_->Shelf3Positions;
        for (auto& s : slots)
            if (s->ChildCount() == 0) return s.Get();
        return nullptr;
    }
    Minigame6* mg_ = nullptr;
};

TEST_F(QuickDrags, ReleasedOnAFreeSlotCountsAndAUnitAwayGoesBack) {
    const QuickCase cases[] = {
        {"a brisk 0.4 s drag released on the slot", 24, 1, 0, true},
        {"a brisk drag released 1.0 unit under the slot", 24, 1, 1.0f, false},
        {"a flick of three frames onto the slot", 3, 8, 0, true},
        {"a flick released 1.0 unit under the slot", 3, 8, 1.0f, false},
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        rt::GameObject* toy = Toy(0);  // toy 0 belongs on shelf 1
        rt::GameObject* home = toy->Parent();
        const rt::Vec3 start = toy->Position();
        rt::GameObject* slot = FreeSlot(1);
        ASSERT_NE(slot, nullptr);
        const rt::Vec3 drop = slot->Position() - rt::Vec3{0, c.beside, 0};
        for (auto& s : mg_->Shelf1Positions)  // no other free slot is near the drop point
            if (s.Get() != slot && s->ChildCount() == 0) {
                ASSERT_GE(std::hypot(drop.x - s->Position().x, drop.y - s->Position().y), 1.0f);
            }

        Drag(Screen(start), Screen(drop), c.frames, c.samples);
        auto* mover = toy->GetComponent<MoveToy>();
        // the toy trailed the finger: at the release it was still more than a unit short
        const rt::Vec3 at = toy->Position();
        if (c.counts) {
            EXPECT_TRUE(mover->bIskoriscen);
            EXPECT_GT(std::hypot(at.x - drop.x, at.y - drop.y), 0.5f) << "not a quick drag";
        }
        Frames(40);
        if (c.counts) {
            EXPECT_EQ(toy->Parent(), slot);
            EXPECT_EQ(Minigame6::CompletedActionNo, 1);
        } else {
            EXPECT_EQ(toy->Parent(), home) << "back on its start place";
            EXPECT_NEAR(toy->Position().x, start.x, 1e-4f);
            EXPECT_NEAR(toy->Position().y, start.y, 1e-4f);
            EXPECT_EQ(Minigame6::CompletedActionNo, 0);
            EXPECT_EQ(slot->ChildCount(), 0u);
        }
    }
}

TEST_F(QuickDrags, TwoQuickDropsOnOneSlotPutOneToyThereAndSendTheOtherBack) {
    rt::GameObject* first = Toy(0);
    rt::GameObject* second = Toy(1);  // both belong on shelf 1
    rt::GameObject* secondHome = second->Parent();
    const rt::Vec3 secondStart = second->Position();
    rt::GameObject* slot = FreeSlot(1);
    ASSERT_NE(slot, nullptr);

    Drag(Screen(first->Position()), Screen(slot->Position()), 24);
    ASSERT_TRUE(first->GetComponent<MoveToy>()->bIskoriscen) << "the first toy flies in";
    EXPECT_TRUE(MoveToy::SlotTaken(*slot)) << "taken from the start of the flight";
    // the second one is flicked onto the same slot while the first is still in the air
    Drag(Screen(secondStart), Screen(slot->Position()), 3, 8);
    ASSERT_NE(first->Parent(), slot) << "the first toy landed before the second drop";
    Frames(60);

    EXPECT_EQ(first->Parent(), slot);
    EXPECT_EQ(slot->ChildCount(), 1u);
    EXPECT_EQ(second->Parent(), secondHome);
    EXPECT_NEAR(second->Position().x, secondStart.x, 1e-4f);
    EXPECT_NEAR(second->Position().y, secondStart.y, 1e-4f);
    EXPECT_FALSE(second->GetComponent<MoveToy>()->bIskoriscen);
    EXPECT_EQ(Minigame6::CompletedActionNo, 1);

    // once the first has landed the slot stays taken, and the second toy still fits elsewhere
    rt::GameObject* other = FreeSlot(1);
    ASSERT_NE(other, nullptr);
    Drag(Screen(second->Position()), Screen(other->Position()), 24);
    Frames(40);
    EXPECT_EQ(second->Parent(), other);
    EXPECT_EQ(Minigame6::CompletedActionNo, 2);
}

class QuickDragsOnTheBaby : public tst::EngineTest {
  protected:
    void Open(const char* scene) {
        SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        Frames(90);  // the opening
    }
};

const QuickCase kOntoTarget[] = {
    {"a brisk 0.2 s drag released on the target", 12, 1, 0, true},
    {"a flick of three frames onto the target", 3, 8, 0, true},
    {"a brisk drag released 1.6 units short of the target", 12, 1, 1.6f, false},
};

TEST_F(QuickDragsOnTheBaby, AQuickDragOfTheDirtyOnesieReleasedOnTheBasketCounts) {
    for (const QuickCase& c : kOntoTarget) {
        SCOPED_TRACE(c.what);
        Open("Minigame 1");
        rt::GameObject* onesie = rt::E().Find("Canvas/Baby/DirtyOnesie");
        ASSERT_NE(onesie, nullptr);
        auto* piece = onesie->GetComponent<DirtyClothes>();
        const rt::Vec3 start = onesie->Position();
        const rt::Vec3 basket = piece->TargetPoint->Position();
        const rt::Vec3 drop = ShortOf(basket, start, c.beside);

        Drag(Screen(start), Screen(drop), c.frames, c.samples);
        const rt::Vec3 at = onesie->Position();
        if (c.counts) {
            EXPECT_GT(nursery::drag::PlanarDistance(at, drop), 0.5f) << "not a quick drag";
        }
        Frames(100);
        if (c.counts) {
            EXPECT_EQ(MiniGame1::CompletedActionNo, 1);
            EXPECT_EQ(rt::E().Find("Canvas/Baby/DirtyOnesie"), nullptr) << "gone into the basket";
        } else {
            EXPECT_EQ(MiniGame1::CompletedActionNo, 0);
            ASSERT_EQ(rt::E().Find("Canvas/Baby/DirtyOnesie"), onesie) << "back on the baby";
            EXPECT_NEAR(onesie->Position().x, start.x, 1e-4f);
            EXPECT_NEAR(onesie->Position().y, start.y, 1e-4f);
        }
    }
}

TEST_F(QuickDragsOnTheBaby, AQuickDragOfTheShampooReleasedOnItsSpotJumpsOnAndPours) {
    for (const QuickCase& c : kOntoTarget) {
        SCOPED_TRACE(c.what);
        Open("Minigame 2");
        CleaningTool::OneToolEnabledNo = 2;  // the bath's turn for the shampoo
        rt::GameObject* bottle = rt::E().Find("Canvas/Shampoo");
        rt::GameObject* spot = rt::E().Find("Canvas/BabyShapes/ShampooSpot");
        ASSERT_NE(bottle, nullptr);
        ASSERT_NE(spot, nullptr);
        auto* shampoo = bottle->GetComponent<CleaningTool>();
        const rt::Vec3 start = bottle->Position();
        const rt::Vec3 drop = ShortOf(spot->Position(), start, c.beside);

        Drag(Screen(start), Screen(drop), c.frames, c.samples);
        if (c.counts) {
            EXPECT_GT(nursery::drag::PlanarDistance(bottle->Position(), drop), 0.5f) << "not quick";
        }
        Frames(40);
        if (c.counts) {
            EXPECT_EQ(shampoo->trPom.Get(), spot);
            EXPECT_NEAR(bottle->Position().x, spot->Position().x, 1e-3f) << "on its spot";
            EXPECT_NEAR(bottle->Position().y, spot->Position().y, 1e-3f) << "on its spot";
        } else {
            EXPECT_EQ(shampoo->trPom.Get(), nullptr);
            EXPECT_NEAR(bottle->Position().x, start.x, 1e-4f) << "back on its shelf";
            EXPECT_NEAR(bottle->Position().y, start.y, 1e-4f) << "back on its shelf";
        }
    }
}

}  // namespace

namespace {

// The shampoo is let go where a child sees the head: anywhere on it, after a short hold. The
// bottle then jumps onto its pouring spot; let go beside the head it goes back to its shelf.
TEST_F(QuickDragsOnTheBaby, TheShampooLetGoAnywhereOnTheHeadPours) {
    struct OnHead {
        const char* what;
        rt::Vec3 fromHead;  // the release point from the head picture's middle, world units
        bool pours;
    };
    const OnHead cases[] = {
        {"the middle of the head", {0, 0, 0}, true},
        {"the hair", {-0.1f, 0.75f, 0}, true},
        {"the left cheek", {-0.8f, -0.1f, 0}, true},
        {"the chin", {0, -0.7f, 0}, true},
        {"beside the right ear", {2.2f, -0.3f, 0}, false},
    };
    for (const OnHead& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Minigame 2");
        CleaningTool::OneToolEnabledNo = 2;  // the bath's turn for the shampoo
        rt::GameObject* bottle = rt::E().Find("Canvas/Shampoo");
        rt::GameObject* spot = rt::E().Find("Canvas/BabyShapes/ShampooSpot");
        rt::GameObject* head = rt::E().Find("Canvas/Baby/BodyHolder/HeadHolder/Head");
        ASSERT_NE(bottle, nullptr);
        ASSERT_NE(spot, nullptr);
        ASSERT_NE(head, nullptr);
        auto* shampoo = bottle->GetComponent<CleaningTool>();
        const rt::Vec3 start = bottle->Position();
        // the finger carries the bottle's test point: it aims at the release point minus it
        const rt::Vec3 tip = shampoo->TestPoint->Position() - start;
        const rt::Vec2 from = Screen(start), to = Screen(head->Position() + c.fromHead - tip);
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        for (int i = 1; i <= 6; ++i) {  // a brisk 0.1 s drag, held there half a second
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 6.0f)});
            Frames(1);
        }
        Frames(30);
        rt::Input::Get().Push({rt::RawInput::Up, to});
        Frames(40);
        if (c.pours) {
            EXPECT_EQ(shampoo->trPom.Get(), spot);
            EXPECT_NEAR(bottle->Position().x, spot->Position().x, 1e-3f) << "on its spot";
            EXPECT_NEAR(bottle->Position().y, spot->Position().y, 1e-3f) << "on its spot";
        } else {
            EXPECT_EQ(shampoo->trPom.Get(), nullptr);
            EXPECT_NEAR(bottle->Position().x, start.x, 1e-4f) << "back on its shelf";
        }
    }
}

}  // namespace
