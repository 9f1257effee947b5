// End-to-end runs of what the parents' corner decides, through settings files as a grown-up's
// choices leave them: all nine minigames dealt, opened from the selection with their icons and
// finished by autoplay, the slots and the queue always the pool; a settings file of the build
// before the corner loads with every value kept and deals the five as before; the play-time
// reminder's break screen after ten minutes, which stays until the grown-up's task is answered;
// and the service buttons reaching the native layer only through that task.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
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

// With all nine, a finished slot takes the oldest waiting number and the finished number waits
// at the back: the slots and the queue just before each pick, from runs of the same seed cut
// there, each the one before with that rotation of the slot picked before.
TEST(E2eParents, WithAllNineAFinishedSlotTakesTheOldestWaitingNumber) {
    TempDir dir;
    const std::string all = Ints(R"("AllMinigames":1)");
    RunResult r = RunGame(dir, {.seconds = 500, .seed = 6, .dataDir = SeedSettings(dir, all),
                                .extra = {"--autoplay"}},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    std::vector<std::pair<size_t, double>> picks;  // slot, time of its tap
    std::istringstream lines(r.log);
    const std::string tap = "autoplay: tap Canvas/Slots/Slot";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(tap, 0) == 0)
            picks.push_back({size_t(std::stoi(line.substr(tap.size()))),
                             std::stod(line.substr(line.rfind(" at ") + 4))});
    ASSERT_GE(picks.size(), 8u) << r.log;
    picks.resize(8);
    struct State {
        std::vector<int> slots;
        std::deque<int> queue;
    };
    std::vector<State> before;
    for (auto& [slot, at] : picks) {
        TempDir cut;
        RunResult c = RunGame(cut, {.seconds = at - 0.5, .seed = 6, .dataDir = SeedSettings(cut, all),
                                    .extra = {"--autoplay"}});
        ASSERT_TRUE(c.dump.is_object()) << c.dumpError;
        ASSERT_EQ(c.dump["scene"], "SelectMinigame") << at;
        before.push_back({c.dump["game"]["activeMinigames"].get<std::vector<int>>(),
                          c.dump["game"]["minigamesQueye"].get<std::deque<int>>()});
    }
    for (size_t k = 1; k < before.size(); ++k) {
        SCOPED_TRACE("pick " + std::to_string(k));
        State want = before[k - 1];
        const size_t slot = picks[k - 1].first;
        const int finished = want.slots[slot];
        want.slots[slot] = want.queue.front();
        want.queue.pop_front();
        want.queue.push_back(finished);
        EXPECT_EQ(before[k].slots, want.slots);
        EXPECT_EQ(before[k].queue, want.queue);
    }
}

// A settings file the game wrote before the corner existed (kept in
// tests/e2e/fixtures/settings_before_corner.json, written by that build: sound and music
// switched off with the home scene's button, English on the overseas channel, a daily reward's
// day). Loaded by today's game, every value is kept and means what it meant (silence, the
// sound button off) and the corner's keys stay absent, so they mean their defaults: the five
// are dealt and played, and no break comes.
TEST(E2eParents, ASettingsFileOfBeforeLoadsWithEveryValueKept) {
    const std::string before = ReadText(std::string(NURSERY_SOURCE_ASSETS) +
                                        "/../tests/e2e/fixtures/settings_before_corner.json");
    ASSERT_FALSE(before.empty());
    const json was = json::parse(before);
    ASSERT_EQ(was["ints"].value("SoundOn", -1), 0);
    ASSERT_EQ(was["strings"].value("lang", ""), "en");

    TempDir look;
    const std::vector<std::string> overseas = {"--channel", "overseas"};
    std::vector<std::string> extra = overseas;
    extra.insert(extra.end(), {"--audio-out", look.File("a.wav")});
    RunResult l = RunGame(look, {.seconds = 4, .seed = 3, .dataDir = SeedSettings(look, before),
                                 .extra = extra});
    ASSERT_EQ(l.exitCode, 0) << l.log;
    EXPECT_EQ(l.SettingsFile(), was) << "every key and value as it was, nothing added";
    ASSERT_TRUE(l.dump.is_object()) << l.dumpError;
    EXPECT_TRUE(Active(l.dump, "Canvas/SoundBtn/Off")) << "the sound button shows it off";
    auto wav = ReadWav(look.File("a.wav"));
    ASSERT_TRUE(wav);
    EXPECT_LT(wav->Rms(0.5, 4), 1e-4) << "no sound and no music";

    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 700, .dataDir = SeedSettings(dir, before),
                                .extra = {"--autoplay", "--channel", "overseas"}},
                          120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    json st = r.SettingsFile();
    // (a daily reward the player collects on a later day moves its day on)
    for (auto& [key, value] : was["ints"].items())
        if (key != "lastDailyReward") {
            EXPECT_EQ(st["ints"].value(key, -1), value) << key;
        }
    for (const char* key : {"AllMinigames", "AssistMode", "PlayReminder"})
        EXPECT_FALSE(st["ints"].contains(key)) << key;
    EXPECT_EQ(st["strings"]["lang"], "en");
    EXPECT_EQ(SlotsAndQueue(r.dump), (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7}));
    EXPECT_FALSE(r.LogHas("break time")) << "no reminder by default";
    EXPECT_GE(r.LogCount("insert 完成"), 8);
}

// Ten minutes: every minigame left by Next before 600 s of game time returns to the selection;
// the first one after leads to the break screen, which is still up 300 s later; in the same run
// with the grown-up's task answered there, the play goes on from the selection.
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

    // the same run with the grown-up's button tapped on the break screen, and its task answered:
    // on to the selection, and the play goes on
    const double at = nexts[first].first + 5;
    const std::string ask = std::to_string(at) + " tap @Canvas/ParentsButton\n";
    TempDir look, answer;
    RunResult l = RunGame(look, {.seconds = at + 1.5, .seed = 3, .input = ask,
                                 .dataDir = SeedSettings(look, Ints(R"("PlayReminder":10)")),
                                 .extra = {"--autoplay"}},
                          120);
    ASSERT_TRUE(l.dump.is_object()) << l.dumpError;
    ASSERT_EQ(l.dump["scene"], "BreakTime");
    const std::vector<int> digits = TaskDigits(l.dump);
    ASSERT_EQ(digits.size(), 4u) << l.log;
    RunResult a = RunGame(answer, {.seconds = at + 40, .seed = 3, .input = ask + TapDigits(digits, at + 1),
                                   .dataDir = SeedSettings(answer, Ints(R"("PlayReminder":10)")),
                                   .extra = {"--autoplay"}},
                          120);
    ASSERT_EQ(a.exitCode, 0) << a.log;
    EXPECT_EQ(a.LogCount("break time: over"), 1) << a.log;
    const size_t over = a.log.find("break time: over");
    ASSERT_NE(over, std::string::npos);
    EXPECT_NE(a.log.find("当前随机到的关卡：SelectMinigame", over), std::string::npos);
    EXPECT_NE(a.log.find("当前随机到的关卡：Minigame", over), std::string::npos)
        << "a minigame is played again";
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
// then its target; the soap, the towel, the toothbrush and the stirring spoon then work there
// on their own), does each drag action (rubbing in, the blanket, the cradle) with one tap on it,
// and logs each tap as an input script writes it; those lines, and nothing else, played back
// without autoplay finish each of the nine minigame scenes for each baby, and the same lines
// without assist mode do not.
class E2eAssistTaps : public ::testing::TestWithParam<const char*> {};

std::string TapsUpToNext(const std::string& log) {
    std::ostringstream out;
    std::istringstream lines(log);
    const std::string tap = "autoplay: tap ";
    for (std::string line; std::getline(lines, line);) {
        // "autoplay: tap WHAT at T s" (a player's own words, "tap the cream", are not taps)
        const size_t at = line.rfind(" at ");
        if (line.rfind(tap, 0) != 0 || at == std::string::npos || line.size() < 2 ||
            line.compare(line.size() - 2, 2, " s") != 0)
            continue;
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
        // every tap lands on the screen (1920x1080 reference pixels), where a finger can be
        std::istringstream lines(script);
        for (std::string t, tap, x, y; lines >> t >> tap >> x;) {
            if (x[0] == '@') continue;
            lines >> y;
            EXPECT_TRUE(std::stod(x) >= 0 && std::stod(x) <= 1920 && std::stod(y) >= 0 &&
                        std::stod(y) <= 1080)
                << "a tap off the screen at " << t << " s: " << x << " " << y;
        }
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
                         ::testing::Values("Minigame 1", "Minigame 2", "Minigame 3", "Minigame 4",
                                           "Minigame 5A", "Minigame 5B", "Minigame 6", "Minigame 7",
                                           "Minigame 8"));

}  // namespace
}  // namespace e2e
