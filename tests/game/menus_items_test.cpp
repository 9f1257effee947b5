// The wearable-item catalogue: 70 keys in order, built once, menus by prefix, and the pictures
// of a menu looked up sheet by sheet (each sheet loaded once, unknown names left empty).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "menus/MenuItems.h"
#include "runtime/core/Assets.h"
#include "runtime/render/Sprite.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::MenuItems;

TEST(ItemCatalogue, SeventyEntriesInKeyOrderBuiltOnce) {
    MenuItems a;
    MenuItems b;
    ASSERT_EQ(MenuItems::mitd.size(), 70u);
    EXPECT_EQ(MenuItems::mitd[0].first, "M01_01");
    EXPECT_EQ(MenuItems::mitd[69].first, "M07_05");
    const auto* d = MenuItems::mitd.Find("M01_12");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Atlas, "diaper");
    EXPECT_EQ(d->Name, "diaper_12");
    EXPECT_EQ(d->ImgeSize.x, 220);
    const auto* s = MenuItems::mitd.Find("M03_10");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ButtonImgName, "diaper-2/icon_socks_10");
    EXPECT_EQ(s->Atlas, "diaper-2");
    EXPECT_EQ(s->Name, "socks_10");
    const auto* o = MenuItems::mitd.Find("M02_10");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Atlas, "diaper");
    EXPECT_EQ(o->Name, "10");
    const auto* p = MenuItems::mitd.Find("M06_16");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "");
    EXPECT_EQ(p->ImgeSize.x, 20);
}

TEST(ItemCatalogue, MenusByPrefix) {
    MenuItems m;
    struct Case {
        int menu;
        size_t count;
        const char* first;
    };
    for (Case c : {Case{1, 12, "M01_01"}, Case{2, 10, "M02_01"}, Case{3, 10, "M03_01"},
                   Case{4, 9, "M04_01"}, Case{7, 5, "M07_01"}, Case{8, 0, ""}}) {
        auto menu = m.ReturmMenu(c.menu);
        ASSERT_EQ(menu.size(), c.count) << "menu " << c.menu;
        if (c.count) {
            EXPECT_EQ(menu[0].first, c.first);
        }
    }
}

TEST(ItemCatalogue, MenuImagesPlaceholdersAndEmptyRequests) {
    MenuItems m;
    std::vector<rt::SpriteRef> images{nullptr, nullptr};
    m.ReturnMenuImages(5, images, 8);
    ASSERT_EQ(images.size(), 8u);
    for (auto* s : images) EXPECT_EQ(s, nullptr);
    m.ReturnMenuImages(1, images, 0);
    EXPECT_TRUE(images.empty());
}

// The game's own sheets: every item of menus 1 to 4 and every socks button picture is there,
// drawn at the size the item is dragged at (so it sits on the baby as it was drawn). The sprite
// library keeps the sheets it has read for the whole process, so this runs in a process of its
// own (as ctest runs every case) or before the small sheets below.
class ShippedCatalogue : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
    }
};

TEST_F(ShippedCatalogue, EveryItemHasItsPictureAtItsDragSize) {
    MenuItems m;
    for (auto [menu, count] :
         {std::pair{1, 12}, std::pair{2, 10}, std::pair{3, 10}, std::pair{4, 9}}) {
        SCOPED_TRACE("menu " + std::to_string(menu));
        std::vector<rt::SpriteRef> images;
        m.ReturnMenuImages(menu, images, count);
        ASSERT_EQ(images.size(), size_t(count));
        for (int p = 1; p <= count; ++p) {
            const auto* d = MenuItems::mitd.Find(MenuItems::Key(menu, p));
            ASSERT_NE(d, nullptr);
            rt::SpriteRef s = images[size_t(p - 1)];
            ASSERT_NE(s, nullptr) << MenuItems::Key(menu, p);
            EXPECT_EQ(s->path, "MenuItems/" + d->Atlas + "/" + d->Name);
            EXPECT_NEAR(s->size.x, d->ImgeSize.x, 0.5) << s->path;
            EXPECT_NEAR(s->size.y, d->ImgeSize.y, 0.5) << s->path;
            if (!d->ButtonImgName.empty()) {
                EXPECT_NE(rt::SpriteLibrary::Get().Find("MenuItems/" + d->ButtonImgName), nullptr)
                    << d->ButtonImgName;
            }
        }
    }
}

// The socks buttons show the pair whole: nothing of it touches the picture's edges (the pair
// was drawn wider than its button and lost the outer side of each sock, in the strip and on
// the right-hand menu's socks button).
TEST_F(ShippedCatalogue, TheSocksButtonPicturesAreNotCutAtTheirEdges) {
    for (int n = 1; n <= 10; ++n) {
        const std::string path = "MenuItems/diaper-2/icon_socks_" + std::to_string(n);
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find(path);
        ASSERT_NE(s, nullptr) << path;
        const float du = 0.5f / float(s->rect.w), dv = 0.5f / float(s->rect.h);
        float left = 0, right = 0, bottom = 0, top = 0, inside = 0;
        for (int i = 0; i <= 40; ++i) {
            const float t = float(i) / 40;
            left = std::max(left, s->AlphaAt(du, t));
            right = std::max(right, s->AlphaAt(1 - du, t));
            bottom = std::max(bottom, s->AlphaAt(t, dv));
            top = std::max(top, s->AlphaAt(t, 1 - dv));
            inside = std::max(inside, s->AlphaAt(0.3f + 0.4f * t, 0.5f));  // the pair is there
        }
        EXPECT_LT(left, 0.05f) << path;
        EXPECT_LT(right, 0.05f) << path;
        EXPECT_LT(bottom, 0.05f) << path;
        EXPECT_LT(top, 0.05f) << path;
        EXPECT_GT(inside, 0.9f) << path;
    }
}

// Three small sheets in a temporary assets folder: "MenuItems/<sheet>" with the named pictures.
void WriteSheet(const tst::TempAssets& assets, const std::string& sheet,
                const std::vector<std::string>& names) {
    std::filesystem::create_directories(assets.Dir() / "sheets/MenuItems");
    SDL_Surface* page =
        SDL_CreateRGBSurfaceWithFormat(0, 8 * int(names.size()), 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page, nullptr, 0xffffffff);
    IMG_SavePNG(page, (assets.Dir() / ("sheets/MenuItems/" + sheet + ".png")).c_str());
    SDL_FreeSurface(page);
    std::string sprites;
    for (size_t i = 0; i < names.size(); ++i)
        sprites += std::string(i ? "," : "") + R"({"name": ")" + names[i] +
                   R"(", "page": 0, "rect": [)" + std::to_string(8 * i) + ", 0, 8, 8]}";
    assets.Write("sheets/MenuItems/" + sheet + ".json",
                 R"({"sheet": "MenuItems/)" + sheet + R"(", "pages": [")" + sheet +
                     R"(.png"], "sprites": [)" + sprites + "]}");
}

// Each menu's pictures come from the sheets its entries name, in the order first met; a name
// found in a later sheet of the same call wins over an earlier one; the rest stay empty.
TEST(ItemCatalogue, MenuPicturesAreLookedUpSheetBySheet) {
    tst::TempAssets assets;
    WriteSheet(assets, "diaper",
               {"diaper_1", "diaper_5", "diaper_12", "socks_2", "socks_5", "10", "bib_4"});
    WriteSheet(assets, "diaper-2", {"socks_4", "socks_5", "socks_10", "bib_1", "diaper_2"});
    WriteSheet(assets, "Onesie", {"1", "2", "socks_3"});
    struct Case {
        int menu, length;
        std::map<int, std::string> pictures;  // slot -> sheet/name; every other slot empty
        int sheetsRead;                       // index files read for the first time
    };
    MenuItems m;
    const int before = rt::SpriteLibrary::Get().sheetLoads;
    int read = 0;
    for (const Case& c : std::vector<Case>{
             {1, 12, {{0, "diaper/diaper_1"}, {4, "diaper/diaper_5"}, {11, "diaper/diaper_12"}}, 1},
             {3,
              10,
              {{1, "diaper/socks_2"},
               {3, "diaper-2/socks_4"},
               {4, "diaper-2/socks_5"},
               {9, "diaper-2/socks_10"}},
              1},
             {2, 10, {{0, "Onesie/1"}, {1, "Onesie/2"}, {9, "diaper/10"}}, 1},
             {4, 9, {{0, "diaper-2/bib_1"}, {3, "diaper/bib_4"}}, 0}}) {
        SCOPED_TRACE("menu " + std::to_string(c.menu));
        std::vector<rt::SpriteRef> images;
        m.ReturnMenuImages(c.menu, images, c.length);
        ASSERT_EQ(images.size(), size_t(c.length));
        for (int k = 0; k < c.length; ++k) {
            auto want = c.pictures.find(k);
            if (want == c.pictures.end()) {
                EXPECT_EQ(images[k], nullptr) << "slot " << k;
                continue;
            }
            ASSERT_NE(images[k], nullptr) << "slot " << k;
            EXPECT_EQ(images[k]->path, "MenuItems/" + want->second) << "slot " << k;
        }
        read += c.sheetsRead;
        EXPECT_EQ(rt::SpriteLibrary::Get().sheetLoads - before, read);
    }
}

}  // namespace
