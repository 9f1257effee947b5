// Asset path guard: names from scene files land inside the assets folder or are refused with
// one log line; nothing a scene file says can reach a file outside the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "runtime/core/AssetPath.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace fs = std::filesystem;

namespace {

class AssetPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        top_ = fs::path(::testing::TempDir()) /
               ("nursery_assetpath_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(top_);
        root_ = top_ / "assets";
        fs::create_directories(root_ / "My" / "Textrues");
        std::ofstream(root_ / "My" / "Textrues" / "8") << "png";
        fs::create_directories(top_ / "outside");
        std::ofstream(top_ / "outside" / "secret.txt") << "secret";
        root_ = fs::canonical(root_);
    }
    void TearDown() override { fs::remove_all(top_); }
    fs::path top_, root_;
};

TEST_F(AssetPathTest, GoodPathsJoinUnderRoot) {
    struct Case {
        std::string_view in;
        fs::path want;  // relative to the root
    };
    const std::vector<Case> cases = {
        {"My/Textrues/8", "My/Textrues/8"},
        {"My/Textrues/not-cooked-yet.png", "My/Textrues/not-cooked-yet.png"},
        {"./My//Textrues/./8", "My/Textrues/8"},
        {"My/", "My"},
        {"%2e%2e/x", "%2e%2e/x"},  // percent-encoded dots are only a strange name
        {"My/%2E%2E%2Fetc", "My/%2E%2E%2Fetc"},
        {"Малыш/соска.png", "Малыш/соска.png"},
        {".hidden", ".hidden"},
        {"a.b/c.d.e", "a.b/c.d.e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        rt::LogCapture cap;
        auto got = rt::ResolveAssetPath(root_, c.in);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, root_ / c.want);
        EXPECT_TRUE(cap.lines.empty());
    }
    std::ifstream in(*rt::ResolveAssetPath(root_, "My/Textrues/8"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "png");
}

TEST_F(AssetPathTest, EvilPathsAreRefusedWithOneLine) {
    struct Case {
        std::string_view in;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {"..", "\"..\""},
        {"../x", "\"..\""},
        {"../outside/secret.txt", "\"..\""},
        {"a/../../x", "\"..\""},
        {"My/..", "\"..\""},
        {"My/Textrues/../../../outside", "\"..\""},
        {"/etc/passwd", "absolute"},
        {"//server/share/x", "absolute"},
        {"a\\..\\b", "backslash"},
        {"My\\Textrues\\8", "backslash"},
        {"C:x", "':'"},
        {"c:/windows/win.ini", "':'"},
        {"C:\\x", "backslash"},
        {"My/8:stream", "':'"},
        {std::string_view("My/8\0.png", 9), "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        rt::LogCapture cap;
        EXPECT_FALSE(rt::ResolveAssetPath(root_, c.in).has_value());
        ASSERT_EQ(cap.lines.size(), 1u);
        EXPECT_TRUE(cap.Contains("assets: refused path")) << cap.lines[0];
        EXPECT_TRUE(cap.Contains(c.why)) << cap.lines[0];
    }
}

TEST_F(AssetPathTest, LinksAreFollowedAndMustStayInside) {
    fs::create_symlink(top_ / "outside", root_ / "escape_dir");
    fs::create_symlink(top_ / "outside" / "secret.txt", root_ / "escape_file");
    fs::create_symlink(top_ / "outside" / "not-there", root_ / "dangling_out");
    fs::create_symlink("not-there-either", root_ / "dangling_in");
    fs::create_symlink("My/Textrues", root_ / "shortcut");  // relative, stays inside

    struct Case {
        std::string_view in;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"escape_dir", false},          {"escape_dir/secret.txt", false},
        {"escape_dir/new.png", false},  {"escape_file", false},
        {"dangling_out", false},        {"dangling_out/x", false},
        {"dangling_in", false},         {"shortcut/8", true},
        {"shortcut/missing.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        rt::LogCapture cap;
        auto got = rt::ResolveAssetPath(root_, c.in);
        EXPECT_EQ(got.has_value(), c.ok);
        EXPECT_EQ(cap.lines.size(), c.ok ? 0u : 1u);
        if (got) {
            EXPECT_EQ(got->parent_path(), root_ / "My" / "Textrues");
        }
    }
}

TEST_F(AssetPathTest, RootReachedThroughLinkOrRelativePath) {
    fs::create_symlink(root_, top_ / "assets_link");
    auto viaLink = rt::ResolveAssetPath(top_ / "assets_link", "My/Textrues/8");
    ASSERT_TRUE(viaLink.has_value());
    EXPECT_EQ(*viaLink, root_ / "My" / "Textrues" / "8");

    fs::path old = fs::current_path();
    fs::current_path(top_);
    auto relative = rt::ResolveAssetPath("assets", "My/Textrues/8");
    fs::current_path(old);
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(*relative, root_ / "My" / "Textrues" / "8");

    // A folder next to the root whose name merely starts with the root's name is still outside.
    fs::create_directories(top_ / "assets2");
    fs::create_symlink(top_ / "assets2", root_ / "sibling");
    EXPECT_FALSE(rt::ResolveAssetPath(root_, "sibling/x").has_value());
}

// The guard keeps what it learnt of plain folders; everything else is asked again at each call,
// so what changes on disk between two calls is seen.
TEST_F(AssetPathTest, WhatChangesOnDiskBetweenCallsIsSeen) {
    auto resolves = [&](std::string_view rel, bool& isFile) {
        rt::LogCapture cap;
        auto got = rt::ResolveAssetPath(root_, rel, isFile);
        EXPECT_EQ(cap.lines.size(), got ? 0u : 1u) << rel;
        return got;
    };
    bool isFile = true;
    // a folder that was missing, then appears as a link out of the root
    ASSERT_TRUE(resolves("late/x.png", isFile));
    EXPECT_FALSE(isFile);
    fs::create_symlink(top_ / "outside", root_ / "late");
    EXPECT_FALSE(resolves("late/x.png", isFile));
    EXPECT_FALSE(resolves("late/secret.txt", isFile));

    // a file that was plain, then is replaced by a link out of the root
    ASSERT_TRUE(resolves("My/Textrues/8", isFile));
    EXPECT_TRUE(isFile);
    fs::remove(root_ / "My" / "Textrues" / "8");
    fs::create_symlink(top_ / "outside" / "secret.txt", root_ / "My" / "Textrues" / "8");
    EXPECT_FALSE(resolves("My/Textrues/8", isFile));

    // a file written after it was looked for
    ASSERT_TRUE(resolves("My/Textrues/new.png", isFile));
    EXPECT_FALSE(isFile);
    std::ofstream(root_ / "My" / "Textrues" / "new.png") << "png";
    ASSERT_TRUE(resolves("My/Textrues/new.png", isFile));
    EXPECT_TRUE(isFile);

    // a link refused while its target was missing, accepted once the target is made inside
    fs::create_symlink("My/later", root_ / "pending");
    EXPECT_FALSE(resolves("pending/x.png", isFile));
    fs::create_directories(root_ / "My" / "later");
    std::ofstream(root_ / "My" / "later" / "x.png") << "png";
    auto got = resolves("pending/x.png", isFile);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, root_ / "My" / "later" / "x.png");
    EXPECT_TRUE(isFile);
}

TEST_F(AssetPathTest, IsFileFollowsLinksAndOnlyCountsRegularFiles) {
    fs::create_symlink("My/Textrues", root_ / "shortcut");
    fs::create_symlink("My/Textrues/8", root_ / "eight");
    struct Case {
        std::string_view in;
        bool isFile;
    };
    const std::vector<Case> cases = {
        {"My/Textrues/8", true}, {"shortcut/8", true},          {"eight", true},
        {"My/Textrues", false},  {"shortcut", false},           {".", false},
        {"My/none.png", false},  {"nothing/at/all.png", false},
    };
    for (int round = 0; round < 2; ++round) {  // the second time from what was kept
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.in));
            bool isFile = !c.isFile;
            ASSERT_TRUE(rt::ResolveAssetPath(root_, c.in, isFile).has_value());
            EXPECT_EQ(isFile, c.isFile);
        }
    }
}

TEST_F(AssetPathTest, RootsAreResolvedAgainWhenTheyChange) {
    // a relative root is the folder of that name where the game runs now
    fs::create_directories(top_ / "other" / "assets" / "My" / "Textrues");
    const fs::path other = fs::canonical(top_ / "other" / "assets");
    const fs::path old = fs::current_path();
    fs::current_path(top_);
    auto here = rt::ResolveAssetPath("assets", "My/Textrues/8");
    fs::current_path(top_ / "other");
    auto there = rt::ResolveAssetPath("assets", "My/Textrues/8");
    fs::current_path(old);
    ASSERT_TRUE(here && there);
    EXPECT_EQ(*here, root_ / "My" / "Textrues" / "8");
    EXPECT_EQ(*there, other / "My" / "Textrues" / "8");

    // a root reached through a link that is pointed elsewhere, then set again
    std::ofstream(other / "My" / "Textrues" / "8") << "other";
    const std::vector<fs::path> oldRoots = rt::Assets::Roots();
    const fs::path link = top_ / "current";
    fs::create_symlink(root_, link);
    rt::Assets::SetRoots({link});
    EXPECT_EQ(rt::Assets::ReadText("My/Textrues/8"), "png");
    fs::remove(link);
    fs::create_symlink(other, link);
    rt::Assets::SetRoots({link});
    EXPECT_EQ(rt::Assets::ReadText("My/Textrues/8"), "other");
    rt::Assets::SetRoots(oldRoots);
}

}  // namespace
