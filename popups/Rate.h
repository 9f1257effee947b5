// The rate pop-up of the home scene: the counters the home scene's start-up routine reads
// ("appStartedNumber", "alreadyRated") and the buttons of the pop-up.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class Rate : public rt::Script {
  public:
    static int appStartedNumber;
    static int alreadyRated;

    void RateNow();    // rated: never ask again ("alreadyRated" 1)
    void RateLater();  // asked again after a few more starts

    static void Reflect(rt::ClassBuilder<Rate>& b) {
        b.Method("RateNow", &Rate::RateNow).Method("RateLater", &Rate::RateLater);
    }
};

}  // namespace nursery
