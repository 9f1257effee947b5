// The real binary's command line: every bad value is refused before anything starts, with one
// line on stderr naming the option and exit code 2, and leaves nothing behind; the pick of a
// minigame from the command line keeps the game state a deal (the pool and the four babies).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/core/Assets.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Runs the real binary as a child process and judges it by exit code, stderr text and the JSON
// dump. The refusal table and the minigame pick start it through the shared helpers, which supply
// the binary's path and the environment; the asset test needs a copied binary, so it builds its
// own arguments and calls posix_spawn itself. The refusal cases share one temporary folder and
// rely on its data subfolder staying absent, while each pick gets a fresh folder.
struct Refused {
    std::vector<std::string> args;
    std::string mention;  // the message names this
};

// Runs the binary with args (cwd-independent paths only); its exit code and stderr.
std::pair<int, std::string> RunRaw(const TempDir& dir, const std::vector<std::string>& args) {
    pid_t pid = Spawn(args, dir.File("stderr.txt"));
    // -1000 lies outside both ranges Wait reports for a child that ran, exit statuses 0 to 255 and
    // small negative signal numbers, so a failed start cannot pass for a refusal.
    if (pid < 0) return {-1000, ""};
    int code = Wait(pid);
    // stderr.txt is complete only after the child has ended, and Spawn truncates it on the next
    // start, so each case reads its own message alone.
    return {code, ReadText(dir.File("stderr.txt"))};
}

TEST(E2eCommandLine, EveryBadValueGetsOneLineAndExitCodeTwo) {
    TempDir dir;
    std::ofstream(dir.File("nan.txt")) << "0.5 tap 100 100\nnan tap 960 540\n";
    std::ofstream(dir.File("file")) << "x";
    const std::string d = dir.Path();
    const Refused cases[] = {
        {{"--seconds", "abc"}, "--seconds \"abc\""},
        {{"--seconds", "nan"}, "--seconds \"nan\""},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seed", "abc"}, "--seed \"abc\""},
        {{"--seed", "-1"}, "--seed \"-1\""},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--slot", "99999999999"}, "--slot \"99999999999\""},
        {{"--scene", "Minigame 6", "--slot", "3"}, "--slot 3"},
        {{"--scene", "Minigame 6", "--slot", "0", "--baby", "3"}, "--baby 3"},
        {{"--slot", "0"}, "--slot"},
        {{"--baby", "2"}, "--baby needs --slot"},
        {{"--size", "1920x1080junk"}, "--size \"1920x1080junk\""},
        {{"--size", "8x8"}, "--size"},
        {{"--size", "x1080"}, "--size"},
        {{"--scene", ""}, "--scene \"\""},
        {{"--data-dir", ""}, "--data-dir \"\""},
        {{"--data-dir", d + "/file"}, "--data-dir"},
        {{"--input", d}, "is a folder"},
        {{"--input", d + "/missing.txt"}, "no such file"},
        {{"--input", d + "/nan.txt"}, "nan.txt: line 2: time \"nan\""},
        {{"--log", "/proc/nursery.log"}, "--log \"/proc/nursery.log\""},
        {{"--log", d + "/no/such/folder/run.log"}, "--log"},
        {{"--dump", d + "/no/dump.json"}, "--dump"},
        {{"--screenshot", "soon:" + d + "/a.png"}, "--screenshot"},
        {{"--assets", "/nonexistent"}, "--assets \"/nonexistent\": no such folder"},
        {{"--assets", d}, "no game assets in " + d},
        {{"--age", "old"}, "--age"},
        {{"--replay", d + "/nan.txt"}, "not a session file"},
        {{"--record", d + "/s.txt", "--headless"}, "--record"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const Refused& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", d + "/data"};
        // These cases bring their own --data-dir, so the default pair is cut off and only
        // --headless stays in front.
        if (c.args[0] == "--data-dir") args.resize(1);
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (auto& a : c.args) shown += "[" + a + "] ";
        auto [code, err] = RunRaw(dir, args);
        EXPECT_EQ(code, 2) << shown << err;
        EXPECT_NE(err.find(c.mention), std::string::npos) << shown << "-> " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << shown << "-> " << err;
        // The folder is not removed between cases, so once one case creates it the later ones fail
        // here too; look at the first failure.
        EXPECT_FALSE(std::filesystem::exists(d + "/data")) << shown << "started anyway";
    }
}

// The binary finds its assets at run time beside itself: a copy elsewhere plays from an assets
// folder beside the copy (here one whose roots.txt names the build's folders), and without one
// it says where it looked.
TEST(E2eCommandLine, TheAssetsAreFoundBesideTheBinary) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path bin = fs::path(dir.Path()) / "bin";
    fs::create_directories(bin);
    fs::copy_file(NURSERY_BINARY, bin / "nursery");
    auto run = [&] {
        std::vector<std::string> args = {
            (bin / "nursery").string(), "--headless", "--seconds",          "0.2", "--data-dir",
            dir.File("data"),           "--dump",     dir.File("dump.json")};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, dir.File("stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child gets this single variable and nothing inherited, so the tester's environment
        // cannot influence where the copy looks for assets.
        char audio[] = "SDL_AUDIODRIVER=dummy";
        char* envp[] = {audio, nullptr};
        posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp);
        posix_spawn_file_actions_destroy(&fa);
        return pid < 0 ? -1000 : Wait(pid);
    };
    EXPECT_EQ(run(), 2);
    EXPECT_NE(
        ReadText(dir.File("stderr.txt")).find("no game assets in " + (bin / "assets").string()),
        std::string::npos)
        << ReadText(dir.File("stderr.txt"));

    fs::create_directories(bin / "assets");
    std::ofstream list(bin / "assets/roots.txt");
    for (const fs::path& root : rt::Assets::FindRoots()) list << root.string() << "\n";
    // Closing flushes the list to disk; otherwise the second run could read an empty or partial
    // roots.txt.
    list.close();
    ASSERT_EQ(run(), 0) << ReadText(dir.File("stderr.txt"));
    EXPECT_EQ(ReadJson(dir.File("dump.json")).value("scene", ""), "HomeScene");
}

TEST(E2eCommandLine, APickFromTheCommandLineKeepsThePoolAndTheFourBabies) {
    for (unsigned long long seed : {1ull, 2ull, 3ull}) {
        for (int slot : {0, 2}) {
            TempDir dir;
            RunResult r = RunGame(dir, {.seconds = 0.1,
                                        .seed = seed,
                                        .extra = {"--scene", "Minigame 6", "--slot",
                                                  std::to_string(slot), "--baby", "2"}});
            ASSERT_EQ(r.exitCode, 0) << r.log;
            const json& g = r.dump["game"];
            std::vector<int> all = g["activeMinigames"].get<std::vector<int>>();
            // Dealt and waiting numbers are pooled because their places may differ by seed; only
            // the total is fixed, each of 2, 4, 5 and 7 twice. Writing 5 into a slot without
            // swapping would leave three 5s and lose another number.
            for (int q : g["minigamesQueye"]) all.push_back(q);
            std::sort(all.begin(), all.end());
            EXPECT_EQ(all, (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7})) << "seed " << seed;
            std::vector<int> babies = g["babiesMG"].get<std::vector<int>>();
            // The slot check needs the dealt order, so it comes before the sort; afterwards only
            // the set can be compared.
            EXPECT_EQ(babies[size_t(slot)], 2) << "seed " << seed;
            std::sort(babies.begin(), babies.end());
            EXPECT_EQ(babies, (std::vector<int>{1, 2, 4, 5})) << "seed " << seed;
            // "Minigame 6" is stored as 5, one less than the number in its scene name.
            EXPECT_EQ(g["activeMinigames"][size_t(slot)], 5);
            EXPECT_EQ(g["selectedMinigameIndex"], slot);
            EXPECT_EQ(g["selectedMinigame"], 5);
        }
    }
}

}  // namespace
}  // namespace e2e
