// The drag every carried tool shares, on the real scenes through real pointer events, one row a
// tool: a brisk flick (several moves in one frame) holds the tool where the finger pressed it
// (or, for the tools without a grab offset, under the finger), a release away from its targets
// brings it back to its own place among its parent's children, a closed gate leaves it where it
// is, a focus loss while held lets it go, and the limit line holds it (by its position, or by
// its upper edge where it has an edge marker).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dragdrop/CleaningTool.h"
#include "dragdrop/DirtyClothes.h"
#include "dragdrop/DragItem.h"
#include "dragdrop/DragSupport.h"
#include "dragdrop/MoveToy.h"
#include "dragdrop/Spoon.h"
#include "menus/RightMenuItem.h"
#include "menus/TopMenuItem.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame4.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using namespace nursery;

rt::Vec2 Screen(rt::Vec3 w) {
    rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

enum class Limit { Line, Edge };

struct ToolRow {
    const char* scene;
    const char* path;  // the tool's object
    bool keepsGrab;    // held where the finger pressed it (else its origin goes under the finger)
    Limit limit;
    rt::Vec2 flick;  // screen pixels from the press: away from every target of the tool
    // opens (true) or closes (false) the tool's gate; nullptr: the tool has none
    std::function<void(rt::GameObject& tool, bool open)> gate;
    // what the finger carries (the tool, the right menu's image, a top-menu copy; nullptr: none)
    std::function<rt::GameObject*(rt::GameObject& tool)> carried;
    // the upper-edge marker of what is carried (Limit::Edge)
    std::function<rt::GameObject*(rt::GameObject& tool)> edge;
};

rt::GameObject* Self(rt::GameObject& t) { return &t; }

const ToolRow kTools[] = {
    {"Minigame 5A", "Canvas/Fruit1", true, Limit::Line, {-160, -60},
     [](rt::GameObject&, bool open) { DragItem::OneItemEnabledNo = open ? -1 : 3; }, Self, {}},
    {"Minigame 2", "Canvas/Soap", false, Limit::Line, {-60, 200},
     [](rt::GameObject&, bool open) { CleaningTool::OneToolEnabledNo = open ? 1 : 2; }, Self, {}},
    {"Minigame 5A", "Canvas/Spoon", false, Limit::Line, {-160, -60},
     [](rt::GameObject& t, bool open) { t.GetComponent<Spoon>()->SetEnabled(open); }, Self, {}},
    {"Minigame 6", "Toy0", true, Limit::Line, {140, -80},
     [](rt::GameObject& t, bool open) { t.GetComponent<MoveToy>()->bIskoriscen = !open; }, Self,
     {}},
    {"Minigame 1", "Canvas/Baby/DirtyOnesie", false, Limit::Edge, {-250, -40},
     [](rt::GameObject&, bool open) { MiniGame1::CompletedActionNo = open ? 0 : 1; }, Self,
     [](rt::GameObject& t) { return t.GetComponent<DirtyClothes>()->TestTopMovementLimit.Get(); }},
    {"Minigame 4", "Canvas/RightMenu/ButtonsHolder/TissueBox", true, Limit::Line, {-150, -250},
     [](rt::GameObject&, bool open) {
         Minigame4::CompletedActionNo = open ? 2 : 0;  // the tissue's turn
         if (open) rt::E().FindObjectOfType<Minigame4>()->animRightMenu->Play("ShowRightMenu");
     },
     [](rt::GameObject& t) { return t.GetComponent<RightMenuItem>()->DragImage.Get(); }, {}},
    {"Minigame 3", "Canvas/TopMenu/View/Content/Teddy", false, Limit::Edge, {160, 0},
     [](rt::GameObject& t, bool open) { t.GetComponent<TopMenuItem>()->bSelectable = open; },
     [](rt::GameObject& t) { return t.GetComponent<TopMenuItem>()->ActiveItem.Get(); },
     [](rt::GameObject& t) {
         return t.GetComponent<TopMenuItem>()->TestTopMovementLimit.Get();
     }},
};

class DragContractRows : public tst::EngineTest {
  protected:
    rt::GameObject* Open(const ToolRow& row) {
        SetUp();
        UseShippedScenes();
        EXPECT_TRUE(rt::E().LoadSceneNow(row.scene));
        Frames(150);  // the opening, the menus slid in
        rt::GameObject* tool = rt::E().Find(row.path);
        EXPECT_NE(tool, nullptr);
        if (tool && row.gate) row.gate(*tool, true);
        Frames(40);  // a tool switched on has started up; the right menu has come in
        return tool;
    }
    static void Push(rt::RawInput::Type k, rt::Vec2 at) { rt::Input::Get().Push({k, at}); }
    // `n` moves from `from` to `to`, all in one frame.
    static void MovesInOneFrame(rt::Vec2 from, rt::Vec2 to, int n) {
        for (int i = 1; i <= n; ++i) Push(rt::RawInput::Move, from + (to - from) * (float(i) / n));
        Frames(1);
    }
    // The press point: a little beside the middle of the tool's button or object (a grab offset
    // that is not zero).
    static rt::Vec2 PressOn(rt::GameObject& tool) { return Screen(tool.Position()) + rt::Vec2{9, -7}; }
};

TEST_F(DragContractRows, ABriskFlickHoldsTheToolWhereItWasPressedAndItComesBackToItsPlace) {
    for (const ToolRow& row : kTools) {
        SCOPED_TRACE(std::string(row.scene) + " " + row.path);
        rt::GameObject* tool = Open(row);
        ASSERT_NE(tool, nullptr);
        rt::GameObject* rest = row.carried(*tool);  // the tools that carry themselves or an image
        rt::GameObject* home = rest ? rest->Parent() : nullptr;
        const int place = rest ? rest->SiblingIndex() : -1;
        const rt::Vec3 restAt = rest ? rest->Position() : rt::Vec3{};

        const rt::Vec2 press = PressOn(*tool), to = press + row.flick;
        Push(rt::RawInput::Down, press);
        Frames(1);
        MovesInOneFrame(press, to, 5);
        rt::GameObject* held = row.carried(*tool);
        ASSERT_NE(held, nullptr) << "lifted";
        const rt::Vec3 grab = row.keepsGrab ? restAt - drag::PointerWorld(press) : rt::Vec3{};
        if (rest) {
            EXPECT_NE(held->Parent(), home) << "under the holder while held";
        }
        Frames(120);  // held still: the tool catches up with the finger
        const rt::Vec3 want = drag::PointerWorld(to) + grab;
        EXPECT_NEAR(held->Position().x, want.x, 0.05f);
        EXPECT_NEAR(held->Position().y, want.y, 0.05f);

        rt::Handle<rt::GameObject> carried(held);
        Push(rt::RawInput::Up, to);
        Frames(120);
        if (!rest) {
            EXPECT_EQ(carried.Get(), nullptr) << "the copy let go away from its targets is gone";
            continue;
        }
        EXPECT_EQ(rest->Parent(), home);
        EXPECT_EQ(rest->SiblingIndex(), place) << "back at its own place among its siblings";
        EXPECT_NEAR(rest->Position().x, restAt.x, 1e-3f);
        EXPECT_NEAR(rest->Position().y, restAt.y, 1e-3f);
    }
}

TEST_F(DragContractRows, AClosedGateLeavesTheToolWhereItIs) {
    for (const ToolRow& row : kTools) {
        if (!row.gate) continue;
        SCOPED_TRACE(std::string(row.scene) + " " + row.path);
        rt::GameObject* tool = Open(row);
        ASSERT_NE(tool, nullptr);
        row.gate(*tool, false);
        rt::GameObject* rest = row.carried(*tool);
        const rt::Vec3 restAt = rest ? rest->Position() : rt::Vec3{};
        rt::GameObject* home = rest ? rest->Parent() : nullptr;

        const rt::Vec2 press = PressOn(*tool), to = press + row.flick;
        Push(rt::RawInput::Down, press);
        Frames(1);
        MovesInOneFrame(press, to, 5);
        Frames(30);
        rt::GameObject* now = row.carried(*tool);
        if (!rest) {
            EXPECT_EQ(now, nullptr) << "no copy made";
        } else {
            EXPECT_EQ(rest->Parent(), home);
            EXPECT_NEAR(rest->Position().x, restAt.x, 1e-4f);
            EXPECT_NEAR(rest->Position().y, restAt.y, 1e-4f);
        }
        Push(rt::RawInput::Up, to);
        Frames(5);
    }
}

TEST_F(DragContractRows, AFocusLossWhileHeldLetsTheToolGo) {
    for (const ToolRow& row : kTools) {
        SCOPED_TRACE(std::string(row.scene) + " " + row.path);
        rt::GameObject* tool = Open(row);
        ASSERT_NE(tool, nullptr);
        rt::GameObject* rest = row.carried(*tool);
        const rt::Vec3 restAt = rest ? rest->Position() : rt::Vec3{};

        const rt::Vec2 press = PressOn(*tool), to = press + row.flick;
        Push(rt::RawInput::Down, press);
        Frames(1);
        MovesInOneFrame(press, to, 4);
        Frames(30);
        rt::Handle<rt::GameObject> held(row.carried(*tool));
        ASSERT_NE(held.Get(), nullptr);
        Push(rt::RawInput::FocusLost, {});
        Frames(1);
        Push(rt::RawInput::FocusGained, {});
        Frames(1);
        // the finger is still down and moves on: the tool no longer follows it
        const rt::Vec2 on = to + row.flick * 0.5f;
        MovesInOneFrame(to, on, 3);
        Frames(120);
        if (!rest) {
            EXPECT_EQ(held.Get(), nullptr) << "the copy judged where it was: away, gone";
        } else {
            EXPECT_NEAR(rest->Position().x, restAt.x, 1e-3f) << "gone home";
            EXPECT_NEAR(rest->Position().y, restAt.y, 1e-3f) << "gone home";
        }
        Push(rt::RawInput::Up, on);
        Frames(5);
    }
}

TEST_F(DragContractRows, TheLimitLineHoldsTheToolDown) {
    for (const ToolRow& row : kTools) {
        SCOPED_TRACE(std::string(row.scene) + " " + row.path);
        rt::GameObject* tool = Open(row);
        ASSERT_NE(tool, nullptr);
        const rt::GameObject* limit = rt::E().Find("Canvas/TopMovementLimit");
        ASSERT_NE(limit, nullptr);
        const rt::Vec2 press = PressOn(*tool);
        const rt::Vec2 high = {press.x + row.flick.x, Screen(limit->Position()).y + 400};
        Push(rt::RawInput::Down, press);
        Frames(1);
        MovesInOneFrame(press, high, 6);
        Frames(120);
        rt::GameObject* held = row.carried(*tool);
        ASSERT_NE(held, nullptr);
        const rt::GameObject* top = row.limit == Limit::Edge ? row.edge(*tool) : held;
        ASSERT_NE(top, nullptr);
        EXPECT_NEAR(top->Position().y, limit->Position().y, 0.02f) << "on the line, not above";
        Push(rt::RawInput::Up, high);
        Frames(5);
    }
}

}  // namespace
