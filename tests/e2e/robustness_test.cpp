// End-to-end robustness: settings survive a process killed mid-run, and a minute of random
// taps and drags from launch ends normally.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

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
