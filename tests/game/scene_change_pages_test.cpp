// Picture pages by scene on the shipped scenes and a real offscreen renderer: a scene change
// frees the pages only the leaving scene used (textures and pixels), and the scene that comes
// back holds its own pages again, not the left scene's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

class SceneChangePages : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::Renderer::Get().InitOffscreen(320, 180));
    }
    void TearDown() override {
        rt::Renderer::Get().Shutdown();
        EngineTest::TearDown();
    }
    // The scene in, a few frames played and drawn, as the game does behind its curtain.
    static void Show(const std::string& scene) {
        ASSERT_TRUE(rt::E().LoadSceneNow(scene)) << scene;
        for (int i = 0; i < 3; ++i) {
            Frames(1);
            rt::Renderer::Get().Invalidate();
            rt::Renderer::Get().Draw();
        }
    }
    static std::vector<std::string> Pages() { return rt::SpriteLibrary::Get().ResidentPages(); }
    static std::vector<std::string> Minus(const std::vector<std::string>& a,
                                          const std::vector<std::string>& b) {
        std::vector<std::string> out;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    }
};

TEST_F(SceneChangePages, ASceneChangeFreesThePagesOnlyTheLeavingSceneUsed) {
    auto& lib = rt::SpriteLibrary::Get();
    Show("HomeScene");
    const rt::PageStats home = lib.Stats();
    const std::vector<std::string> homePages = Pages();
    ASSERT_GT(home.textures, 0) << "the home scene draws pictures";

    Show("Minigame 6");
    const rt::PageStats toys = lib.Stats();
    const std::vector<std::string> toyPages = Pages();
    ASSERT_GT(toys.textures, 0);
    // the home scene's own pages are gone; the playroom's are there
    const std::vector<std::string> gone = Minus(homePages, toyPages);
    ASSERT_FALSE(gone.empty()) << "the two scenes share every page: nothing to free";
    EXPECT_FALSE(Minus(toyPages, homePages).empty());
    EXPECT_TRUE(std::find(toyPages.begin(), toyPages.end(), "sheets/Toys.png") != toyPages.end());
    // held: the playroom's textures, not the home scene's as well
    const int toysOnly = int(Minus(toyPages, homePages).size());
    EXPECT_LT(toys.textures, home.textures + toysOnly);

    Show("HomeScene");
    // back home: the first visit's pages again, the playroom's toys freed, nothing else added
    const std::vector<std::string> again = Pages();
    EXPECT_TRUE(Minus(homePages, again).empty()) << ::testing::PrintToString(again);
    EXPECT_TRUE(std::find(again.begin(), again.end(), "sheets/Toys.png") == again.end());
    std::vector<std::string> either;
    std::set_union(homePages.begin(), homePages.end(), toyPages.begin(), toyPages.end(),
                   std::back_inserter(either));
    EXPECT_TRUE(Minus(again, either).empty()) << ::testing::PrintToString(again);
    EXPECT_LT(lib.Stats().textures, int(either.size()));
}

}  // namespace
