// The shipped minigame scenes on a 4:3 tablet (1440 canvas units wide): what the child must see
// and tap lies wholly on the screen. The mosquito night's right curtain and the bath's towel
// stood out past the right edge.
#include <gtest/gtest.h>

#include "runtime/core/Engine.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

class OnATablet : public tst::EngineTest {};

TEST_F(OnATablet, WhatTheChildSeesAndTapsIsWhollyOnTheScreen) {
    struct Case {
        const char* scene;
        std::vector<const char*> things;
    };
    const Case cases[] = {
        {"Minigame 1",
         {"Canvas/Basket", "Canvas/RightMenu/Category1", "Canvas/RightMenu/Category4",
          "Canvas/Baby/DirtyOnesie"}},
        {"Minigame 2",
         {"Canvas/ShowerTap", "Canvas/Plug/Anim/Pic", "Canvas/Soap/Anim/Pic",
          "Canvas/Shampoo/Anim/Pic", "Canvas/Towel/Anim"}},
        {"Minigame 7",
         {"Canvas/Curtains/Curtains1", "Canvas/Curtains/Curtains2", "Canvas/Lamp/LampPic",
          "Canvas/Lamp/LampHandle"}},
    };
    const int w = 1024, h = 768;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        rt::Screen::width = w;
        rt::Screen::height = h;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow(c.scene));
        Frames(130);  // the opening, menus slid in
        for (const char* path : c.things) {
            rt::GameObject* g = rt::E().Find(path);
            ASSERT_NE(g, nullptr) << path;
            const rt::Rect r = g->LocalRect();
            for (rt::Vec2 corner : {rt::Vec2{r.x, r.y}, rt::Vec2{r.x + r.w, r.y + r.h}}) {
                const rt::Vec2 world = g->WorldMatrix().Apply(corner);
                const rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
                EXPECT_GE(s.x, -0.5f) << path;
                EXPECT_LE(s.x, w + 0.5f) << path;
                EXPECT_GE(s.y, -0.5f) << path;
                EXPECT_LE(s.y, h + 0.5f) << path;
            }
        }
    }
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
}

}  // namespace
