// The launch rule: whatever scene the app opens first, the game begins in "Splash". Sits on an
// object of the app's first scene; acts once per process.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class StartupRule : public rt::Script {
  public:
    static bool applied;  // the rule already ran in this process

    void Awake() override;
    // The rule itself: if the active scene is not "Splash", load "Splash" (end of this frame).
    static void Apply();

    static void Reflect(rt::ClassBuilder<StartupRule>&) {}
};

}  // namespace nursery
