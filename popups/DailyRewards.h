// The daily-reward pop-up of the home scene: a reward is due once per calendar day from the
// day after the first start (settings "lastDailyReward" holds the day number of the last
// collected one; the first start only records its day).
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class DailyRewards : public rt::Script {
  public:
    bool TestDailyRewards();  // a reward is due today (the first start records its day: no)
    void ShowDailyReward();   // opens the pop-up and registers its back-key action
    void Collect();           // hands out the reward and closes the pop-up

    static int Today();  // days since 1970 (local clock)

    static void Reflect(rt::ClassBuilder<DailyRewards>& b) {
        b.Method("ShowDailyReward", &DailyRewards::ShowDailyReward)
            .Method("Collect", &DailyRewards::Collect);
    }
};

}  // namespace nursery
