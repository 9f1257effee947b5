// Quick drags on the real "Minigame 6" scene, through real pointer events: a toy trails the
// finger, so a brisk drag lets go while the toy is still well short of the finger. At release
// the slot test is made where the toy would come to rest under the finger: a brisk drag or a
// flick released on a free slot counts, one released a unit away does not. And a slot is taken
// from the moment a toy starts its flight to it: two quick drops on one slot put one toy there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dragdrop/MoveToy.h"
#include "minigames/Minigame6.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::Minigame6;
using nursery::MoveToy;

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
    static rt::Vec2 Screen(rt::Vec3 w) {
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // A press on `from`, moves for `frames` frames (`samples` a frame, as a touch screen that
    // samples faster than the frame rate delivers them), the release on `to` in the frame after
    // the last move: no rest for the toy to catch up.
    static void Drag(rt::Vec2 from, rt::Vec2 to, int frames, int samples = 1) {
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        const int n = frames * samples;
        for (int i = 1; i <= n; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (float(i) / n)});
            if (i % samples == 0) Frames(1);
        }
        rt::Input::Get().Push({rt::RawInput::Up, to});
        Frames(1);
    }
    Minigame6* mg_ = nullptr;
};

TEST_F(QuickDrags, ReleasedOnAFreeSlotCountsAndAUnitAwayGoesBack) {
    struct Case {
        const char* what;
        int frames;   // frames of the drag
        int samples;  // moves a frame
        float below;  // the release point under the free slot, world units
        bool counts;
    };
    const Case cases[] = {
        {"a brisk 0.4 s drag released on the slot", 24, 1, 0, true},
        {"a brisk drag released 1.0 unit under the slot", 24, 1, 1.0f, false},
        {"a flick of three frames onto the slot", 3, 8, 0, true},
        {"a flick released 1.0 unit under the slot", 3, 8, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        rt::GameObject* toy = Toy(0);  // toy 0 belongs on shelf 1
        rt::GameObject* home = toy->Parent();
        const rt::Vec3 start = toy->Position();
        rt::GameObject* slot = FreeSlot(1);
        ASSERT_NE(slot, nullptr);
        const rt::Vec3 drop = slot->Position() - rt::Vec3{0, c.below, 0};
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

}  // namespace
