// End-to-end robustness: settings survive a process killed mid-run, damaged text files are
// named and the game runs on, and random taps and drags from launch and from every scene end
// normally with the game state whole and nothing left blocking the child.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/core/Utf8.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

TEST(E2eRobustness, AKilledRunKeepsTheLastSavedSettings) {
    TempDir first, killed, third;
    // 1. sound off, and the run ends by itself
    RunResult a = RunGame(first, {.seconds = 3, .input = "2 tap @Canvas/SoundBtn\n"});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(a.SettingsFile()["ints"]["SoundOn"], 0);
    ASSERT_EQ(a.SettingsFile()["ints"]["MusicOn"], 0);
    const std::string data = a.dataDir;
    const std::string file = data + "/settings.json";

    // 2. a run that would go on for a day turns sound on again and is killed once that is saved
    RunArgs longRun{
        .seconds = 86400, .input = "2 tap @Canvas/SoundBtn\n", .dataDir = data, .dump = false};
    pid_t pid = StartGame(killed, longRun);
    ASSERT_GT(pid, 0);
    bool saved = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!saved && std::chrono::steady_clock::now() < deadline) {
        std::string err;
        json st = ReadJson(file, &err);
        // the store replaces the file in one step: every read finds a whole file
        ASSERT_FALSE(st.is_null()) << err;
        saved = st["ints"].value("SoundOn", -1) == 1;
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, SIGKILL);
    EXPECT_EQ(Wait(pid), -SIGKILL) << "the run had ended before it was killed";
    ASSERT_TRUE(saved) << "sound was never switched on again";

    std::string err;
    json st = ReadJson(file, &err);
    ASSERT_TRUE(st.is_object()) << err;
    EXPECT_EQ(st["ints"]["SoundOn"], 1);
    EXPECT_EQ(st["ints"]["MusicOn"], 1);
    EXPECT_EQ(st["strings"]["lang"], "zh");

    // 3. the next start reads it without complaint and starts with sound on
    RunResult c = RunGame(third, {.seconds = 1, .dataDir = data});
    ASSERT_EQ(c.exitCode, 0) << c.log;
    ASSERT_TRUE(c.dump.is_object()) << c.dumpError;
    EXPECT_FALSE(c.LogHas("settings:")) << c.log;
    EXPECT_EQ(c.dump["settings"]["ints"]["SoundOn"], 1);
    EXPECT_EQ(c.dump["settings"]["ints"]["MusicOn"], 1);
}

// An assets folder of the run's own (hard links to the real files: the game refuses links that
// lead out of its folder), with the language table replaced by `table`.
std::string AssetsWithLanguageTable(const TempDir& dir, const std::string& table) {
    namespace fs = std::filesystem;
    const fs::path root = dir.File("assets");
    for (const char* top : {NURSERY_COOKED_ASSETS, NURSERY_SOURCE_ASSETS}) {
        for (const auto& e : fs::directory_iterator(top)) {
            const fs::path to = root / e.path().filename();
            if (e.path().filename() == "art" || fs::exists(to)) continue;
            fs::create_directories(to);
            fs::copy(e.path(), to,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
        }
    }
    fs::remove(root / "resources/My/lang.txt");
    std::ofstream(root / "resources/My/lang.txt", std::ios::binary) << table;
    return root.string();
}

TEST(E2eRobustness, InvalidUtf8InTheLanguageTableIsReplacedAndNamed) {
    TempDir dir;
    std::string table = ReadText(std::string(NURSERY_SOURCE_ASSETS) + "/resources/My/lang.txt");
    const std::string title = "title=宝宝托儿所=Nursery\n";
    ASSERT_EQ(table.rfind(title, 0), 0u) << "the title is the table's first line";
    // a byte that starts no character inside the Chinese title, a cut sequence in the English
    table.replace(0, title.size(), "title=宝宝\xFF托儿所=Nurs\xE5ry\n");
    RunResult r =
        RunGame(dir, {.seconds = 3, .extra = {"--assets", AssetsWithLanguageTable(dir, table)}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(
        r.LogCount("My/lang: line 1: invalid UTF-8 at byte 13 of the line, replaced by U+FFFD"), 1)
        << r.log;
    EXPECT_EQ(r.LogCount("invalid UTF-8"), 1) << r.log;
    EXPECT_TRUE(rt::IsValidUtf8(r.log));
    const json* label = Find(r.dump, "Canvas/Title/TitleText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->value("text", ""), "宝宝\uFFFD托儿所");
}

// A minute of taps, drags and now and then a back press, anywhere on the 1920x1080 canvas.
std::string RandomInput(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, 1920), y(0, 1080), gap(0.05, 0.6), dur(0.1, 1.5);
    std::uniform_int_distribution<int> kind(0, 19);
    std::ostringstream in;
    for (double t = 0.5; t < 60; t += gap(rng)) {
        const int k = kind(rng);
        if (k < 10) {
            in << t << " tap " << x(rng) << " " << y(rng) << "\n";
        } else if (k < 18) {
            const double d = dur(rng);
            in << t << " drag " << x(rng) << " " << y(rng) << " " << x(rng) << " " << y(rng) << " "
               << d << "\n";
            t += d;
        } else if (k == 18) {
            in << t << " back\n";
        } else {
            in << t << " focus off\n" << t + 0.2 << " focus on\n";
            t += 0.2;
        }
    }
    return in.str();
}

class E2eRandomInput : public ::testing::TestWithParam<unsigned> {};

TEST_P(E2eRandomInput, AMinuteOfRandomInputEndsNormally) {
    TempDir dir;
    RunResult r =
        RunGame(dir, {.seconds = 60, .seed = GetParam(), .input = RandomInput(GetParam())});
    ASSERT_EQ(r.exitCode, 0) << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    // a tap on the exit button ends the game early, and normally
    if (!r.LogHas("\nexit\n")) {
        EXPECT_NEAR(r.dump["time"].get<double>(), 60.0, 0.05);
    }
    EXPECT_TRUE(r.LogHas("当前随机到的关卡：")) << "the taps never left the home screen";
    EXPECT_TRUE(r.SettingsFile().is_object());
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eRandomInput, ::testing::Values(11u, 12u, 13u));

}  // namespace
}  // namespace e2e
