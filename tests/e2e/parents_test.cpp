// End-to-end runs of what the parents' corner decides, through settings files as a grown-up's
// choices leave them: all nine minigames dealt, opened from the selection with their icons and
// finished by autoplay, the slots and the queue always the pool; a settings file of the build
// before the corner loads with every value kept and deals the five as before; the play-time
// reminder's break screen after ten minutes, which stays until the grown-up's task is answered;
// and the service buttons reaching the native layer only through that task.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const char* const kTask = "Canvas/PopUps/ParentalGate/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
const char* const kKey = "@Canvas/PopUps/ParentalGate/AnimationHolder/Body/ContentHolder/Pad/Key";

std::string SeedSettings(const TempDir& dir, const std::string& json) {
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.json") << json;
    return data;
}

std::string Ints(const std::string& ints) {
    return R"({"floats":{},"ints":{)" + ints + R"(},"strings":{},"version":1})";
}

// The digits the gate's task names, read from the words of its text in a dump ("…\n九、六、一、八").
std::vector<int> TaskDigits(const json& dump) {
    const json* t = Find(dump, kTask);
    if (!t || !t->contains("text")) return {};
    std::string text = (*t)["text"];
    text = text.substr(text.find('\n') + 1);
    static const std::map<std::string, int> zh{{"一", 1}, {"二", 2}, {"三", 3}, {"四", 4}, {"五", 5},
                                               {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}};
    std::vector<int> out;
    for (size_t i = 0; i + 3 <= text.size(); ++i)
        if (auto it = zh.find(text.substr(i, 3)); it != zh.end()) out.push_back(it->second);
    return out;
}

// Taps on the pad, a quarter of a second apart from `t`.
std::string TapDigits(const std::vector<int>& digits, double t) {
    std::ostringstream s;
    for (int d : digits) s << (t += 0.25) << " tap " << kKey << d << "\n";
    return s.str();
}

std::vector<int> SlotsAndQueue(const json& dump) {
    std::vector<int> all = dump["game"]["activeMinigames"];
    for (int n : dump["game"]["minigamesQueye"]) all.push_back(n);
    std::sort(all.begin(), all.end());
    return all;
}

class E2eAllNine : public ::testing::TestWithParam<unsigned long long> {};

TEST_P(E2eAllNine, EveryMinigameIsOfferedOpenedAndFinished) {
    TempDir dir, early, select;
    const std::string all = Ints(R"("AllMinigames":1)");
    RunResult r = RunGame(dir, {.seconds = 900, .seed = GetParam(), .dataDir = SeedSettings(dir, all),
                                .extra = {"--autoplay"}},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    // each pick is finished before the next one (the run may end during the last)
    std::set<std::string> finished;
    std::string playing;
    std::istringstream lines(r.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("当前随机到的关卡：Minigame ", 0) == 0) {
            EXPECT_EQ(playing, "") << playing << " was left unfinished";
            playing = line.substr(line.find("Minigame "));
        } else if (line == "insert 完成") {
            finished.insert(playing);
            playing.clear();
        }
    }
    for (const char* scene : {"Minigame 1", "Minigame 2", "Minigame 3", "Minigame 4", "Minigame 5A",
                              "Minigame 5B", "Minigame 6", "Minigame 7", "Minigame 8"})
        EXPECT_TRUE(finished.count(scene)) << scene << " was never finished:\n" << r.log;
    const std::vector<int> nine{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    EXPECT_EQ(SlotsAndQueue(r.dump), nine);

    // part of the way, and in the selection scene: still the pool, each slot's icon its number's
    RunResult e = RunGame(early, {.seconds = 400, .seed = GetParam(),
                                  .dataDir = SeedSettings(early, all), .extra = {"--autoplay"}});
    ASSERT_TRUE(e.dump.is_object()) << e.dumpError;
    EXPECT_EQ(SlotsAndQueue(e.dump), nine);
    EXPECT_EQ(e.dump["game"]["minigamesQueye"].size(), 13u);
    RunResult s = RunGame(select, {.seconds = 6, .seed = GetParam(),
                                   .input = "1.7 tap @Canvas/PlayButton\n",
                                   .dataDir = SeedSettings(select, all)});
    ASSERT_TRUE(s.dump.is_object()) << s.dumpError;
    ASSERT_EQ(s.dump["scene"], "SelectMinigame");
    for (int i = 0; i < 3; ++i) {
        const json* icon =
            Find(s.dump, "Canvas/Slots/Slot" + std::to_string(i) + "/Holder/IconBadge/Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ((*icon)["sprite"],
                  "Icons/mg" + std::to_string(s.dump["game"]["activeMinigames"][size_t(i)].get<int>()));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eAllNine, ::testing::Values(1, 2, 3, 4));

// A settings file as the build before the corner wrote it: every value is kept and the new keys
// stay absent (the defaults): the five are dealt, no break comes.
TEST(E2eParents, ASettingsFileOfBeforeLoadsWithEveryValueKept) {
    TempDir dir;
    const std::string before =
        R"({"floats":{},"ints":{"MusicOn":0,"SoundOn":1,"alreadyRated":1,"appStartedNumber":3,"music":1},)"
        R"("strings":{"lang":"zh"},"version":1})";
    RunResult r = RunGame(dir, {.seconds = 700, .dataDir = SeedSettings(dir, before),
                                .extra = {"--autoplay"}},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    json st = r.SettingsFile();
    for (auto& [key, value] : json::parse(before)["ints"].items())
        EXPECT_EQ(st["ints"].value(key, -1), value) << key;
    for (const char* key : {"AllMinigames", "AssistMode", "PlayReminder"})
        EXPECT_FALSE(st["ints"].contains(key)) << key;
    EXPECT_EQ(st["strings"]["lang"], "zh");
    EXPECT_EQ(SlotsAndQueue(r.dump), (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7}));
    EXPECT_FALSE(r.LogHas("break time")) << "no reminder by default";
    EXPECT_GE(r.LogCount("insert 完成"), 8);
}

// Ten minutes: every minigame left by Next before 600 s of game time returns to the selection;
// the first one after leads to the break screen, which is still up 300 s later.
TEST(E2eParents, ATenMinuteReminderShowsTheBreakAfterTheFirstMinigamePastIt) {
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 1000, .seed = 3,
                                .dataDir = SeedSettings(dir, Ints(R"("PlayReminder":10)")),
                                .extra = {"--autoplay"}},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    // the times of the Next taps, and where each led
    std::vector<std::pair<double, std::string>> nexts;
    std::istringstream lines(r.log);
    const std::string tap = "autoplay: tap Canvas/ButtonNext at ", load = "当前随机到的关卡：";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tap, 0) == 0) nexts.push_back({std::stod(line.substr(tap.size())), ""});
        else if (line.rfind(load, 0) == 0 && !nexts.empty() && nexts.back().second.empty())
            nexts.back().second = line.substr(load.size());
    }
    ASSERT_GE(nexts.size(), 2u) << r.log;
    size_t first = 0;
    while (first < nexts.size() && nexts[first].first < 600) {
        EXPECT_EQ(nexts[first].second, "SelectMinigame") << "Next at " << nexts[first].first;
        ++first;
    }
    ASSERT_LT(first, nexts.size()) << "no minigame finished past ten minutes:\n" << r.log;
    EXPECT_EQ(nexts[first].second, "BreakTime") << "Next at " << nexts[first].first;
    EXPECT_LT(nexts[first].first, 700) << "the first minigame past ten minutes";
    EXPECT_EQ(nexts.size(), first + 1) << "nothing is played after the break came";
    EXPECT_EQ(r.dump["scene"], "BreakTime");
    EXPECT_EQ(r.LogCount("break time: over"), 0);
}

// The break screen goes on only through the grown-up's task: a wrong digit closes the task and
// the break stays; the named digits lead to the selection. A soft lullaby plays meanwhile.
TEST(E2eParents, OnlyTheGrownUpsTaskEndsTheBreak) {
    TempDir look, wrong, right;
    const std::vector<std::string> start = {"--scene", "BreakTime"};
    const std::string open = "2 tap @Canvas/ParentsButton\n";
    RunResult l = RunGame(look, {.seconds = 3, .seed = 9, .input = open, .extra = start});
    ASSERT_TRUE(l.dump.is_object()) << l.dumpError;
    std::vector<int> digits = TaskDigits(l.dump);
    ASSERT_EQ(digits.size(), 4u) << l.log;

    std::vector<int> bad = digits;
    bad[0] = bad[0] % 9 + 1;
    RunResult w = RunGame(wrong, {.seconds = 20, .seed = 9, .input = open + TapDigits(bad, 2.5),
                                  .extra = start});
    ASSERT_EQ(w.exitCode, 0) << w.log;
    EXPECT_EQ(w.dump["scene"], "BreakTime");
    EXPECT_EQ(w.LogCount("parental gate: closed"), 1);

    std::vector<std::string> extra = start;
    extra.insert(extra.end(), {"--audio-out", right.File("a.wav")});
    RunResult g = RunGame(right, {.seconds = 8, .seed = 9, .input = open + TapDigits(digits, 2.5),
                                  .extra = extra});
    ASSERT_EQ(g.exitCode, 0) << g.log;
    EXPECT_EQ(g.LogCount("break time: over"), 1);
    EXPECT_EQ(g.dump["scene"], "SelectMinigame");
    auto wav = ReadWav(right.File("a.wav"));
    ASSERT_TRUE(wav);
    EXPECT_GT(wav->Rms(1.5, 2.5), 0.005) << "the lullaby plays";
    EXPECT_LT(wav->Rms(1.5, 2.5), 0.1) << "softly";
}

// On a channel that shows the privacy button, its tap reaches the native layer only once the
// grown-up has tapped the named digits.
TEST(E2eParents, ThePrivacyButtonReachesTheNativeLayerThroughTheTask) {
    TempDir look, pass;
    const std::vector<std::string> hwedu = {"--channel", "hwedu", "--age", "8"};
    const std::string open = "2 tap @Canvas/TopBar/BtnPrivacy\n";
    RunResult l = RunGame(look, {.seconds = 3, .seed = 4, .input = open, .extra = hwedu});
    ASSERT_TRUE(l.dump.is_object()) << l.dumpError;
    EXPECT_FALSE(l.LogHas("native: clickYS()"));
    std::vector<int> digits = TaskDigits(l.dump);
    ASSERT_EQ(digits.size(), 4u) << l.log;
    RunResult p =
        RunGame(pass, {.seconds = 5, .seed = 4, .input = open + TapDigits(digits, 2.5), .extra = hwedu});
    ASSERT_EQ(p.exitCode, 0) << p.log;
    EXPECT_EQ(p.LogCount("native: clickYS()"), 1) << p.log;
    EXPECT_EQ(p.dump["scene"], "HomeScene");
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Assist mode, with taps alone: autoplay places every carried tool with two taps (the tool,
// then its target) and logs each tap as an input script writes it; those lines, and nothing
// else, played back without autoplay finish the minigame for each baby.
class E2eAssistTaps : public ::testing::TestWithParam<const char*> {};

std::string TapsUpToNext(const std::string& log) {
    std::ostringstream out;
    std::istringstream lines(log);
    const std::string tap = "autoplay: tap ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tap, 0) != 0) continue;
        const size_t at = line.rfind(" at ");
        std::string what = line.substr(tap.size(), at - tap.size());
        const std::string time = line.substr(at + 4, line.size() - at - 6);
        const bool point = !what.empty() && (std::isdigit(static_cast<unsigned char>(what[0])) ||
                                             what[0] == '-');
        out << time << " tap " << (point ? "" : "@") << what << "\n";
        if (what.find("ButtonNext") != std::string::npos) break;
    }
    return out.str();
}

TEST_P(E2eAssistTaps, EachBabysMinigameIsFinishedByTapsAlone) {
    const std::string assist = Ints(R"("AssistMode":1)");
    for (int baby : {1, 2, 4, 5}) {
        SCOPED_TRACE(std::string(GetParam()) + ", baby " + std::to_string(baby));
        const std::vector<std::string> start = {"--scene", GetParam(), "--slot", "0", "--baby",
                                                std::to_string(baby)};
        TempDir play, taps;
        std::vector<std::string> withAutoplay = start;
        withAutoplay.push_back("--autoplay");
        RunResult a = RunGame(play, {.seconds = 120, .dataDir = SeedSettings(play, assist),
                                     .extra = withAutoplay});
        ASSERT_EQ(a.exitCode, 0) << a.log;
        ASSERT_TRUE(a.LogHas("insert 完成")) << a.log;
        const std::string script = TapsUpToNext(a.log);
        ASSERT_NE(script.find("ButtonNext"), std::string::npos) << script;
        RunResult t = RunGame(taps, {.seconds = 120, .input = script,
                                     .dataDir = SeedSettings(taps, assist), .extra = start});
        ASSERT_EQ(t.exitCode, 0) << t.log;
        EXPECT_EQ(t.LogCount("insert 完成"), 1) << script << t.log;
        EXPECT_TRUE(t.LogHas("当前随机到的关卡：SelectMinigame")) << "left through Next";
        // the same script without assist mode leaves the carried tools where they are
        if (baby == 1) {
            TempDir plain;
            RunResult p = RunGame(plain, {.seconds = 120, .input = script, .extra = start});
            EXPECT_FALSE(p.LogHas("insert 完成")) << "tapped without assist mode";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Minigames, E2eAssistTaps,
                         ::testing::Values("Minigame 1", "Minigame 5A", "Minigame 6", "Minigame 8"));

}  // namespace
}  // namespace e2e
