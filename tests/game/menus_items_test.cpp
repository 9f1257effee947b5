// The wearable-item catalogue: 70 keys in order, built once, menus by prefix, and the pictures
// of a menu looked up sheet by sheet (each sheet loaded once, unknown names left empty).
#include <gtest/gtest.h>

#include "menus/MenuItems.h"
#include "runtime/core/Assets.h"
#include "runtime/render/Sprite.h"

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

}  // namespace
