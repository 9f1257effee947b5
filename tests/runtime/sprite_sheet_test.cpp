// Picture sheets as the cooker writes them: a page loads from its raw copy when that is sound,
// a damaged raw copy is named once in the log and the PNG is decoded instead, hit-test alpha
// comes from whichever was loaded, and a damaged index is refused with one line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "runtime/core/Log.h"
#include "runtime/render/Sprite.h"
#include "tests/runtime/TestScripts.h"

namespace {

// A 4x2 page: the left half opaque, the right half with alpha `rightAlpha`.
SDL_Surface* MakePage(Uint8 rightAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            Uint32 a = x < 2 ? 255 : rightAlpha;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = (a << 24) | 0x00ff8040;
        }
    return s;
}

void WriteRaw(const std::filesystem::path& p, SDL_Surface* s, size_t cutTo = 0) {
    std::string bytes = "NPX1";
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
    };
    put(uint32_t(s->w));
    put(uint32_t(s->h));
    put(uint32_t(s->w * 4));
    for (int y = 0; y < s->h; ++y)
        bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch, size_t(s->w * 4));
    if (cutTo) bytes.resize(cutTo);
    std::ofstream(p, std::ios::binary) << bytes;
}

class SpriteSheets : public ::testing::Test {
  protected:
    // One sheet "T/<id>" whose PNG page has right-half alpha 0 and whose raw page has 128.
    void MakeSheet(const std::string& id, bool withRaw, size_t cutRawTo = 0) {
        std::filesystem::create_directories(assets_.Dir() / "sheets/T");
        SDL_Surface* png = MakePage(0);
        IMG_SavePNG(png, (assets_.Dir() / ("sheets/T/" + id + ".png")).c_str());
        SDL_FreeSurface(png);
        std::string raw;
        if (withRaw) {
            SDL_Surface* r = MakePage(128);
            WriteRaw(assets_.Dir() / ("sheets/T/" + id + ".npx"), r, cutRawTo);
            SDL_FreeSurface(r);
            raw = R"(, "raw": [")" + id + R"(.npx"])";
        }
        assets_.Write(
            "sheets/T/" + id + ".json",
            R"({"sheet": "T/)" + id + R"(", "pages": [")" + id + R"(.png"])" + raw +
                R"(, "sprites": [{"name": "dot", "page": 0, "rect": [0, 0, 4, 2], "size": [40, 20]}]})");
    }
    tst::TempAssets assets_;
};

TEST_F(SpriteSheets, ARawPageIsUsedWhenSoundAndItsAlphaAnswersHitTests) {
    MakeSheet("raw_ok", true);
    rt::SpriteRef s = rt::SpriteLibrary::Get().Find("T/raw_ok/dot");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size.x, 40);
    EXPECT_FLOAT_EQ(s->AlphaAt(0.1f, 0.5f), 1.0f);
    EXPECT_NEAR(s->AlphaAt(0.9f, 0.5f), 128 / 255.0f, 1e-6) << "alpha read from the raw copy";
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    EXPECT_NE(s->Texture(r), nullptr) << "uploaded straight from the raw page";
    EXPECT_NEAR(s->AlphaAt(0.9f, 0.5f), 128 / 255.0f, 1e-6) << "still answers after the upload";
    rt::SpriteLibrary::Get().ReleaseTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST_F(SpriteSheets, ADamagedRawPageIsNamedOnceAndThePngIsDecodedInstead) {
    MakeSheet("raw_cut", true, 30);
    rt::LogCapture cap;
    rt::SpriteRef s = rt::SpriteLibrary::Get().Find("T/raw_cut/dot");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->AlphaAt(0.9f, 0.5f), 0.0f) << "alpha of the PNG page";
    EXPECT_FLOAT_EQ(s->AlphaAt(0.1f, 0.5f), 1.0f);
    EXPECT_EQ(cap.Count("raw_cut.npx"), 1) << ::testing::PrintToString(cap.lines);
}

TEST_F(SpriteSheets, WithoutARawCopyThePngIsDecoded) {
    MakeSheet("png_only", false);
    rt::SpriteRef s = rt::SpriteLibrary::Get().Find("T/png_only/dot");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->AlphaAt(0.9f, 0.5f), 0.0f);
}

TEST_F(SpriteSheets, ADamagedIndexIsRefusedWithOneLineNamingIt) {
    struct Case {
        const char* id;
        const char* json;
    } cases[] = {
        {"bad_json", "{not json"},
        {"no_rect", R"({"pages": ["a.png"], "sprites": [{"name": "dot"}]})"},
        {"bad_page",
         R"({"pages": ["a.png"], "sprites": [{"name": "dot", "page": 3, "rect": [0, 0, 1, 1]}]})"},
        {"raw_count", R"({"pages": ["a.png"], "raw": [], "sprites": []})"},
    };
    for (auto& c : cases) {
        assets_.Write(std::string("sheets/T/") + c.id + ".json", c.json);
        rt::LogCapture cap;
        EXPECT_EQ(rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot"), nullptr)
            << c.id;
        EXPECT_EQ(cap.Count(std::string("sheets/T/") + c.id + ".json"), 1) << c.id;
        EXPECT_EQ(rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot"), nullptr)
            << c.id;
        EXPECT_EQ(cap.lines.size(), 1u) << "named once, not at every lookup: " << c.id;
    }
}

}  // namespace
