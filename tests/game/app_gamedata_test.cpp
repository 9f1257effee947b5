// The run's game state: the deal is a permutation of the pool and happens once, the rotation of
// a finished slot (oldest waiting number in, finished one to the back), the baby swap, and the
// scene names the selection scene forms (feeding variants alternate 5A, 5B, 5A).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "app/GameData.h"
#include "app/SelectMinigameScene.h"
#include "menus/MenuItems.h"
#include "runtime/core/Random.h"

namespace {

using nursery::GameData;

// Checks GameData's static state and how a pick moves through it: three active slots, a queue of
// waiting minigames, and four baby numbers of which the last is the spare. This state belongs to
// the whole process, so the fixture clears it around each test and fixes the random seed. The
// tests deal with Init or write the lists by hand, pick a slot, and compare complete lists, so a
// lost or doubled number shows. The lists rotate when a slot is picked and the completed flag is
// set, which makes the order of those two steps matter.
class GameState : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::ResetState();
        rt::Random::Seed(3);  // the deal draws random numbers: a failure repeats
    }
    void TearDown() override { GameData::ResetState(); }
};

// Sorting slots and queue together removes the order, which depends on the seed, and leaves the
// content: 3 + 5 numbers, with 2, 4, 5 and 7 twice each.
TEST_F(GameState, DealIsAPermutationOfThePoolAndHappensOnce) {
    for (uint64_t seed : {1u, 7u, 1234u}) {
        // Without this reset the second and third seed would meet a finished deal, and Init would
        // not deal again.
        GameData::ResetState();
        rt::Random::Seed(seed);
        GameData::Init();
        ASSERT_EQ(GameData::activeMinigames.size(), 3u);
        ASSERT_EQ(GameData::minigamesQueye.size(), 5u);
        std::vector<int> all(GameData::activeMinigames);
        all.insert(all.end(), GameData::minigamesQueye.begin(), GameData::minigamesQueye.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7})) << "seed " << seed;
        std::array<int, 4> babies = GameData::babiesMG;
        std::sort(babies.begin(), babies.end());
        EXPECT_EQ(babies, (std::array<int, 4>{1, 2, 4, 5}));
        EXPECT_EQ(GameData::mgFeedingBabyVariant, 3);

        auto slots = GameData::activeMinigames;
        auto queue = GameData::minigamesQueye;
        auto b = GameData::babiesMG;
        // Moved off 3 first, or the last check would pass even if Init left the variant alone.
        GameData::mgFeedingBabyVariant = 1;
        GameData::Init();  // second time: nothing dealt again, variant back to 3
        EXPECT_EQ(GameData::activeMinigames, slots);
        EXPECT_EQ(GameData::minigamesQueye, queue);
        EXPECT_EQ(GameData::babiesMG, b);
        EXPECT_EQ(GameData::mgFeedingBabyVariant, 3);
    }
}

// Slot 1 gives up 7 and takes 5, the front of the queue; the others move up and 7 joins the back,
// so both lists keep their length.
TEST_F(GameState, FinishedSlotTakesTheOldestWaitingNumber) {
    // queue a, b, c, d, e (oldest first), slot 1 holds m
    GameData::activeMinigames = {2, 7, 4};
    GameData::minigamesQueye = {5, 4, 2, 7, 5};
    GameData::SelectMinigame(1);
    // Set after the pick, because SelectMinigame clears the flag.
    GameData::bCompletedMinigame = true;
    EXPECT_TRUE(GameData::TestFinishedAndChangeMinigamesQueye());
    EXPECT_EQ(GameData::activeMinigames, (std::vector<int>{2, 5, 4}));
    EXPECT_EQ(GameData::minigamesQueye, (std::deque<int>{4, 2, 7, 5, 7}));
    EXPECT_TRUE(GameData::bCompletedMinigame) << "the caller still tests it afterwards";
}

// A slot of -1 means no pick. The cases are completed without a pick, picked but not completed,
// and neither.
TEST_F(GameState, NothingRotatesWithoutAFinishedPick) {
    struct Case {
        int slot;
        bool completed;
    };
    for (Case c : {Case{-1, true}, Case{0, false}, Case{-1, false}}) {
        GameData::activeMinigames = {2, 7, 4};
        GameData::minigamesQueye = {5, 4, 2, 7, 5};
        // Written directly, since SelectMinigame would clear the completed flag that the first
        // case needs.
        GameData::selectedMinigameIndex = c.slot;
        GameData::bCompletedMinigame = c.completed;
        EXPECT_FALSE(GameData::TestFinishedAndChangeMinigamesQueye());
        EXPECT_EQ(GameData::activeMinigames, (std::vector<int>{2, 7, 4}));
        EXPECT_EQ(GameData::minigamesQueye, (std::deque<int>{5, 4, 2, 7, 5}));
    }
}

// The first three babies belong to the slots and index 3 is the spare. Slot 2 holds baby 2 and the
// spare is 4, so they trade places; the second call restores the start, which shows an exchange
// and not a rotation.
TEST_F(GameState, PickRecordsSlotAndBabySwapsWithTheSpare) {
    GameData::activeMinigames = {4, 4, 7};
    GameData::babiesMG = {5, 1, 2, 4};
    GameData::bCompletedMinigame = true;
    EXPECT_EQ(GameData::SelectMinigame(2), 7);
    EXPECT_FALSE(GameData::bCompletedMinigame);
    EXPECT_EQ(GameData::selectedMinigame, 7);
    EXPECT_EQ(GameData::GetSelectedBaby(), 2);
    GameData::ChangeBaby();
    EXPECT_EQ(GameData::babiesMG, (std::array<int, 4>{5, 1, 4, 2}));
    EXPECT_EQ(GameData::GetSelectedBaby(), 4);
    GameData::ChangeBaby();
    EXPECT_EQ(GameData::babiesMG, (std::array<int, 4>{5, 1, 2, 4}));
}

// Tries 20 * 3 * 5 * 5 = 1500 combinations, because the deal decides where the wanted number lies:
// in the slot already, in another slot or in the queue.
TEST_F(GameState, APickAtStartSwapsWithinTheStateAndKeepsThePoolAndTheBabies) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        for (int slot = 0; slot < 3; ++slot) {
            for (int mg : {2, 4, 5, 7, 1}) {  // 1 (the bath) is not dealt: played from the slot
                for (int baby : {-1, 1, 2, 4, 5}) {
                    GameData::ResetState();
                    rt::Random::Seed(seed);
                    GameData::Init();
                    // Noted before the pick, because a baby of -1 keeps the one dealt to the slot.
                    const int babyBefore = GameData::babiesMG[size_t(slot)];
                    GameData::PickAtStart(slot, mg, baby);
                    std::vector<int> all(GameData::activeMinigames);
                    all.insert(all.end(), GameData::minigamesQueye.begin(),
                               GameData::minigamesQueye.end());
                    std::sort(all.begin(), all.end());
                    // An assertion, so the first broken combination ends the test instead of
                    // filling the log.
                    ASSERT_EQ(all, (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7}))
                        << seed << " " << slot << " " << mg << " " << baby;
                    std::array<int, 4> babies = GameData::babiesMG;
                    std::sort(babies.begin(), babies.end());
                    ASSERT_EQ(babies, (std::array<int, 4>{1, 2, 4, 5}));
                    // Minigame 1 could not stand in the slot without changing the pool checked
                    // above, so for it just the selected number is compared.
                    if (mg != 1) {
                        EXPECT_EQ(GameData::activeMinigames[size_t(slot)], mg);
                    }
                    EXPECT_EQ(GameData::GetSelectedBaby(), baby < 0 ? babyBefore : baby);
                    EXPECT_EQ(GameData::selectedMinigameIndex, slot);
                    EXPECT_EQ(GameData::selectedMinigame, mg);
                }
            }
        }
    }
}

// The order of these calls matters: each call with 4 moves the variant on, so equal arguments give
// different names. The call with 5 in between shows that another minigame does not disturb the
// alternation.
TEST_F(GameState, SceneNamesAndFeedingVariantsAlternate) {
    GameData::Init();  // variant 3: the first feeding minigame of a run is 5A
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(2), "Minigame 3");
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(7), "Minigame 8");
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(4), "Minigame 5A");
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(5), "Minigame 6");
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(4), "Minigame 5B");
    EXPECT_EQ(nursery::SelectMinigameScene::SceneNameFor(4), "Minigame 5A");
}

}  // namespace
