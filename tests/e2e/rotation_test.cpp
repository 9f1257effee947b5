// From launch with --autoplay over many seeds: every minigame the child picks opens and is
// finished before the next pick, the finished ones rotate out (the offer changes), and bedtime,
// the toys and the lullaby are all played along the way (and the meals, whichever come); the
// slots and the queue at the end are the deal's, rotated pick by pick (the oldest waiting number
// into the finished slot, the finished one to the back of the queue).
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <set>
#include <string>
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

    // the rotation played along from the deal: each pick is on offer, and each finished one,
    // when the selection comes back, gives its slot the oldest waiting number and waits last
    struct Offer {
        std::multiset<int> slots;
        std::deque<int> queue;
        bool operator==(const Offer&) const = default;
    };
    auto offerOf = [](const nlohmann::json& game) {
        Offer o;
        for (int n : game["activeMinigames"]) o.slots.insert(n);
        for (int n : game["minigamesQueye"]) o.queue.push_back(n);
        return o;
    };
    const std::string selection = pick.substr(0, pick.size() - 9) + "SelectMinigame";
    Offer now = offerOf(a.dump["game"]);
    std::optional<Offer> beforeLast;  // the offer before a rotation that nothing followed yet
    int picked = -1;
    bool finished = false;
    std::istringstream again(r.log);
    for (std::string line; std::getline(again, line);) {
        if (line == selection && finished) {
            beforeLast = now;
            now.slots.erase(now.slots.find(picked));
            now.slots.insert(now.queue.front());
            now.queue.pop_front();
            now.queue.push_back(picked);
            finished = false;
        } else if (line.rfind(pick, 0) == 0) {
            picked = std::stoi(line.substr(pick.size())) - 1;  // "5A" and "5B" are 5
            finished = false;
            beforeLast.reset();
            ASSERT_TRUE(now.slots.count(picked)) << line << " was not on offer:\n" << r.log;
        } else if (line == done) {
            finished = true;
        }
    }
    // the run may end as the selection scene loads, before it has rotated
    const Offer end = offerOf(r.dump["game"]);
    EXPECT_TRUE(end == now || (beforeLast && end == *beforeLast))
        << "the oldest waiting number comes in, the finished one waits last:\n"
        << r.dump["game"].dump() << "\n"
        << r.log;
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eRotation, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace e2e
