/*
 * Finds the "BlockAll" canvas group and switches its raycast blocking, at once or through one
 * named coroutine. Immediate and delayed changes both end in SetBlockAll, so its hold check covers
 * them all.
 */
#include "app/BlockClicks.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(BlockClicks);

rt::Handle<BlockClicks> BlockClicks::Instance;

void BlockClicks::Bind() {
    // A group that is already set is kept; the lookup by name runs only while the handle is empty.
    if (BlockAll.Get()) return;
    rt::GameObject* go = rt::E().Find("BlockAll");
    if (!go) go = rt::E().Find("Canvas/BlockAll");
    if (go) BlockAll = go->GetComponent<rt::CanvasGroup>();
}

void BlockClicks::Awake() {
    Instance = this;
    Bind();
}

void BlockClicks::SetBlockAll(bool blockRays) {
    // A hold refuses only releases; switching the blocker on still works.
    if (!blockRays && held_) return;
    Bind();
    if (auto* g = BlockAll.Get()) g->blocksRaycasts = blockRays;
}

void BlockClicks::SetBlockAllDelay(float time, bool blockRays) {
    StopCoroutine("_SetBlockAll");
    StartCoroutine(_SetBlockAll(time, blockRays), "_SetBlockAll");
}

rt::Routine BlockClicks::_SetBlockAll(float time, bool blockRays) {
    Bind();
    co_await rt::WaitForSeconds(time);
    SetBlockAll(blockRays);
}

void BlockClicks::HoldForTransition() {
    StopCoroutine("_SetBlockAll");
    SetBlockAll(true);
    held_ = true;
}

void BlockClicks::EndHold() { held_ = false; }

bool BlockClicks::Held() {
    auto* b = Instance.Get();
    return b && b->held_;
}

bool BlockClicks::IsBlocking() const {
    auto* g = BlockAll.Get();
    return g && g->blocksRaycasts;
}

}  // namespace nursery
