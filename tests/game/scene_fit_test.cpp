// The shipped scenes (home, selection, break and every minigame) on a 4:3 tablet (1440 canvas
// units wide), a 16:9 screen and a 19.5:9 phone (2340 wide): every picture the scene draws
// (decor, tools, the baby, the toys) is either wholly on the screen or wholly off it (waiting
// outside), and none lies under the menus (home, next, the progress bar, the right-hand menu,
// the top strip). The mosquito night's right curtain and the bath's towel once stood out past
// the right edge, the changing room's tube and star sat behind the right-hand menu, and the
// dressing room's lowest category button touched Next. The mosquito night's swatter, sent by
// taps to every edge, once went half off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dragdrop/Muhotepaljka.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Scene.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y up
    bool Overlaps(const Box& o, float slack) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
};

// The picture's rectangle on the screen (the box around its four turned corners).
Box OnScreen(const rt::GameObject* g) {
    const rt::Rect r = g->LocalRect();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (rt::Vec2 c : {rt::Vec2{r.x, r.y}, rt::Vec2{r.x + r.w, r.y}, rt::Vec2{r.x, r.y + r.h},
                       rt::Vec2{r.x + r.w, r.y + r.h}}) {
        const rt::Vec2 w = g->WorldMatrix().Apply(c);
        const rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
}

// The nearest object at or above `g` called one of `names` (null when there is none).
const rt::GameObject* Under(const rt::GameObject* g, std::initializer_list<const char*> names) {
    for (; g; g = g->Parent())
        for (const char* n : names)
            if (g->Name() == n) return g;
    return nullptr;
}

std::string Describe(const rt::GameObject* g, const Box& b) {
    std::ostringstream o;
    o << g->Path() << " at x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1;
    return o.str();
}

class OnEveryScreen : public tst::EngineTest {};

TEST_F(OnEveryScreen, EveryPictureIsWhollyOnTheScreenOrOffItAndClearOfTheMenus) {
    const char* scenes[] = {"HomeScene",   "SelectMinigame", "BreakTime",  "Minigame 1",
                            "Minigame 2",  "Minigame 3",     "Minigame 4", "Minigame 5A",
                            "Minigame 5B", "Minigame 6",     "Minigame 7", "Minigame 8"};
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1024, 768}, {1920, 1080}, {2340, 1080}};
    // what the child taps to leave, move on or choose: nothing else may lie under it, and no
    // two of them touch
    const auto menuOf = [](const rt::GameObject* g) {
        return Under(g, {"ButtonHome", "ButtonNext", "ProgressBar", "RightMenu", "TopMenu"});
    };
    // drawn over the whole scene or fading softly to nothing: not a picture with an edge
    const auto isOverlay = [](const rt::GameObject* g) {
        return Under(g, {"Background", "TransitionImageC", "BlockAll", "TutorialHolder",
                         "psLevelCompleted", "Night", "Glow"}) != nullptr;
    };
    for (const Size sz : sizes)
        for (const char* scene : scenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(sz.w) + "x" +
                         std::to_string(sz.h));
            SetUp();
            rt::Screen::width = sz.w;
            rt::Screen::height = sz.h;
            UseShippedScenes();
            ASSERT_TRUE(rt::E().LoadSceneNow(scene));
            Frames(130);  // the opening, menus slid in
            // the menus as they slide in later in the game
            for (const auto& [path, state] : {std::pair{"Canvas/RightMenu", "ShowRightMenu"},
                                              std::pair{"Canvas/TopMenu", "ShowMenu"}})
                if (rt::GameObject* menu = rt::E().Find(path))
                    if (auto* anim = menu->GetComponent<rt::Animator>()) anim->Play(state, 0);
            Frames(45);
            std::vector<std::pair<const rt::GameObject*, Box>> menus, pictures;
            const auto collect = [&](bool withPictures) {
                for (const rt::DrawItem& it : rt::DrawList::Build(false).items) {
                    const auto* img = dynamic_cast<const rt::Image*>(it.graphic);
                    if (!img || !img->ActiveSprite() || it.alpha * img->color.a < 0.05f) continue;
                    const rt::GameObject* g = img->gameObject();
                    if (isOverlay(g)) continue;
                    const Box b = OnScreen(g);
                    if (b.x1 <= 0 || b.x0 >= sz.w || b.y1 <= 0 || b.y0 >= sz.h)
                        continue;  // outside
                    if (!menuOf(g)) {
                        if (withPictures) pictures.push_back({g, b});
                    } else if (std::none_of(menus.begin(), menus.end(),
                                            [g](const auto& m) { return m.first == g; }))
                        menus.push_back({g, b});
                }
            };
            collect(true);
            // Next, as it shows at the end (what stands in the room then is not known here: only
            // the menus are held against it)
            const size_t menusBeforeNext = menus.size();
            if (rt::GameObject* next = rt::E().ActiveScene()->FindPath("Canvas/ButtonNext"))
                next->SetActive(true);
            Frames(2);
            collect(false);
            ASSERT_FALSE(pictures.empty());
            for (const auto& [m, mb] : menus)
                for (const auto& [n, nb] : menus)
                    EXPECT_FALSE(menuOf(m) < menuOf(n) && mb.Overlaps(nb, 2))
                        << Describe(m, mb) << " touches " << Describe(n, nb);
            for (const auto& [g, b] : pictures) {
                EXPECT_TRUE(b.x0 >= -0.5f && b.x1 <= sz.w + 0.5f && b.y0 >= -0.5f &&
                            b.y1 <= sz.h + 0.5f)
                    << "cut by the screen's edge: " << Describe(g, b);
                for (size_t k = 0; k < menusBeforeNext; ++k)
                    EXPECT_FALSE(b.Overlaps(menus[k].second, 2))
                        << Describe(g, b) << " lies under "
                        << Describe(menus[k].first, menus[k].second);
            }
            TearDown();
        }
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
}

// The swatter goes wherever the child taps: at rest, on its way and through its swing it stays
// whole on the screen, sent to each edge and corner the menus leave free.
TEST_F(OnEveryScreen, TheSwatterStaysWholeOnTheScreenAtRestAndSentToEveryEdge) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{1024, 768}, Size{1920, 1080}, Size{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
        SetUp();
        rt::Screen::width = sz.w;
        rt::Screen::height = sz.h;
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 7"));
        rt::GameObject* area = rt::E().Find("Canvas/Swatter");
        ASSERT_NE(area, nullptr);
        auto* sw = area->GetComponent<nursery::Muhotepaljka>();
        ASSERT_NE(sw, nullptr);
        std::vector<rt::Image*> pics;
        area->GetComponentsInChildren(pics);
        ASSERT_FALSE(pics.empty());
        const auto whole = [&](const char* when) {
            for (const rt::Image* img : pics) {
                const Box b = OnScreen(img->gameObject());
                EXPECT_TRUE(b.x0 >= -0.5f && b.x1 <= sz.w + 0.5f && b.y0 >= -0.5f &&
                            b.y1 <= sz.h + 0.5f)
                    << when << ": cut by the screen's edge: " << Describe(img->gameObject(), b);
            }
        };
        whole("waiting outside the room");
        for (int f = 0; f < 300 && !sw->bEnabled; ++f) Frames(1);
        ASSERT_TRUE(sw->bEnabled);
        Frames(60);
        whole("at rest");
        const float w = float(sz.w), h = float(sz.h);
        struct Target {
            const char* where;
            float x, y;  // screen pixels, y up
        };
        for (const Target t :
             {Target{"the left edge", 1, h / 2}, Target{"the right edge", w - 1, h / 2},
              Target{"the bottom-left corner", 1, 1}, Target{"the bottom-right corner", w - 1, 1},
              Target{"the bottom edge", w / 2, 1}, Target{"the top-right corner", w - 1, h - 1},
              Target{"the top edge", w * 0.3f, h - 1}}) {
            SCOPED_TRACE(t.where);
            rt::Input::Get().Push({rt::RawInput::Down, {t.x, t.y}});
            Frames(1);
            rt::Input::Get().Push({rt::RawInput::Up, {t.x, t.y}});
            Frames(1);
            EXPECT_TRUE(sw->bAnimation) << "the tap reached the swatter";
            for (int f = 0; f < 45; ++f) {  // the slide and the swing
                Frames(1);
                whole(t.where);
            }
            EXPECT_FALSE(sw->bAnimation);
        }
        TearDown();
    }
    rt::Screen::width = 1920;
    rt::Screen::height = 1080;
}

// Each baby wears one set's pictures, the lids of its blink and its sleep too: the home, the
// selection and the break scenes' babies once kept the first set's light lids, so a darker
// baby's shut eye showed a pale ring.
class ShippedBabies : public tst::EngineTest {};

TEST_F(ShippedBabies, EveryPictureOfABabyIsFromItsOwnSet) {
    UseShippedScenes();
    for (const char* scene :
         {"HomeScene", "SelectMinigame", "BreakTime", "Minigame 1", "Minigame 2", "Minigame 3",
          "Minigame 4", "Minigame 5A", "Minigame 5B", "Minigame 7", "Minigame 8"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        Frames(3);
        int babies = 0;
        std::vector<const rt::GameObject*> todo;
        for (const auto& root : rt::E().ActiveScene()->Roots()) todo.push_back(root.get());
        while (!todo.empty()) {
            const rt::GameObject* g = todo.back();
            todo.pop_back();
            if (g->Name() != "Baby") {
                for (const auto& c : g->Children()) todo.push_back(c.get());
                continue;
            }
            ++babies;
            std::vector<rt::Image*> pics;
            g->GetComponentsInChildren(pics, true);
            std::string set;  // "Baby/BabyN/" of the first picture
            for (const rt::Image* img : pics) {
                if (!img->sprite || img->sprite->path.rfind("Baby/Baby", 0) != 0) continue;
                const std::string own =
                    img->sprite->path.substr(0, img->sprite->path.find('/', 5) + 1);
                if (set.empty()) set = own;
                EXPECT_EQ(own, set) << img->gameObject()->Path() << " shows " << img->sprite->path;
            }
        }
        EXPECT_GT(babies, 0);
    }
}

}  // namespace
