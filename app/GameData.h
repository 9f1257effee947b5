// The game state of one run of the app: which three minigames the selection scene offers,
// which wait their turn, the baby of every slot, the child's last pick and whether it was
// finished. Static values only; nothing is saved, every start of the app deals afresh.
#pragma once
#include <array>
#include <deque>
#include <vector>

namespace nursery {

class GameData {
  public:
    GameData() = delete;

    static int selectedMinigameIndex;         // slot picked last, -1 when none
    static int selectedMinigame;              // minigame number of that slot when picked
    static bool bCompletedMinigame;           // the minigame entered last was finished
    static std::vector<int> activeMinigames;  // minigame number per slot; empty until dealt
    static std::deque<int> minigamesQueye;    // waiting minigame numbers, oldest first
    static int mgFeedingBabyVariant;          // which feeding scene (5A / 5B) comes next
    static std::array<int, 4> babiesMG;       // baby of slots 0..2, entry 3 the spare baby

    // The pool the selection scene deals from (every number twice).
    static constexpr std::array<int, 8> kMinigamePool{7, 7, 4, 4, 5, 5, 2, 2};
    // With all nine minigames chosen in the parents' corner: every number 0..7 twice (number 4
    // is the two meals).
    static constexpr std::array<int, 16> kAllMinigamesPool{7, 7, 4, 4, 5, 5, 2, 2,
                                                           0, 0, 1, 1, 3, 3, 6, 6};
    static std::vector<int> Pool();  // the one the settings choose now

    static void Init();                     // splash scene: catalogue, deal, feeding variant
    static void SetMinigamesQueye();        // deals once per process
    static int SelectMinigame(int _index);  // records a pick, returns its minigame number
    static int GetSelectedBaby();           // baby of the picked slot
    static bool TestFinishedAndChangeMinigamesQueye();  // rotates a finished slot
    static void ChangeBaby();                           // picked slot <-> spare baby
    // After the grown-up changed the pool: a fresh deal from the new one (slots, queue and
    // babies), so the slots and the queue hold exactly the pool again. Same pool: nothing.
    static void FollowPoolSetting();

    // A run started in a minigame (--scene "Minigame N" --slot S --baby B): the state the
    // selection scene leaves after the child tapped baby B in slot S offering that minigame.
    // Deals first if needed; the minigame and the baby are swapped into the slot from where
    // they are (the queue first, then another slot), so the slots and the queue stay the pool
    // and the babies stay the four babies. A minigame the selection never deals is played from
    // the slot without entering it. baby -1 keeps the slot's baby.
    static void PickAtStart(int slot, int minigame, int baby);

    // Back to the values of process start (tests; the game never calls it).
    static void ResetState();
};

}  // namespace nursery
