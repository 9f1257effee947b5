// End-to-end runs of the home screen: the sound button (what is heard, what is stored, what a
// restart starts with) and the back key with and without a pop-up open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// The home scene blocks taps for its first 1.6 s; a press unblocks again after 0.3 s.
const char* const kPressSound = "2 tap @Canvas/SoundBtn\n";
const char* const kPressSoundTwice = "2 tap @Canvas/SoundBtn\n4 tap @Canvas/SoundBtn\n";

constexpr double kAudible = 0.02;  // the home music sits around 0.08-0.1 RMS
constexpr double kSilent = 1e-4;

bool ImageShown(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o && o->value("active", false) && o->value("imageEnabled", true);
}

Wav Recording(const TempDir& dir) {
    std::string err;
    auto w = ReadWav(dir.File("sound.wav"), &err);
    EXPECT_TRUE(w) << err;
    return w ? *w : Wav{};
}

std::vector<std::string> Record(const TempDir& dir) {
    return {"--audio-out", dir.File("sound.wav")};
}

TEST(E2eHome, SoundButtonSilencesEverythingAndStoresZero) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 3.5, .input = kPressSound, .extra = Record(dir)});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    json st = r.SettingsFile();
    EXPECT_EQ(st["ints"]["SoundOn"], 0);
    EXPECT_EQ(st["ints"]["MusicOn"], 0);
    EXPECT_TRUE(ImageShown(r.dump, "Canvas/SoundBtn/Off"));
    EXPECT_FALSE(ImageShown(r.dump, "Canvas/SoundBtn/On"));

    Wav w = Recording(dir);
    ASSERT_GE(w.Seconds(), 3.4);
    EXPECT_GT(w.Rms(0.2, 1.9), kAudible) << "the music plays before the press";
    // the music fades within a few frames of the press; the press itself makes no click
    EXPECT_LT(w.Rms(2.4, 3.5), kSilent) << "sound off is silent";
}

TEST(E2eHome, SecondPressRestoresSoundAndMusicAndStoresOne) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 6, .input = kPressSoundTwice, .extra = Record(dir)});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    json st = r.SettingsFile();
    EXPECT_EQ(st["ints"]["SoundOn"], 1);
    EXPECT_EQ(st["ints"]["MusicOn"], 1);
    EXPECT_TRUE(ImageShown(r.dump, "Canvas/SoundBtn/On"));
    EXPECT_FALSE(ImageShown(r.dump, "Canvas/SoundBtn/Off"));

    Wav w = Recording(dir);
    EXPECT_LT(w.Rms(2.4, 3.9), kSilent);
    EXPECT_GT(w.Rms(4.5, 6.0), kAudible) << "the music comes back with the second press";
}

TEST(E2eHome, StoredSoundOffSurvivesARestart) {
    TempDir first, second, third;
    RunResult r1 = RunGame(first, {.seconds = 3, .input = kPressSound});
    ASSERT_EQ(r1.exitCode, 0) << r1.log;
    ASSERT_EQ(r1.SettingsFile()["ints"]["SoundOn"], 0);

    // the same data folder: the game starts muted, with the "off" picture and no music at all
    RunResult r2 = RunGame(second, {.seconds = 3, .dataDir = r1.dataDir, .extra = Record(second)});
    ASSERT_EQ(r2.exitCode, 0) << r2.log;
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    EXPECT_TRUE(ImageShown(r2.dump, "Canvas/SoundBtn/Off"));
    EXPECT_FALSE(ImageShown(r2.dump, "Canvas/SoundBtn/On"));
    EXPECT_EQ(r2.dump["settings"]["ints"]["SoundOn"], 0);
    EXPECT_EQ(r2.dump["settings"]["ints"]["MusicOn"], 0);
    Wav w2 = Recording(second);
    EXPECT_LT(w2.Rms(0, 3), kSilent);

    // and one press from that muted start turns both back on
    RunResult r3 = RunGame(
        third, {.seconds = 4, .input = kPressSound, .dataDir = r1.dataDir, .extra = Record(third)});
    ASSERT_EQ(r3.exitCode, 0) << r3.log;
    EXPECT_EQ(r3.SettingsFile()["ints"]["SoundOn"], 1);
    EXPECT_EQ(r3.SettingsFile()["ints"]["MusicOn"], 1);
    Wav w3 = Recording(third);
    EXPECT_LT(w3.Rms(0.2, 1.9), kSilent);
    EXPECT_GT(w3.Rms(2.5, 4.0), kAudible);
}

// "Clean" (shown on the hw channels) clears the store: the sound switches and the icon follow
// at once, as after a fresh install, and the next start agrees with what was shown.
TEST(E2eHome, CleanTurnsSoundBackOnAtOnce) {
    TempDir dir, next;
    const std::vector<std::string> hw = {"--channel", "hw", "--age", "12"};
    std::vector<std::string> extra = Record(dir);
    extra.insert(extra.end(), hw.begin(), hw.end());
    // hw shows the health notice for 3 s: home opens at 3 s and takes taps from 4.6 s
    RunResult r = RunGame(dir, {.seconds = 8,
                                .input = "5 tap @Canvas/SoundBtn\n6 tap @Canvas/TopBar/BtnClean\n",
                                .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_TRUE(ImageShown(r.dump, "Canvas/SoundBtn/On"));
    EXPECT_FALSE(ImageShown(r.dump, "Canvas/SoundBtn/Off"));
    json st = r.SettingsFile();
    EXPECT_EQ(st["strings"]["lang"], "zh");
    EXPECT_EQ(st["ints"].value("SoundOn", -1), 1) << "written as on a fresh install";
    EXPECT_FALSE(st["ints"].contains("MusicOn"));
    Wav w = Recording(dir);
    EXPECT_LT(w.Rms(5.4, 5.95), kSilent) << "muted by the sound button";
    EXPECT_GT(w.Rms(6.5, 8.0), kAudible) << "the music is back right after Clean";

    // the next start shows the same: sound on
    RunResult r2 = RunGame(next, {.seconds = 4, .dataDir = r.dataDir, .extra = hw});
    ASSERT_EQ(r2.exitCode, 0) << r2.log;
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    EXPECT_TRUE(ImageShown(r2.dump, "Canvas/SoundBtn/On"));
}

// Play tapped before the home scene's first-arrival routine lets go of the blocker (1.65 s):
// taps on the privacy button while the curtain closes reach nothing (before the curtain covers
// the button, only the blocker can catch them). hwedu skips the health notice and shows the
// privacy button.
TEST(E2eHome, NoTapGetsThroughWhileTheCurtainCloses) {
    const std::vector<std::string> hwedu = {"--channel", "hwedu", "--age", "8"};
    TempDir alone, leaving;
    // the same tap without Play opens the grown-up's task (and nothing reaches the native layer)
    RunResult r0 = RunGame(
        alone, {.seconds = 2.2, .input = "2 tap @Canvas/TopBar/BtnPrivacy\n", .extra = hwedu});
    ASSERT_EQ(r0.exitCode, 0) << r0.log;
    EXPECT_EQ(r0.LogCount("parental gate: open"), 1);
    EXPECT_FALSE(r0.LogHas("native: clickYS()"));

    RunResult r = RunGame(leaving, {.seconds = 4,
                                    .input = "1.5 tap @Canvas/PlayButton\n"
                                             "1.67 tap @Canvas/TopBar/BtnPrivacy\n"
                                             "1.72 tap @Canvas/TopBar/BtnPrivacy\n"
                                             "2.2 tap @Canvas/TopBar/BtnPrivacy\n",
                                    .extra = hwedu});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "SelectMinigame");
    EXPECT_EQ(r.LogCount("当前随机到的关卡：SelectMinigame"), 1);
    EXPECT_FALSE(r.LogHas("parental gate: open")) << r.log;
}

TEST(E2eHome, BackKeyOnThePlainHomeScreenKeepsTheGameRunning) {
    // the home scene's only back entry is "ExitGame", which keeps the child in the game: the
    // run goes on to its end, still at home, and no exit reaches the native layer
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 5,
                                .input = "2 back\n4.5 back\n",
                                .extra = {"--channel", "overseas", "--age", "18"}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "HomeScene");
    EXPECT_NEAR(r.dump["time"].get<double>(), 5.0, 0.05);
    EXPECT_FALSE(r.LogHas("native: exit()"));
}

// The rate pop-up opens by itself 0.5 s into the home scene once the game was started more
// than five times (the count is seeded into the settings file).
std::string SeedRateCount(const TempDir& dir) {
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.json")
        << R"({"floats":{},"ints":{"appStartedNumber":6},"strings":{},"version":1})";
    return data;
}

TEST(E2eHome, BackKeyClosesTheNewestPopUpFirst) {
    TempDir open, closed, twice;
    RunResult r0 = RunGame(open, {.seconds = 4, .dataDir = SeedRateCount(open)});
    ASSERT_EQ(r0.exitCode, 0) << r0.log;
    ASSERT_TRUE(r0.dump.is_object()) << r0.dumpError;
    const json* rate = Find(r0.dump, "Canvas/PopUps/PopUpRate");
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE((*rate)["active"]) << "the rate pop-up did not open by itself";
    EXPECT_EQ(r0.SettingsFile()["ints"]["appStartedNumber"], 0);

    // one press closes the pop-up (above "ExitGame" on the back stack)
    RunResult r1 =
        RunGame(closed, {.seconds = 4, .input = "2.5 back\n", .dataDir = SeedRateCount(closed)});
    ASSERT_TRUE(r1.dump.is_object()) << r1.dumpError;
    EXPECT_FALSE((*Find(r1.dump, "Canvas/PopUps/PopUpRate"))["active"]);
    EXPECT_EQ(r1.dump["scene"], "HomeScene");

    // a second press 2.5 s later reaches "ExitGame": the pop-up stays closed, home stays
    RunResult r2 = RunGame(
        twice, {.seconds = 7, .input = "2.5 back\n5 back\n", .dataDir = SeedRateCount(twice)});
    ASSERT_EQ(r2.exitCode, 0) << r2.log;
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    EXPECT_FALSE((*Find(r2.dump, "Canvas/PopUps/PopUpRate"))["active"]);
    EXPECT_EQ(r2.dump["scene"], "HomeScene");
    EXPECT_NEAR(r2.dump["time"].get<double>(), 7.0, 0.05);
}

}  // namespace
}  // namespace e2e
