// End-to-end runs of the lullaby ("Minigame 8") on the real binary: autoplay for every baby
// finishes (the completion line, changeState(3), Next a second after the end); the baby's
// moods at 0, 3, 8 and 15 seconds of music, read from the dump; the record's tune is audible in
// the recording and muted sound settings silence it.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kLullaby = {"--scene", "Minigame 8", "--slot", "0", "--baby", "2"};

class E2eLullabyAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eLullabyAutoplay, EveryBabyFallsAsleepToTheMusicAndNextShowsASecondAfterTheEnd) {
    const std::vector<std::string> extra = {
        "--scene", "Minigame 8", "--slot", "0", "--baby", std::to_string(GetParam()), "--autoplay"};
    TempDir whole;
    RunResult all = RunGame(whole, {.seconds = 24, .extra = extra});
    ASSERT_EQ(all.exitCode, 0) << all.log;
    EXPECT_EQ(all.LogCount("insert 完成"), 1) << all.log;
    EXPECT_TRUE(all.LogHas("changeState3")) << all.log;
    const double tappedAt = all.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(tappedAt, 0) << all.log;
    EXPECT_TRUE(all.LogHas("insert 选择关卡"));

    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = tappedAt - 0.05, .extra = extra});
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_FALSE(Active(r.dump, "Canvas/ButtonHome"));
    EXPECT_TRUE(Active(r.dump, "Canvas/psSleeping"));
    EXPECT_TRUE(r.dump["game"]["bCompletedMinigame"].get<bool>());
    // a second earlier Next was not on show yet
    TempDir before;
    RunResult b = RunGame(before, {.seconds = tappedAt - 1.1, .extra = extra});
    ASSERT_TRUE(b.dump.is_object()) << b.dumpError;
    EXPECT_FALSE(Active(b.dump, "Canvas/ButtonNext"));
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eLullabyAutoplay, ::testing::Values(1, 2, 4, 5));

// The record lands on the gramophone at about 4.1 s (a one-second drag from 3 s and a twelfth
// of a second's glide): the music time is the run's time minus that.
const char* kOneRecord =
    "3 drag @Canvas/TopMenu/View/Content/M07_01 @Canvas/Gramophone/RecordPlace 1.0\n";

TEST(E2eLullaby, TheBabysMoodFollowsTheMusicTime) {
    struct Sample {
        double seconds;
        const char* mood;
    };
    const Sample samples[] = {{2.5, "BabyCrying"},
                              {4.8, "BabySmile"},   // 0 s of music
                              {7.5, "Sleepy"},      // 3
                              {12.5, "Sleepy2"},    // 8
                              {19.5, "Sleeping"}};  // 15
    for (const Sample& s : samples) {
        TempDir dir;
        RunResult r = RunGame(dir, {.seconds = s.seconds, .input = kOneRecord, .extra = kLullaby});
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        const json* baby = Find(r.dump, "Canvas/Cradle/Baby");
        ASSERT_NE(baby, nullptr);
        EXPECT_EQ(baby->value("state", "").rfind(s.mood, 0), 0u)
            << "at " << s.seconds << " s: " << baby->value("state", "");
        EXPECT_FALSE(r.LogHas("insert 完成")) << "the lamp is still on";
    }
}

constexpr double kAudible = 0.02;
constexpr double kSilent = 1e-4;

TEST(E2eLullaby, TheRecordsTuneIsAudibleAndMutedSettingsSilenceIt) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 12,
                                .input = kOneRecord,
                                .extra = {"--scene", "Minigame 8", "--slot", "0", "--baby", "2",
                                          "--audio-out", dir.File("sound.wav")}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    std::string err;
    auto w = ReadWav(dir.File("sound.wav"), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_GT(w->Rms(6, 12), kAudible) << "the tune plays (the game music is faded out)";
    EXPECT_LT(w->Rms(6, 12), 0.5) << "and does not clip";

    // the same run after the child switched the sound off on the home screen
    TempDir home, muted;
    RunResult off = RunGame(home, {.seconds = 3, .input = "2 tap @Canvas/SoundBtn\n"});
    ASSERT_EQ(off.SettingsFile()["ints"]["SoundOn"], 0);
    const std::string data = off.dataDir;
    RunResult m = RunGame(muted, {.seconds = 12,
                                  .input = kOneRecord,
                                  .dataDir = data,
                                  .extra = {"--scene", "Minigame 8", "--slot", "0", "--baby", "2",
                                            "--audio-out", muted.File("sound.wav")}});
    ASSERT_EQ(m.exitCode, 0) << m.log;
    auto mw = ReadWav(muted.File("sound.wav"), &err);
    ASSERT_TRUE(mw) << err;
    EXPECT_EQ(m.dump["settings"]["ints"]["SoundOn"], 0);
    EXPECT_LT(mw->Rms(0.5, 12), kSilent);
}

}  // namespace
}  // namespace e2e
