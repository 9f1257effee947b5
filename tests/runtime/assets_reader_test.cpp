// The asset reader: the roots are found at run time (a root's roots.txt names more), every read
// goes through the path guard, the first root that has a file wins (an empty file too: it is
// an asset of no bytes), and whole files are mapped from a folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace {
namespace fs = std::filesystem;

TEST(AssetReader, RootsComeFromTheFolderAndItsRootsFile) {
    tst::TempAssets a;  // a scratch folder: a/first, a/second, a/third
    const fs::path first = a.Dir() / "first", second = a.Dir() / "second",
                   third = a.Dir() / "third";
    for (const fs::path& d : {first, second, third}) fs::create_directories(d);
    // relative lines are relative to the root; comments, blanks and loops are skipped
    std::ofstream(first / "roots.txt") << "# more\n\n../second\n" << third.string() << "\n";
    std::ofstream(second / "roots.txt") << "../first\n";
    auto roots = rt::Assets::FindRoots(first.string());
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], first);
    EXPECT_EQ(fs::weakly_canonical(roots[1]), fs::weakly_canonical(second));
    EXPECT_EQ(roots[2], third);
    EXPECT_EQ(rt::Assets::FindRoots(first.string(), a.Dir()).front(), a.Dir()) << "first wins";

    // beside the binary: this test binary's own assets folder, with the game's scenes behind it
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    EXPECT_TRUE(rt::Assets::Exists("scenes/HomeScene.json"));
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(rt::Assets::Roots().front(), fs::path(base) / "assets");
    SDL_free(base);
}

// A roots.txt that is a named pipe, or that names far too many folders, neither holds nor slows
// the start: the pipe is not read, a file is read up to 64 KB and a long list stops at 16
// folders, each said in one line.
TEST(AssetReader, ARootsFileIsReadOnlyWhenRegularAndOnlyAsFarAsTheLimit) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;  // roots.txt of the first root
        size_t roots;
        const char* line;  // part of the one line
    } cases[] = {
        {"a named pipe",
         [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, 1,
         "roots.txt: not a regular file"},
        {"200,000 folders",
         [](const fs::path& f) {
             std::ofstream out(f);
             for (int i = 0; i < 200000; ++i) out << "more" << i << "\n";
         },
         16, "more than 16 asset folders"},
        {"one long line",
         [](const fs::path& f) { std::ofstream(f) << "../second\n" << std::string(1 << 20, 'x'); },
         2, "roots.txt: longer than 64 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tst::TempAssets a;
        const fs::path first = a.Dir() / "first";
        fs::create_directories(first);
        fs::create_directories(a.Dir() / "second");
        c.plant(first / "roots.txt");
        rt::LogCapture cap;
        auto roots = rt::Assets::FindRoots(first.string());
        EXPECT_EQ(roots.size(), c.roots);
        EXPECT_EQ(cap.Count(c.line), 1) << ::testing::PrintToString(cap.lines);
        EXPECT_EQ(cap.lines.size(), 1u) << ::testing::PrintToString(cap.lines);
    }
}

TEST(AssetReader, EveryReadGoesThroughTheGuardAndTheFirstRootWins) {
    tst::TempAssets a;
    const fs::path one = a.Dir() / "one", two = a.Dir() / "two";
    a.Write("one/text/a.txt", "from one");
    a.Write("two/text/a.txt", "from two");
    a.Write("two/text/b.txt", "only two");
    a.Write("secret.txt", "outside");
    rt::Assets::SetRoots({one, two});
    EXPECT_EQ(rt::Assets::ReadText("text/a.txt"), "from one");
    EXPECT_EQ(rt::Assets::ReadText("text/b.txt"), "only two");
    EXPECT_EQ(rt::Assets::ReadText("text/none.txt"), std::nullopt);
    // an empty file is an asset of no bytes, not a missing one: the next root is not asked
    a.Write("one/text/empty.txt", "");
    a.Write("two/text/empty.txt", "from two");
    a.Write("two/text/blank.txt", "");
    EXPECT_TRUE(rt::Assets::Exists("text/blank.txt"));
    EXPECT_EQ(rt::Assets::Find("text/blank.txt"), two / "text/blank.txt");
    EXPECT_EQ(rt::Assets::ReadText("text/empty.txt"), "");
    auto empty = rt::Assets::Map("text/empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Size(), 0u);
    EXPECT_FALSE(rt::Assets::Exists("text/none.txt"));
    EXPECT_EQ(rt::Assets::Map("text/none.txt"), nullptr);

    SDL_RWops* rw = rt::Assets::Open("text/b.txt");
    ASSERT_NE(rw, nullptr);
    char buf[8] = {};
    EXPECT_EQ(SDL_RWread(rw, buf, 1, 4), 4u);
    EXPECT_EQ(std::string(buf), "only");
    SDL_RWclose(rw);

    auto bytes = rt::Assets::Map("text/b.txt");
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(bytes->Mapped()) << "a file in a folder is mapped, not copied";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->Size()), "only two");
    bytes->Rest();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->Size()), "only two")
        << "rested pages come back from the file";

    fs::create_symlink(a.Dir() / "secret.txt", one / "link.txt");
    const std::vector<std::string> refused = {"../secret.txt",
                                              (a.Dir() / "secret.txt").string(),
                                              "text/../../secret.txt",
                                              "link.txt",
                                              "text\\a.txt",
                                              "c:/x",
                                              ""};
    for (const std::string& bad : refused) {
        rt::LogCapture cap;
        EXPECT_EQ(rt::Assets::Open(bad), nullptr) << bad;
        EXPECT_EQ(rt::Assets::ReadText(bad), std::nullopt) << bad;
        EXPECT_EQ(rt::Assets::Map(bad), nullptr) << bad;
        EXPECT_FALSE(rt::Assets::Exists(bad)) << bad;
        EXPECT_TRUE(cap.Contains("assets: refused path")) << bad;
    }
}

}  // namespace
