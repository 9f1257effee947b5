// The renderer draws a frame only when something on screen changed since the last drawn one
// (every kind of change a scene can make is one row of the table), leaves the target as it was
// otherwise, and draws nothing under an opaque picture that covers the whole screen. The SDL
// calls it records for the benchmarks, played again bare, draw the very same frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bench/replay.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/TestScripts.h"

namespace {

// 192x108 offscreen: one canvas unit is a tenth of a pixel, the centre is pixel (96, 54).
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Back", "rect": {"stretch": true},
      "components": [{"type": "Image", "color": [0, 0, 1, 1]}]},
     {"name": "Red", "rect": {"pos": [0, 0], "size": [200, 200]},
      "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
     {"name": "Group", "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Green", "rect": {"pos": [-600, 0], "size": [200, 200]},
         "components": [{"type": "Image", "color": [0, 1, 0, 1]}]}]},
     {"name": "Bar", "rect": {"pos": [600, 0], "size": [200, 100]},
      "components": [{"type": "Image", "color": [1, 1, 0, 1], "imageType": "Filled"}]},
     {"name": "Label", "rect": {"pos": [0, 400], "size": [800, 200]},
      "components": [{"type": "Text", "text": "hello"}]},
     {"name": "Cover", "active": false, "rect": {"stretch": true},
      "components": [{"type": "Image", "color": [1, 1, 1, 1]}]}]}
]})";

// Compares the renderer's count of drawn frames before and after a draw, and reads pixels back
// from a small offscreen target to see what was drawn. SetUp loads the scene and draws it once, so
// a test starts with a finished picture on the target and no change waiting. The tests then alter
// objects through Find, let FrameDraws run one turn of the loop, and check its answer, the pixels
// or the number of draw calls. The renderer is a single shared instance, so TearDown shuts it down
// before the base fixture goes.
class Redraw : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(R().InitOffscreen(192, 108));
        UseSceneText(kScene);
        ASSERT_TRUE(rt::E().LoadSceneNow("Redraw"));
        Frames(1);
        // Without this draw the first FrameDraws of a test would meet a scene not yet drawn and
        // report a change that no test made. It also leaves drawCalls at the count for the
        // untouched scene, which the cover test reads first.
        R().Draw();
    }
    void TearDown() override {
        R().Shutdown();
        EngineTest::TearDown();
    }
    static rt::Renderer& R() { return rt::Renderer::Get(); }
    // Cuts the seven characters of "Canvas/" off and looks the rest up below the canvas, so
    // "Canvas/Group/Green" is searched as "Group/Green". The prefix itself is not checked, and a
    // path of fewer than seven characters makes substr throw.
    static rt::GameObject* Find(const std::string& path) {  // "Canvas/..."
        return rt::E().Find("Canvas")->Find(path.substr(7));
    }
    // The mask drops the alpha byte: opaque red, 0xffff0000, comes back as 0xff0000.
    static uint32_t Pixel(int x, int y) {
        uint32_t p = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(R().Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xffffff;
    }
    // Alpha is kept here, so comparing two results compares all four bytes of each pixel. The
    // pitch is 192 * 4 = 768 bytes, rows packed without a gap.
    static std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> p(192 * 108);
        SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 192 * 4);
        return p;
    }
    // one frame of the loop; true when it drew
    static bool FrameDraws() {
        Frames(1);
        // Read after Frames has run, so that only the Draw below can move the count.
        uint64_t before = R().framesDrawn;
        R().Draw();
        return R().framesDrawn == before + 1;
    }
};

TEST_F(Redraw, AStaticScreenDrawsNothingAndEveryChangeDraws) {
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(FrameDraws()) << "frame " << i << " of a still screen";
    EXPECT_EQ(Pixel(96, 54), 0xff0000u) << "the target keeps the last drawn frame";

    using Change = std::function<void()>;
    // The changes pile up on one scene and are not undone, so the order of rows matters:
    // "disabled" has to come before "enabled", and Red is enabled again before its rect size
    // changes. A new row must set a value that differs from what the rows above left.
    struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"move",
         [] {
             Find("Canvas/Red")->SetLocalPosition({50, 0, 0});
         }},
        {"scale",
         [] {
             Find("Canvas/Red")->SetLocalScale({2, 2, 1});
         }},
        {"rotate", [] { Find("Canvas/Red")->SetLocalRotation(30); }},
        {"colour", [] { Find("Canvas/Red")->GetComponent<rt::Image>()->color.g = 0.5f; }},
        {"group alpha",
         [] { Find("Canvas/Group")->GetComponent<rt::CanvasGroup>()->alpha = 0.5f; }},
        {"fill", [] { Find("Canvas/Bar")->GetComponent<rt::Image>()->fillAmount = 0.5f; }},
        {"preserve aspect",
         [] { Find("Canvas/Bar")->GetComponent<rt::Image>()->preserveAspect = true; }},
        {"text", [] { Find("Canvas/Label")->GetComponent<rt::Text>()->text = "bye"; }},
        {"font size", [] { Find("Canvas/Label")->GetComponent<rt::Text>()->fontSize = 20; }},
        {"inactive", [] { Find("Canvas/Group/Green")->SetActive(false); }},
        {"disabled", [] { Find("Canvas/Red")->GetComponent<rt::Image>()->SetEnabled(false); }},
        {"enabled", [] { Find("Canvas/Red")->GetComponent<rt::Image>()->SetEnabled(true); }},
        {"rect size",
         [] {
             Find("Canvas/Red")->RectT().sizeDelta = {300, 300};
         }},
        {"resize", [] { R().Resize(192, 108); }},
        {"exposed", [] { R().Invalidate(); }},
        {"camera",
         [] {
             // The opaque blue Back is stretched over the whole canvas and hides this colour, yet
             // the change still has to cause a draw.
             rt::Camera::Main()->background = {0, 0, 0, 1};
         }},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_TRUE(FrameDraws()) << c.what;
        // A second frame with no change must stay undrawn, which shows the renderer took the new
        // state as its point of comparison and does not go on drawing after one change.
        EXPECT_FALSE(FrameDraws()) << c.what << ": the frame after is still again";
    }
}

TEST_F(Redraw, TheDrawnFrameShowsTheChange) {
    // Red is 200 units or 20 pixels wide around the centre, from about x = 86 to 106, so pixel
    // (96, 54) lies well inside it.
    EXPECT_EQ(Pixel(96, 54), 0xff0000u);
    Find("Canvas/Red")->SetActive(false);
    ASSERT_TRUE(FrameDraws());
    EXPECT_EQ(Pixel(96, 54), 0x0000ffu) << "the background shows where the red square was";
}

TEST_F(Redraw, NothingUnderAnOpaqueFullScreenPictureIsDrawn) {
    // Comes from the frame drawn in SetUp: Back, Red, Green and Bar make four calls, and the label
    // adds to them if its font is there. Cover is still inactive and not counted.
    int all = R().drawCalls;
    ASSERT_GE(all, 4);  // the texts too where the font is found
    Find("Canvas/Cover")->SetActive(true);
    ASSERT_TRUE(FrameDraws());
    EXPECT_EQ(R().drawCalls, 1) << "only the cover";
    EXPECT_EQ(Pixel(96, 54), 0xffffffu);
    // Just under opaque is enough to bring everything below back: the earlier calls plus one for
    // the cover itself.
    Find("Canvas/Cover")->GetComponent<rt::Image>()->color.a = 0.99f;
    ASSERT_TRUE(FrameDraws());
    EXPECT_EQ(R().drawCalls, all + 1) << "a see-through cover hides nothing";
    // Alpha goes back to 1 first, so that the size alone decides the next result. A width 20 units
    // short is 2 pixels in all.
    Find("Canvas/Cover")->GetComponent<rt::Image>()->color.a = 1;
    Find("Canvas/Cover")->RectT().sizeDelta = {-20, 0};  // a pixel short of each side
    ASSERT_TRUE(FrameDraws());
    EXPECT_EQ(R().drawCalls, all + 1) << "a cover short of the edges hides nothing";
}

TEST_F(Redraw, TheRecordedCallsReplayedBareDrawTheSameFrame) {
    // A half-filled bar, a see-through square and a faded group make the replay reproduce partial
    // and blended drawing, not just plain opaque rectangles.
    Find("Canvas/Bar")->GetComponent<rt::Image>()->fillAmount = 0.5f;
    Find("Canvas/Red")->GetComponent<rt::Image>()->color = {1, 0.5f, 0, 0.6f};
    Find("Canvas/Group")->GetComponent<rt::CanvasGroup>()->alpha = 0.5f;
    std::vector<rt::DrawCall> calls;
    R().RecordCalls(&calls);
    ASSERT_TRUE(FrameDraws());
    // Ends the recording into the local vector; the extra frame drawn further down checks that
    // nothing more is added to it.
    R().RecordCalls(nullptr);
    ASSERT_GE(calls.size(), size_t(R().drawCalls));
    const std::vector<uint32_t> drawn = Pixels();
    const size_t recorded = calls.size();
    R().Invalidate();
    R().Draw();
    EXPECT_EQ(calls.size(), recorded) << "a frame drawn after the recording ended was kept";

    // Wipes the target to opaque black, so the picture compared below can only come from the
    // replayed calls and not from the frame left there.
    SDL_SetRenderDrawColor(R().Sdl(), 0, 0, 0, 255);
    SDL_RenderClear(R().Sdl());
    bench::ReplayCalls(R().Sdl(), calls);
    EXPECT_TRUE(Pixels() == drawn) << "the bare replay drew another picture";
}

}  // namespace
