// Labels drawn with the game's font: a plain label in its colour, an outlined one as its
// outline's colour around a body of its own colour, and both still so after either is drawn
// anew (the outlined label has a font of its own, so neither disturbs the other); a new colour
// shows at once; labels rendered ahead on another thread draw the same, and one whose look
// changed before its draw is rendered for the new look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Assets.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/TestScripts.h"

namespace {

constexpr int kW = 384, kH = 216;  // one canvas unit is a fifth of a pixel

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Back", "rect": {"stretch": true},
      "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
     {"name": "Plain", "rect": {"pos": [-480, 0], "size": [600, 250]},
      "components": [{"type": "Text", "text": "HOME", "fontSize": 125, "color": [1, 0, 0, 1],
                      "alignment": "MiddleCenter"}]},
     {"name": "Outlined", "rect": {"pos": [480, 0], "size": [600, 250]},
      "components": [{"type": "Text", "text": "HOME", "fontSize": 125, "color": [1, 0, 0, 1],
                      "alignment": "MiddleCenter", "outlineColor": [0, 1, 0, 1],
                      "outlineWidth": 15}]}]}
]})";

class Labels : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());  // the shipped font
        ASSERT_TRUE(R().InitOffscreen(kW, kH));
        UseSceneText(kScene);
        ASSERT_TRUE(rt::E().LoadSceneNow("Labels"));
        Frames(1);
    }
    void TearDown() override {
        R().Shutdown();
        EngineTest::TearDown();
    }
    static rt::Renderer& R() { return rt::Renderer::Get(); }
    struct Counts {
        int red = 0, green = 0, blue = 0;
    };
    // strongly red, green and blue pixels of the left or right half of the frame
    static Counts Half(bool right) {
        std::vector<Uint32> px(kW * kH);
        SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        Counts c;
        for (int y = 0; y < kH; ++y)
            for (int x = right ? kW / 2 : 0; x < (right ? kW : kW / 2); ++x) {
                const int r = px[y * kW + x] >> 16 & 0xff, g = px[y * kW + x] >> 8 & 0xff,
                          b = px[y * kW + x] & 0xff;
                c.red += r > 200 && g < 60 && b < 60;
                c.green += g > 200 && r < 60 && b < 60;
                c.blue += b > 200 && r < 60 && g < 60;
            }
        return c;
    }
    static void Draw() {
        R().Invalidate();
        R().Draw();
    }
    static rt::Text* Label(const char* name) {
        return rt::E().Find("Canvas")->Find(name)->GetComponent<rt::Text>();
    }
};

TEST_F(Labels, APlainLabelIsItsColourAndAnOutlinedOneHasItsOutlineAroundIt) {
    if (!rt::GameFont(40)) GTEST_SKIP() << "no font in the assets";
    for (int round = 0; round < 3; ++round) {
        Draw();
        const Counts plain = Half(false), outlined = Half(true);
        EXPECT_GT(plain.red, 400) << "round " << round;
        EXPECT_EQ(plain.green, 0) << "round " << round;
        EXPECT_GT(outlined.red, 200) << "round " << round << ": the body";
        EXPECT_GT(outlined.green, 400) << "round " << round << ": the outline";
        // the same text (rounds 0 and 2): the body lies whole over its outline, as the plain
        // label shows it
        if (round != 1) {
            EXPECT_EQ(outlined.red, plain.red) << "round " << round;
        }
        // each in turn drawn anew: a changed text makes its label render again
        auto* t = rt::E()
                      .Find("Canvas")
                      ->Find(round % 2 ? "Plain" : "Outlined")
                      ->GetComponent<rt::Text>();
        t->text = round < 2 ? "HOMES" : "HOME";
    }
}

TEST_F(Labels, ANewColourShowsOnPlainAndOutlinedLabels) {
    if (!rt::GameFont(40)) GTEST_SKIP() << "no font in the assets";
    Draw();
    for (const char* name : {"Plain", "Outlined"}) Label(name)->color = {0, 0, 1, 1};
    Draw();
    EXPECT_EQ(Half(false).red, 0);
    EXPECT_GT(Half(false).blue, 400);
    EXPECT_EQ(Half(true).red, 0) << "the outlined label's body keeps its old colour";
    EXPECT_GT(Half(true).blue, 200);
    EXPECT_GT(Half(true).green, 400);
}

TEST_F(Labels, LabelsRenderedAheadDrawTheSameAndALookChangedSinceIsRenderedAnew) {
    if (!rt::GameFont(40)) GTEST_SKIP() << "no font in the assets";
    R().PrerenderLabels();
    Draw();
    const Counts plain = Half(false), outlined = Half(true);
    EXPECT_GT(plain.red, 400);
    EXPECT_EQ(outlined.red, plain.red);
    EXPECT_GT(outlined.green, 400);
    EXPECT_EQ(Label("Plain")->prerendered, nullptr) << "used by the draw";
    EXPECT_EQ(Label("Outlined")->prerendered, nullptr);

    // the same again drawn without rendering ahead: the very same frame
    std::vector<Uint32> ahead(kW * kH), now(kW * kH);
    SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, ahead.data(), kW * 4);
    for (const char* name : {"Plain", "Outlined"}) Label(name)->text = "HOME ";
    Draw();
    for (const char* name : {"Plain", "Outlined"}) Label(name)->text = "HOME";
    Draw();
    SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, now.data(), kW * 4);
    EXPECT_TRUE(ahead == now) << "a label rendered ahead differs from one rendered as drawn";

    // rendered ahead for "HOME" in red, then turned blue "HOMES" before the draw
    for (const char* name : {"Plain", "Outlined"}) Label(name)->text = "HOMES ";
    R().PrerenderLabels();
    for (const char* name : {"Plain", "Outlined"}) {
        Label(name)->text = "HOMES";
        Label(name)->color = {0, 0, 1, 1};
    }
    Draw();
    EXPECT_EQ(Half(false).red + Half(true).red, 0) << "a label drawn as it was rendered ahead";
    EXPECT_GT(Half(false).blue, plain.red) << "the longer text";
    EXPECT_GT(Half(true).blue, 200);
    EXPECT_EQ(Label("Plain")->prerendered, nullptr) << "the stale one is freed";
}

}  // namespace
