/*
 * Washes away the collected bubbles; the delayed Destroy leaves time for the hide trigger, and
 * clearing the list makes a repeated call do nothing.
 */
#include "dragdrop/BubblesListHolder.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(BubblesListHolder);

void BubblesListHolder::WashBubbles() {
    for (auto it = bubblesAnim.rbegin(); it != bubblesAnim.rend(); ++it) {
        rt::Animator* a = it->Get();
        if (!a) continue;  // a bubble already gone
        a->SetTrigger("tHide");
        rt::E().Destroy(a->gameObject(), 2.0);
    }
    bubblesAnim.clear();
}

}  // namespace nursery
