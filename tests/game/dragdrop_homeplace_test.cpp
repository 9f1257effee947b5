// A tool let go away from its target glides home on the real scenes and is put back at its own
// place among its parent's children: what was drawn over it before the drag (the hint hand, the
// click blocker, the closing curtain) is drawn over it again and catches the finger first. Put
// back last, the soap or a fruit showed through the closed curtain on the way out.
#include <gtest/gtest.h>

#include "dragdrop/CleaningTool.h"
#include "dragdrop/DragItem.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

class HomePlace : public tst::EngineTest {};

rt::Vec2 Screen(rt::Vec3 w) {
    rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

TEST_F(HomePlace, AToolLetGoAwayFromItsTargetComesBackUnderTheCurtain) {
    struct Case {
        const char* scene;
        const char* tool;
        rt::Vec3 away;  // where it is let go: near no target of its own
    };
    const Case cases[] = {
        {"Minigame 1", "Canvas/Baby/DirtyOnesie", {-6, 2.5f, 0}},
        {"Minigame 2", "Canvas/Soap", {-2, 2.5f, 0}},
        {"Minigame 5A", "Canvas/Fruit1", {-6, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.tool);
        SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(c.scene));
        Frames(90);                                   // the opening
        nursery::CleaningTool::OneToolEnabledNo = 1;  // the bath's soap may be taken
        nursery::DragItem::OneItemEnabledNo = -1;
        rt::GameObject* tool = rt::E().Find(c.tool);
        ASSERT_NE(tool, nullptr);
        rt::GameObject* home = tool->Parent();
        const int place = tool->SiblingIndex();
        rt::GameObject* curtain = rt::E().Find("Canvas/TransitionImageC");
        ASSERT_NE(curtain, nullptr);
        ASSERT_LT(place, curtain->SiblingIndex());

        const rt::Vec2 from = Screen(tool->Position()), to = Screen(c.away);
        rt::Input::Get().Push({rt::RawInput::Down, from});
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (i / 20.0f)});
            Frames(1);
        }
        ASSERT_NE(tool->Parent(), home) << "lifted while held";
        Frames(20);
        rt::Input::Get().Push({rt::RawInput::Up, to});
        Frames(90);  // home again

        EXPECT_EQ(tool->Parent(), home);
        EXPECT_EQ(tool->SiblingIndex(), place);
        if (home == curtain->Parent()) {
            EXPECT_LT(tool->SiblingIndex(), curtain->SiblingIndex()) << "under the curtain";
        }
    }
}

}  // namespace
