// The object on which the native layer calls back (by named message "RewardSuccess") when a
// rewarded video was watched. One for the whole run; survives scene changes.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class RewardNode : public rt::Script {
  public:
    void Start() override;
    void RewardSuccess();  // runs every callback of the shared bridge's rewardEvent

    static void Reflect(rt::ClassBuilder<RewardNode>& b) {
        b.Method("RewardSuccess", &RewardNode::RewardSuccess);
    }
};

}  // namespace nursery
