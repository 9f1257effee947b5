// Keeps every soap and shampoo bubble of the bath scene (on the main camera's object), so the
// shower can wash them all away at once.
#pragma once
#include <vector>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"

namespace nursery {

class BubblesListHolder : public rt::Script {
  public:
    std::vector<rt::Handle<rt::Animator>> bubblesAnim;  // in the order of their making

    // From the last bubble to the first: "tHide", gone 2 s later; the list is emptied.
    void WashBubbles();

    static void Reflect(rt::ClassBuilder<BubblesListHolder>& b) {
        b.Field("bubblesAnim", &BubblesListHolder::bubblesAnim)
            .Method("WashBubbles", &BubblesListHolder::WashBubbles);
    }
};

}  // namespace nursery
