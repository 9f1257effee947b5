// From launch with --autoplay over many seeds: every minigame the child picks opens and is
// finished before the next pick, the finished ones rotate out (the offer changes), and bedtime,
// the toys and the lullaby are all played along the way (and the meals, whichever come).
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

class E2eRotation : public ::testing::TestWithParam<unsigned long long> {};

TEST_P(E2eRotation, EveryPickedMinigameIsFinishedAndTheOfferRotates) {
    TempDir first, dir;
    RunResult a = RunGame(first, {.seconds = 4.4, .seed = GetParam(), .extra = {"--autoplay"}});
    // long enough for the two meals (about 45 s each) besides the others
    RunResult r = RunGame(dir, {.seconds = 300, .seed = GetParam(), .extra = {"--autoplay"}}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(a.dump.is_object()) << a.dumpError;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;

    // the picks and completions in order
    const std::string pick = "当前随机到的关卡：Minigame ", done = "insert 完成";
    std::vector<std::string> events;
    std::istringstream lines(r.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(pick, 0) == 0) events.push_back(line.substr(pick.size() - 9));
        if (line == done) events.push_back(done);
    }
    std::set<std::string> played;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] == done) continue;
        played.insert(events[i]);
        if (i + 1 == events.size()) break;  // the run ended during the last pick
        EXPECT_EQ(events[i + 1], done) << events[i] << " was left unfinished:\n" << r.log;
    }
    EXPECT_GE(events.size(), 8u) << r.log;
    for (const char* scene : {"Minigame 3", "Minigame 6", "Minigame 8"})
        EXPECT_TRUE(played.count(scene)) << scene << " never came:\n" << r.log;
    // a minigame that was waiting at the start (not offered) comes in and is played
    std::set<int> offered, waiting;
    for (int n : a.dump["game"]["activeMinigames"]) offered.insert(n);
    for (int n : a.dump["game"]["minigamesQueye"])
        if (!offered.count(n) && (n == 2 || n == 5 || n == 7)) waiting.insert(n);
    bool cameIn = waiting.empty();
    for (int n : waiting) cameIn |= played.count("Minigame " + std::to_string(n + 1)) > 0;
    EXPECT_TRUE(cameIn) << "no waiting minigame rotated in:\n" << r.log;
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eRotation, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace e2e
