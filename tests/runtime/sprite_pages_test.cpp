// Picture pages live while a scene wants them: at a scene change the pages only the leaving
// scene used are freed, a page both scenes use and the page of a persistent picture (the curtain)
// stay as they are, the new scene's shown pictures become textures at once, a picture that comes
// later loads at its first draw, and a freed page loads again for a draw or a hit test.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "tests/runtime/TestScripts.h"

namespace {

std::string Picture(const char* name, const char* sprite, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "rect": {"size": [400, 400]}, "components": [{"type": "Image", "sprite": ")" +
           sprite + R"("}]})";
}

// A canvas of pictures; `curtain`: a second canvas, "Curtain", with a picture of its own.
std::string SceneOf(const std::vector<std::string>& pictures, bool curtain = false) {
    std::string children;
    for (const std::string& p : pictures) children += (children.empty() ? "" : ",") + p;
    return R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}" +
           (curtain ? R"(, {"name": "Curtain", "components": [{"type": "Canvas"}], "children": [)" +
                          Picture("Halves", "Pages/Curtain/p") + "]}"
                    : "") +
           "]}";
}

class SpritePages : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // one sheet per letter, one 4x2 page each, its right half transparent
        for (const char* id : {"A", "B", "Shared", "Curtain", "Later"}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                        x < 2 ? 0xff336699u : 0x00336699u;
            std::filesystem::create_directories(assets_.Dir() / "sheets/Pages");
            IMG_SavePNG(s, (assets_.Dir() / "sheets/Pages" / (std::string(id) + ".png")).c_str());
            SDL_FreeSurface(s);
            assets_.Write("sheets/Pages/" + std::string(id) + ".json",
                          std::string(R"({"pages": [")") + id +
                              R"(.png"], "sprites": [{"name": "p", "rect": [0, 0, 4, 2]}]})");
        }
        scenes_["One"] =
            SceneOf({Picture("A", "Pages/A/p"), Picture("Shared", "Pages/Shared/p")}, true);
        scenes_["Two"] = SceneOf({Picture("B", "Pages/B/p"), Picture("Shared", "Pages/Shared/p"),
                                  Picture("Later", "Pages/Later/p", false)});
        // shown, but the first frame draws only A: B faded out, Shared off the screen
        scenes_["Faded"] =
            SceneOf({Picture("A", "Pages/A/p"),
                     R"({"name": "B", "rect": {"size": [400, 400]}, "components": [{"type": "Image",
                 "sprite": "Pages/B/p", "color": [1, 1, 1, 0]}]})",
                     R"({"name": "Shared", "rect": {"pos": [5000, 0], "size": [400, 400]},
                 "components": [{"type": "Image", "sprite": "Pages/Shared/p"}]})"});
        rt::E().sceneFactory = [this](const std::string& name) {
            rt::LoadReport report;
            auto s = rt::BuildScene(name, scenes_.at(name), name + ".json", report);
            EXPECT_TRUE(report.errors.empty()) << report.errors.front();
            return s;
        };
        ASSERT_TRUE(R().InitOffscreen(64, 36));
    }
    void TearDown() override {
        R().Shutdown();
        EngineTest::TearDown();
    }
    static rt::Renderer& R() { return rt::Renderer::Get(); }
    static void Load(const std::string& scene) {
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        rt::SpriteLibrary::Get().Preload(R().Sdl());  // as the game does when it draws every frame
    }
    static void Draw() {
        rt::E().Frame(1.0 / 60);
        R().Invalidate();
        R().Draw();
    }
    static std::vector<std::string> Resident() {
        std::vector<std::string> ids;
        for (const std::string& f : rt::SpriteLibrary::Get().ResidentPages())
            if (f.rfind("sheets/Pages/", 0) == 0) ids.push_back(f.substr(13, f.size() - 17));
        return ids;
    }
    static rt::SpriteRef Sprite(const std::string& id) {
        return rt::SpriteLibrary::Get().Find("Pages/" + id + "/p");
    }
    tst::TempAssets assets_;
    std::map<std::string, std::string> scenes_;
};

TEST_F(SpritePages, ASceneChangeFreesTheLeavingScenesPagesAndKeepsSharedAndPersistentOnes) {
    auto& lib = rt::SpriteLibrary::Get();
    Load("One");
    rt::E().DontDestroyOnLoad(rt::E().Find("Curtain"));  // the curtain stays for good
    Draw();
    EXPECT_EQ(Resident(), (std::vector<std::string>{"A", "Curtain", "Shared"}));
    SDL_Texture* shared = Sprite("Shared")->sheet->pages[0].texture;
    SDL_Texture* curtain = Sprite("Curtain")->sheet->pages[0].texture;
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(curtain, nullptr);

    Load("Two");
    // A is freed; B is a texture before any draw; the hidden picture waits for its first draw
    EXPECT_EQ(Resident(), (std::vector<std::string>{"B", "Curtain", "Shared"}));
    EXPECT_EQ(lib.Stats().textures, 3);
    EXPECT_EQ(lib.Stats().textureBytes, 3u * 4 * 2 * 4);
    EXPECT_NE(Sprite("B")->sheet->pages[0].texture, nullptr);
    EXPECT_EQ(Sprite("Shared")->sheet->pages[0].texture, shared) << "a shared page is kept as is";
    EXPECT_EQ(Sprite("Curtain")->sheet->pages[0].texture, curtain);

    rt::E().Find("Canvas")->Find("Later")->SetActive(true);
    Draw();
    EXPECT_EQ(Resident(), (std::vector<std::string>{"B", "Curtain", "Later", "Shared"}));

    // a freed page answers a hit test again (its pixels load back)
    EXPECT_FLOAT_EQ(Sprite("A")->AlphaAt(0.1f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Sprite("A")->AlphaAt(0.9f, 0.5f), 0.0f);

    Load("One");
    Draw();
    EXPECT_EQ(Resident(), (std::vector<std::string>{"A", "Curtain", "Shared"}));
    EXPECT_NE(Sprite("A")->sheet->pages[0].texture, nullptr) << "a freed page draws again";
    EXPECT_EQ(lib.Stats().textures, 3);
}

// A scene's first frame waits only for the pages it draws; its other shown pictures' pages come
// one a call after it (a frame each in the game), then there is nothing left to make.
TEST_F(SpritePages, TheFirstFrameMakesOnlyThePagesItDrawsAndTheRestFollowAPageAtATime) {
    auto& lib = rt::SpriteLibrary::Get();
    ASSERT_TRUE(rt::E().LoadSceneNow("Faded"));
    rt::E().Frame(1.0 / 60);
    std::vector<rt::SpriteRef> now = R().SpritesDrawnNext();
    EXPECT_EQ(now, std::vector<rt::SpriteRef>{Sprite("A")});
    EXPECT_EQ(lib.Preload(R().Sdl(), &now), 1);
    EXPECT_EQ(lib.Stats().textures, 1);
    EXPECT_NE(Sprite("A")->sheet->pages[0].texture, nullptr);
    EXPECT_EQ(lib.Preload(R().Sdl(), nullptr, 1), 1);
    EXPECT_EQ(lib.Preload(R().Sdl(), nullptr, 1), 1);
    EXPECT_EQ(lib.Preload(R().Sdl(), nullptr, 1), 0) << "every shown page has its texture";
    EXPECT_EQ(Resident(), (std::vector<std::string>{"A", "B", "Shared"}));
}

}  // namespace
