/*
 * Passes the native layer's reward message on to the callbacks registered with the bridge; without
 * a bridge the message is only logged.
 */
#include "platform/RewardNode.h"

#include "platform/Constant.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(RewardNode);

void RewardNode::Start() { rt::E().DontDestroyOnLoad(gameObject()); }

void RewardNode::RewardSuccess() {
    rt::Log("RewardSuccess");
    Constant* c = Constant::instance.Get();
    if (!c) return;
    auto callbacks = c->rewardEvent;  // a callback may start another request
    for (auto& f : callbacks)
        if (f) f();
}

}  // namespace nursery
