#include "app/GameData.h"

#include <algorithm>
#include <string>

#include "app/ParentSettings.h"
#include "menus/MenuItems.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"

namespace nursery {

int GameData::selectedMinigameIndex = -1;
int GameData::selectedMinigame = -1;
bool GameData::bCompletedMinigame = false;
std::vector<int> GameData::activeMinigames;
std::deque<int> GameData::minigamesQueye;
int GameData::mgFeedingBabyVariant = 1;
std::array<int, 4> GameData::babiesMG{5, 1, 2, 4};

namespace {
bool dealtFromAll = false;  // the deal held now came from the pool of all nine

// 100 exchanges of two uniformly drawn entries (they may be the same entry).
template <class C>
void Shuffle100(C& c) {
    const int n = int(c.size());
    for (int k = 0; k < 100; ++k) {
        int i = rt::Random::Range(0, n);
        auto kept = c[size_t(i)];
        int j = rt::Random::Range(0, n);
        c[size_t(i)] = c[size_t(j)];
        c[size_t(j)] = kept;
    }
}
}  // namespace

void GameData::Init() {
    MenuItems catalogue;  // builds the catalogue the first time
    (void)catalogue;
    SetMinigamesQueye();
    mgFeedingBabyVariant = 3;
}

void GameData::SetMinigamesQueye() {
    if (!activeMinigames.empty()) return;
    activeMinigames.assign(3, 0);
    dealtFromAll = ParentSettings::AllMinigames();
    std::vector<int> pool = Pool();
    Shuffle100(pool);
    for (size_t i = 0; i < 3; ++i) {
        activeMinigames[i] = pool[i];
        rt::Log(std::to_string(pool[i]));
    }
    for (size_t i = 3; i < pool.size(); ++i) minigamesQueye.push_back(pool[i]);
    Shuffle100(babiesMG);
}

std::vector<int> GameData::Pool() {
    if (ParentSettings::AllMinigames())
        return {kAllMinigamesPool.begin(), kAllMinigamesPool.end()};
    return {kMinigamePool.begin(), kMinigamePool.end()};
}

void GameData::FollowPoolSetting() {
    if (activeMinigames.empty() || dealtFromAll == ParentSettings::AllMinigames()) return;
    activeMinigames.clear();
    minigamesQueye.clear();
    SetMinigamesQueye();
}

int GameData::SelectMinigame(int _index) {
    bCompletedMinigame = false;
    selectedMinigameIndex = _index;
    selectedMinigame = -1;
    if (_index >= 0 && size_t(_index) < activeMinigames.size())
        selectedMinigame = activeMinigames[size_t(_index)];
    return selectedMinigame;
}

int GameData::GetSelectedBaby() {
    // Only meaningful after a pick; outside one the first slot's baby is answered rather than
    // reading outside the array.
    int i = selectedMinigameIndex;
    if (i < 0 || i > 2) i = 0;
    return babiesMG[size_t(i)];
}

bool GameData::TestFinishedAndChangeMinigamesQueye() {
    if (!bCompletedMinigame || selectedMinigameIndex < 0) return false;
    const size_t slot = size_t(selectedMinigameIndex);
    if (slot >= activeMinigames.size() || minigamesQueye.empty()) return false;
    int finished = activeMinigames[slot];
    activeMinigames[slot] = minigamesQueye.front();
    minigamesQueye.pop_front();
    minigamesQueye.push_back(finished);
    return true;
}

void GameData::ChangeBaby() {
    int i = selectedMinigameIndex;
    if (i < 0 || i > 2) return;
    std::swap(babiesMG[size_t(i)], babiesMG[3]);
}

void GameData::PickAtStart(int slot, int minigame, int baby) {
    SetMinigamesQueye();
    auto& slots = activeMinigames;
    if (slots[size_t(slot)] != minigame) {
        auto& queue = minigamesQueye;
        auto q = std::find(queue.begin(), queue.end(), minigame);
        if (q != queue.end()) {
            std::swap(*q, slots[size_t(slot)]);
        } else {
            auto other = std::find(slots.begin(), slots.end(), minigame);
            if (other != slots.end()) std::swap(*other, slots[size_t(slot)]);
        }
    }
    if (baby >= 0) {
        auto& babies = babiesMG;
        auto b = std::find(babies.begin(), babies.end(), baby);
        if (b != babies.end()) std::swap(*b, babies[size_t(slot)]);
    }
    SelectMinigame(slot);
    // a minigame the selection never deals (not in the pool) is played as if picked from the
    // slot, which keeps its own number: the slots and the queue stay the pool
    selectedMinigame = minigame;
    rt::Log("picked from the command line: slot " + std::to_string(slot) + ", minigame " +
            std::to_string(selectedMinigame) + ", baby " + std::to_string(GetSelectedBaby()));
}

void GameData::ResetState() {
    selectedMinigameIndex = -1;
    selectedMinigame = -1;
    bCompletedMinigame = false;
    activeMinigames.clear();
    minigamesQueye.clear();
    mgFeedingBabyVariant = 1;
    babiesMG = {5, 1, 2, 4};
    dealtFromAll = false;
}

}  // namespace nursery
