// A one-colour picture stretched over the screen is drawn as a filled rectangle, on the real
// "Minigame 8" night shade: one fill covering the screen in the picture's colour times its tint,
// and the frame pixel for pixel the one the scaled copy of the picture draws, at any strength of
// the dim. Pictures of more than one colour stay copies.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

class NightShade : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(R().InitOffscreen(480, 270));
        UseShippedScenes();
        ASSERT_TRUE(rt::E().LoadSceneNow("Minigame 8"));
        Frames(80);  // the opening
        rt::GameObject* night = rt::E().Find("Canvas")->Find("Lamp/Night");
        ASSERT_NE(night, nullptr);
        shade_ = night->GetComponent<rt::Image>();
        ASSERT_NE(shade_, nullptr);
        ASSERT_NE(shade_->ActiveSprite(), nullptr);
    }
    void TearDown() override {
        R().Shutdown();
        EngineTest::TearDown();
    }
    static rt::Renderer& R() { return rt::Renderer::Get(); }
    static std::vector<uint32_t> Frame(std::vector<rt::DrawCall>* calls = nullptr) {
        R().RecordCalls(calls);
        R().Invalidate();
        R().Draw();
        R().RecordCalls(nullptr);
        std::vector<uint32_t> px(480 * 270);
        SDL_RenderReadPixels(R().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 480 * 4);
        return px;
    }
    rt::Image* shade_ = nullptr;
};

TEST_F(NightShade, IsOneFillOverTheScreenWithTheScaledCopysPixels) {
    rt::Sprite& sprite = const_cast<rt::Sprite&>(*shade_->ActiveSprite());
    Frames(1);
    R().Draw();  // its page decoded
    ASSERT_TRUE(sprite.flat) << "the night shade is one colour";
    for (float alpha : {1.0f, 0.5f, 0.25f}) {
        SCOPED_TRACE(alpha);
        shade_->color.a = alpha;
        std::vector<rt::DrawCall> calls;
        const std::vector<uint32_t> filled = Frame(&calls);
        const rt::DrawCall* fill = nullptr;
        for (const rt::DrawCall& c : calls)
            if (c.kind == rt::DrawCall::Fill && c.dst.w >= 480 && c.dst.h >= 270) fill = &c;
        ASSERT_NE(fill, nullptr);
        const SDL_Color k = sprite.flatColor;
        EXPECT_NEAR(fill->color.a, k.a * alpha, 1.0);
        EXPECT_NEAR(fill->color.r, k.r * shade_->color.r, 1.0);
        EXPECT_NEAR(fill->color.b, k.b * shade_->color.b, 1.0);
        sprite.flat = false;  // the same frame with the picture scaled over the screen
        std::vector<rt::DrawCall> copies;
        const std::vector<uint32_t> copied = Frame(&copies);
        sprite.flat = true;
        EXPECT_EQ(copies.size(), calls.size());
        size_t differ = 0;
        for (size_t i = 0; i < filled.size(); ++i) differ += filled[i] != copied[i];
        EXPECT_EQ(differ, 0u);
    }
}

TEST_F(NightShade, OnlyOneColourPicturesAreFlat) {
    Frames(1);
    R().Draw();
    int flat = 0, copies = 0;
    std::vector<rt::Image*> images;
    for (auto& root : rt::E().ActiveScene()->Roots()) root->GetComponentsInChildren<rt::Image>(images, true);
    for (rt::Image* img : images) {
        rt::SpriteRef s = img->ActiveSprite();
        if (!s || !s->Texture(R().Sdl())) continue;
        flat += s->flat;
        copies += !s->flat;
    }
    EXPECT_GE(flat, 1);     // the shade
    EXPECT_GE(copies, 10);  // the room, the baby, the lamp, the records: pictures
}

}  // namespace
