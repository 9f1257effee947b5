// End-to-end runs from the home screen into the selection scene: one transition for a double
// press, the curtain's timing, and the deal (slots, queue, babies, how each baby looks).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// The home scene takes taps from 1.6 s on; the curtain closes for 1.2 s, the selection scene
// loads (about 3.23 s), opens its curtain a second later and the opening lasts 0.8 s.
const char* const kDoublePlay = "2 tap @Canvas/PlayButton\n2 tap @Canvas/PlayButton\n";

const json* Curtain(const json& dump) { return Find(dump, "Canvas/TransitionImageC"); }

TEST(E2eSelection, TwoPlayTapsInOneFrameStartOneTransition) {
    TempDir closed, open;
    RunResult before = RunGame(closed, {.seconds = 4.1, .input = kDoublePlay});
    RunResult after = RunGame(open, {.seconds = 5.4, .input = kDoublePlay});
    ASSERT_EQ(before.exitCode, 0) << before.log;
    ASSERT_EQ(after.exitCode, 0) << after.log;
    ASSERT_TRUE(before.dump.is_object()) << before.dumpError;
    ASSERT_TRUE(after.dump.is_object()) << after.dumpError;

    EXPECT_EQ(after.LogCount("当前随机到的关卡："), 1) << after.log;
    EXPECT_EQ(after.LogCount("当前随机到的关卡：SelectMinigame"), 1);

    // loaded, and the curtain still closed less than a second after the load
    EXPECT_EQ(before.dump["scene"], "SelectMinigame");
    const json* c = Curtain(before.dump);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE((*c)["active"]);
    const json* left = Find(before.dump, "Canvas/TransitionImageC/CurtainLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_GT(left->at("position")[0].get<double>(), -5.5)
        << "the left half has not moved away yet";

    // and switched off once its opening has played
    EXPECT_EQ(after.dump["scene"], "SelectMinigame");
    c = Curtain(after.dump);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE((*c)["active"]);
}

std::multiset<int> Ints(const json& a) {
    std::multiset<int> s;
    for (const json& v : a) s.insert(v.get<int>());
    return s;
}

// What a baby in the selection scene wears for the minigame it waits for.
const std::map<int, std::set<std::string>> kShown = {
    {2, {"BabyClothes"}},
    {4, {"Bib", "BabyDiaper"}},
    {5, {"BabyClothes", "BabyDiaper"}},
    {7, {"BabyClothes"}},
};

bool MoodFits(int minigame, const std::string& state) {
    switch (minigame) {
        case 2:
            return state == "Sleepy";
        case 4:
        case 7:  // a crying idle, or its open-mouth cry that the idle starts every few seconds
            return state.rfind("BabyCryingIdle", 0) == 0 || state == "BabyCryOpenMouth";
        case 5:
            return state.rfind("BabyHappyIdle", 0) == 0;
        default:
            return false;
    }
}

class E2eDeal : public ::testing::TestWithParam<unsigned long long> {};

TEST_P(E2eDeal, SlotsQueueAndBabiesFitTheDeal) {
    TempDir dir;
    RunResult r =
        RunGame(dir, {.seconds = 4.5, .seed = GetParam(), .input = "2 tap @Canvas/PlayButton\n"});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    ASSERT_EQ(r.dump["scene"], "SelectMinigame");
    const json& g = r.dump["game"];

    std::multiset<int> all = Ints(g["activeMinigames"]);
    ASSERT_EQ(g["activeMinigames"].size(), 3u);
    ASSERT_EQ(g["minigamesQueye"].size(), 5u);
    for (int v : Ints(g["minigamesQueye"])) all.insert(v);
    EXPECT_EQ(all, (std::multiset<int>{7, 7, 4, 4, 5, 5, 2, 2}));
    EXPECT_EQ(Ints(g["babiesMG"]), (std::multiset<int>{5, 1, 2, 4}));

    ASSERT_TRUE(g.contains("selectionBabies"));
    ASSERT_EQ(g["selectionBabies"].size(), 3u);
    for (const json& b : g["selectionBabies"]) {
        const int slot = b["slot"];
        const int mg = g["activeMinigames"][size_t(slot)];
        std::set<std::string> shown;
        for (const json& s : b["shown"]) shown.insert(s);
        ASSERT_TRUE(kShown.count(mg)) << "minigame " << mg;
        EXPECT_EQ(shown, kShown.at(mg)) << "slot " << slot << ", minigame " << mg;
        EXPECT_TRUE(MoodFits(mg, b.value("state", "")))
            << "slot " << slot << ", minigame " << mg << ": state " << b.value("state", "");
        // the slot shows its minigame's icon
        const std::string holder = "Canvas/Slots/Slot" + std::to_string(slot) + "/Holder";
        const json* icon = Find(r.dump, holder + "/IconBadge/Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->value("sprite", ""), "Icons/mg" + std::to_string(mg));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eDeal, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace e2e
