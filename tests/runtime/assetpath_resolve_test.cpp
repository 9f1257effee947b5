// Asset path guard: names from scene files land inside the assets folder or are refused with
// one log line; nothing a scene file says can reach a file outside the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "runtime/core/AssetPath.h"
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

}  // namespace
