// A page with no transparent pixel (a background alone on its page) is copied without blending
// and, in the software renderer, cut to the screen where it reaches past it: the frame shows the
// same picture as a blended copy would, a page with transparency is still blended, and a faded
// background is blended again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/SceneLoader.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

constexpr int kW = 192, kH = 108;  // one canvas unit is a tenth of a pixel

// "Back": a 60x40 opaque gradient (red 4 a column, green 6 a row) drawn 240x130 pixels, past
// every edge of the screen. "Hole": an 8x8 page, transparent but for its white middle 4x4,
// drawn 40x40 in the middle.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Back", "rect": {"size": [2400, 1300]},
      "components": [{"type": "Image", "sprite": "Op/Solid/back"}]},
     {"name": "Hole", "rect": {"size": [400, 400]},
      "components": [{"type": "Image", "sprite": "Op/Holey/hole"}]}]}
]})";

void SavePage(const std::filesystem::path& file, int w, int h, Uint32 (*pixel)(int, int)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = pixel(x, y);
    std::filesystem::create_directories(file.parent_path());
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

class OpaquePages : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SavePage(assets_.Dir() / "sheets/Op/Solid.png", 60, 40, [](int x, int y) {
            return 0xff000000u | Uint32(x * 4) << 16 | Uint32(y * 6) << 8 | 0x40u;
        });
        SavePage(assets_.Dir() / "sheets/Op/Holey.png", 8, 8, [](int x, int y) {
            return x >= 2 && x < 6 && y >= 2 && y < 6 ? 0xffffffffu : 0x00ffffffu;
        });
        assets_.Write(
            "sheets/Op/Solid.json",
            R"({"pages": ["Solid.png"], "sprites": [{"name": "back", "rect": [0, 0, 60, 40]}]})");
        assets_.Write(
            "sheets/Op/Holey.json",
            R"({"pages": ["Holey.png"], "sprites": [{"name": "hole", "rect": [0, 0, 8, 8]}]})");
        ASSERT_TRUE(R().InitOffscreen(kW, kH));
        UseSceneText(kScene);
        ASSERT_TRUE(rt::E().LoadSceneNow("Opaque"));
        Frames(1);
    }
    void TearDown() override {
        R().Shutdown();
        EngineTest::TearDown();
    }
    static rt::Renderer& R() { return rt::Renderer::Get(); }
    // draws the frame; the calls it made
    static std::vector<rt::DrawCall> Draw() {
        std::vector<rt::DrawCall> calls;
        R().RecordCalls(&calls);
        R().Invalidate();
        R().Draw();
        R().RecordCalls(nullptr);
        return calls;
    }
    static std::vector<Uint32> Pixels() {
        std::vector<Uint32> p(kW * kH);
        SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), kW * 4);
        return p;
    }
    static SDL_Texture* TextureOf(const char* sprite) {
        return rt::SpriteLibrary::Get().Find(sprite)->Texture(R().Sdl());
    }
    static const rt::DrawCall* CallFor(const std::vector<rt::DrawCall>& calls, const char* sprite) {
        SDL_Texture* t = TextureOf(sprite);
        for (const rt::DrawCall& c : calls)
            if (c.texture == t) return &c;
        return nullptr;
    }
    // The background's pixel at screen (x, y) as the gradient gives it: within a source pixel.
    static bool BackgroundAt(Uint32 px, int x, int y) {
        const int col = (x + 24) / 4, row = (y + 11) * 40 / 130;  // 240x130 from (-24, -11)
        const int r = int(px >> 16 & 0xff), g = int(px >> 8 & 0xff);
        return std::abs(r - col * 4) <= 4 && std::abs(g - row * 6) <= 6;
    }
    tst::TempAssets assets_;
};

TEST_F(OpaquePages, AnOpaquePageIsCopiedUnblendedCutToTheScreenAndShowsTheSamePicture) {
    const std::vector<rt::DrawCall> calls = Draw();
    const rt::DrawCall* back = CallFor(calls, "Op/Solid/back");
    const rt::DrawCall* hole = CallFor(calls, "Op/Holey/hole");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(rt::SpriteLibrary::Get().Find("Op/Solid/back")->OnOpaquePage());
    EXPECT_FALSE(rt::SpriteLibrary::Get().Find("Op/Holey/hole")->OnOpaquePage());
    EXPECT_EQ(back->blend, SDL_BLENDMODE_NONE);
    EXPECT_EQ(hole->blend, SDL_BLENDMODE_BLEND) << "transparent pixels need blending";
    // the copy reaches no further than the screen, and shows the part of the page on it
    EXPECT_GE(back->dst.x, 0);
    EXPECT_GE(back->dst.y, 0);
    EXPECT_LE(back->dst.x + back->dst.w, kW);
    EXPECT_LE(back->dst.y + back->dst.h, kH);
    EXPECT_NEAR(back->src.x, 6, 1);  // 24 of 240 pixels cut on the left: 6 of 60 columns
    EXPECT_NEAR(back->src.w, 48, 1);
    EXPECT_NEAR(back->src.y, 3, 1);
    EXPECT_NEAR(back->src.h, 33, 1);

    const std::vector<Uint32> px = Pixels();
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inHole = x >= 76 && x < 116 && y >= 34 && y < 74;
            const bool white = x >= 87 && x < 105 && y >= 45 && y < 63;  // the middle, inset
            if (white) {
                wrong += (px[y * kW + x] & 0xffffff) != 0xffffffu;
            } else if (!inHole || x < 84 || x >= 108 || y < 42 || y >= 66) {
                wrong += !BackgroundAt(px[y * kW + x], x, y);
            }
        }
    EXPECT_EQ(wrong, 0) << "pixels that are neither the background's nor the white middle's";
    EXPECT_TRUE(BackgroundAt(px[54 * kW + 79], 79, 54)) << "the background shows through the hole";
}

TEST_F(OpaquePages, AFadedOpaquePageIsBlendedAgain) {
    Draw();
    auto* img = rt::E().Find("Canvas")->Find("Back")->GetComponent<rt::Image>();
    img->color.a = 0.5f;
    const std::vector<rt::DrawCall> calls = Draw();
    const rt::DrawCall* back = CallFor(calls, "Op/Solid/back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->blend, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(back->color.a, 128);
    // half the gradient over the camera's background: not the gradient itself
    const Uint32 corner = Pixels()[kW - 1];
    EXPECT_FALSE(BackgroundAt(corner, kW - 1, 0)) << std::hex << corner;
    img->color.a = 1;
    EXPECT_EQ(CallFor(Draw(), "Op/Solid/back")->blend, SDL_BLENDMODE_NONE) << "opaque again";
}

}  // namespace
