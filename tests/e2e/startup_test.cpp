// End-to-end start-up runs: the first scenes per store channel (health notice, service buttons,
// language), the language button, and the back key on the home screen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// The language table's Chinese and English text of a key.
std::pair<std::string, std::string> LangEntry(const std::string& key) {
#ifdef NURSERY_SOURCE_ASSETS
    const std::string file = std::string(NURSERY_SOURCE_ASSETS) + "/resources/My/lang.txt";
#else
    const std::string file = "assets/resources/My/lang.txt";
#endif
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto a = line.find('=');
        auto b = a == std::string::npos ? a : line.find('=', a + 1);
        if (b == std::string::npos || line.substr(0, a) != key) continue;
        return {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return {};
}

std::string TextOf(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o ? o->value("text", "") : "<no " + path + ">";
}

const char* const kTop = "Canvas/TopBar/";

TEST(E2eStartup, DefaultRunSkipsTheSplashAndShowsExitAndAgeText) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 0.1});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["scene"], "HomeScene");
    EXPECT_TRUE(Active(r.dump, "Canvas/TopBar/BtnExit"));
    EXPECT_TRUE(Active(r.dump, "Canvas/TopBar/BtnAge"));
    EXPECT_TRUE(Active(r.dump, "Canvas/TopBar/BtnAge/Text"));
    EXPECT_FALSE(Active(r.dump, "Canvas/TopBar/BtnAge/img"));
    EXPECT_TRUE(r.LogHas("Constant Start"));
    // the splash asks once, then every test of a service button's condition asks afresh
    EXPECT_EQ(r.LogCount("getChannel："), 12);
    EXPECT_TRUE(r.LogHas("getAge："));
}

// Sound at start-up: nothing is decoded before the first frame shows; the music streams from
// the first frame on; the clips decoded later by the worker change nothing that is heard, so
// two runs record the same sound.
TEST(E2eStartup, NoSoundIsDecodedBeforeTheFirstFrameAndTwoRunsSoundAlike) {
    TempDir a, b;
    RunResult ra = RunGame(a, {.seconds = 3, .extra = {"--audio-out", a.File("sound.wav")}});
    RunResult rb = RunGame(b, {.seconds = 3, .extra = {"--audio-out", b.File("sound.wav")}});
    ASSERT_EQ(ra.exitCode, 0) << ra.log;
    ASSERT_EQ(rb.exitCode, 0) << rb.log;
    EXPECT_TRUE(ra.LogHas(", 0 decodes before the first frame")) << ra.log;
    EXPECT_TRUE(ra.LogHas(" 1 streams")) << "the music streams: " << ra.log;
    std::string err;
    auto wa = ReadWav(a.File("sound.wav"), &err);
    ASSERT_TRUE(wa) << err;
    auto wb = ReadWav(b.File("sound.wav"), &err);
    ASSERT_TRUE(wb) << err;
    EXPECT_NEAR(wa->Seconds(), 3.0, 0.02);
    EXPECT_GT(wa->Rms(0.05, 1.0), 0.02) << "the music plays from the start";
    EXPECT_TRUE(wa->samples == wb->samples) << "two runs of the same game sound different";
}

// The sound device opens on a worker while the display opens and the first scene loads. Started
// straight on the home scene, its music starts in the first frame, before the first sound is
// rendered: that play waits for the open. An open slowed far past that frame still gives the
// very same recording, the music from its first sample.
TEST(E2eStartup, ASlowSoundDeviceOpenChangesNothingHeard) {
    TempDir a, b;
    auto args = [](const TempDir& d) {
        return std::vector<std::string>{"--scene", "HomeScene", "--audio-out", d.File("sound.wav")};
    };
    RunResult ra = RunGame(a, {.seconds = 1, .extra = args(a)});
    RunResult rb =
        RunGame(b, {.seconds = 1, .extra = args(b), .env = {"NURSERY_AUDIO_OPEN_DELAY_MS=400"}});
    ASSERT_EQ(ra.exitCode, 0) << ra.log;
    ASSERT_EQ(rb.exitCode, 0) << rb.log;
    EXPECT_EQ(rb.LogCount("audio:"), ra.LogCount("audio:")) << rb.log;
    std::string err;
    auto wa = ReadWav(a.File("sound.wav"), &err);
    ASSERT_TRUE(wa) << err;
    auto wb = ReadWav(b.File("sound.wav"), &err);
    ASSERT_TRUE(wb) << err;
    EXPECT_GT(wb->Rms(0.0, 0.05), 0.02) << "the music plays from the first frame";
    EXPECT_TRUE(wa->samples == wb->samples) << "the slow open changed the sound";
}

struct ChannelCase {
    const char* channel;
    int age;
    bool notice;  // the health notice holds the splash for 3 s
    const char* lang;
    std::vector<std::string> shown, hidden;  // service buttons below Canvas/TopBar
};

class E2eChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(E2eChannel, NoticeButtonsAndLanguage) {
    const ChannelCase& c = GetParam();
    const std::vector<std::string> opts = {"--channel", c.channel, "--age", std::to_string(c.age)};
    TempDir early, late;
    RunResult r2 = RunGame(early, {.seconds = c.notice ? 2.0 : 0.2, .extra = opts});
    RunResult r4 = RunGame(late, {.seconds = 4, .extra = opts});
    ASSERT_EQ(r2.exitCode, 0) << r2.log;
    ASSERT_EQ(r4.exitCode, 0) << r4.log;
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    ASSERT_TRUE(r4.dump.is_object()) << r4.dumpError;

    if (c.notice) {
        EXPECT_EQ(r2.dump["scene"], "Splash");
        EXPECT_TRUE(Active(r2.dump, "Canvas/health"));
    } else {
        EXPECT_EQ(r2.dump["scene"], "HomeScene");
    }
    EXPECT_EQ(r4.dump["scene"], "HomeScene");
    EXPECT_EQ(r4.SettingsFile()["strings"]["lang"], c.lang);
    EXPECT_EQ(r4.dump["settings"]["strings"]["lang"], c.lang);
    EXPECT_TRUE(r4.LogHas("native: getChannel()"));

    for (const auto& b : c.shown) EXPECT_TRUE(Active(r4.dump, kTop + b)) << b;
    for (const auto& b : c.hidden) EXPECT_FALSE(Active(r4.dump, kTop + b)) << b;

    // an age under 18 shows the age's picture on the age button instead of its text
    if (Active(r4.dump, "Canvas/TopBar/BtnAge") && c.age < 18) {
        const json* img = Find(r4.dump, "Canvas/TopBar/BtnAge/img");
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(img->value("active", false));
        EXPECT_EQ(img->value("sprite", ""), "My/Textrues/" + std::to_string(c.age));
        EXPECT_FALSE(Active(r4.dump, "Canvas/TopBar/BtnAge/Text"));
    }
    if (Active(r4.dump, "Canvas/TopBar/AgeBadge")) {
        EXPECT_EQ(Find(r4.dump, "Canvas/TopBar/AgeBadge")->value("sprite", ""),
                  "My/Textrues/" + std::to_string(c.age));
    }

    const auto [zh, en] = LangEntry("title");
    ASSERT_FALSE(en.empty()) << "no \"title\" in the language table";
    EXPECT_EQ(TextOf(r4.dump, "Canvas/Title/TitleText"), std::string(c.lang) == "en" ? en : zh);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, E2eChannel,
    ::testing::Values(ChannelCase{"xiaomi",
                                  8,
                                  true,
                                  "zh",
                                  {"BtnPrivacy", "BtnAge", "BtnExit"},
                                  {"BtnLang", "AgeBadge", "BtnClean", "BtnMore", "BtnKefu"}},
                      ChannelCase{
                          "hw",
                          12,
                          true,
                          "zh",
                          {"BtnPrivacy", "BtnAge", "BtnLang", "AgeBadge", "BtnClean", "BtnExit"},
                          {"BtnMore", "BtnKefu"}},
                      ChannelCase{"overseas",
                                  18,
                                  false,
                                  "en",
                                  {"BtnExit"},
                                  {"BtnPrivacy", "BtnAge", "BtnLang", "AgeBadge", "BtnClean"}}),
    [](const auto& info) { return std::string(info.param.channel); });

TEST(E2eStartup, LanguageButtonSwitchesTextsToEnglishAndStoresIt) {
    // hw: the notice holds the splash 3 s, the home scene blocks taps for its first 1.6 s
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 6,
                                .input = "5.2 tap @Canvas/TopBar/BtnLang\n",
                                .extra = {"--channel", "hw", "--age", "12"}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    ASSERT_EQ(r.dump["scene"], "HomeScene");
    const auto [zh, en] = LangEntry("title");
    EXPECT_EQ(TextOf(r.dump, "Canvas/Title/TitleText"), en);
    EXPECT_EQ(r.SettingsFile()["strings"]["lang"], "en");

    // and back: a second press is Chinese again
    TempDir dir2;
    RunResult r2 =
        RunGame(dir2, {.seconds = 8,
                       .input = "5.2 tap @Canvas/TopBar/BtnLang\n6.5 tap @Canvas/TopBar/BtnLang\n",
                       .extra = {"--channel", "hw", "--age", "12"}});
    ASSERT_TRUE(r2.dump.is_object()) << r2.dumpError;
    EXPECT_EQ(TextOf(r2.dump, "Canvas/Title/TitleText"), zh);
    EXPECT_EQ(r2.SettingsFile()["strings"]["lang"], "zh");
}

}  // namespace
}  // namespace e2e
