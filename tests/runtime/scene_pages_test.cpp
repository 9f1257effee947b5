// The shipped scenes load only their own picture pages: the art is packed by scene, so the first
// seconds of a scene upload the page of its own background and no other, and only the home
// scene uploads the page of the home scene's buttons.
#include <gtest/gtest.h>

#include <set>

#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "tests/runtime/TestScripts.h"

namespace {

class ScenePages : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedScenes();
        ASSERT_TRUE(rt::Renderer::Get().InitOffscreen(960, 540));
    }
    void TearDown() override {
        rt::SpriteLibrary::Get().ReleaseTextures();
        rt::Renderer::Get().Shutdown();
        EngineTest::TearDown();
    }
    // The pages of the sheet holding `sprite` that have a texture.
    static std::set<int> Uploaded(const std::string& sprite) {
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find(sprite);
        std::set<int> pages;
        if (!s) return pages;
        for (size_t i = 0; i < s->sheet->pages.size(); ++i)
            if (s->sheet->pages[i].texture) pages.insert(int(i));
        return pages;
    }
    static int PageOf(const std::string& sprite) {
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find(sprite);
        return s ? s->page : -1;
    }
};

TEST_F(ScenePages, AScenesFirstSecondsUploadItsOwnBackgroundPageAndNoOtherScenesButtons) {
    struct Case {
        const char* scene;
        const char* background;
        bool homeButtons;
    } cases[] = {
        {"HomeScene", "bg_home", true},       {"SelectMinigame", "bg_select", false},
        {"Minigame 1", "bg_dressing", false}, {"Minigame 2", "bg_bathroom", false},
        {"Minigame 5A", "bg_kitchen", false}, {"Minigame 6", "bg_playroom", false},
    };
    ASSERT_GE(PageOf("Backgrounds/bg_home"), 0);
    ASSERT_NE(PageOf("UI/btn_play"), PageOf("UI/btn_home")) << "the home scene's buttons apart";
    std::set<int> backgroundPages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        rt::SpriteLibrary::Get().ReleaseTextures();
        ASSERT_TRUE(rt::E().LoadSceneNow(c.scene));
        // past the opening curtain, while the scene is still on
        const int own = PageOf(std::string("Backgrounds/") + c.background);
        backgroundPages.insert(own);
        for (int i = 0; i < 120 && !Uploaded("Backgrounds/bg_home").count(own); ++i) {
            rt::E().Frame(1.0 / 60);
            ASSERT_EQ(rt::E().ActiveSceneName(), c.scene);
            rt::Renderer::Get().Draw();
        }
        EXPECT_EQ(Uploaded("Backgrounds/bg_home"), std::set<int>{own});
        EXPECT_EQ(Uploaded("UI/btn_play").count(PageOf("UI/btn_play")), c.homeButtons ? 1u : 0u);
    }
    EXPECT_EQ(backgroundPages.size(), std::size(cases)) << "each background on a page of its own";
}

}  // namespace
