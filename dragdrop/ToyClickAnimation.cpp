#include "dragdrop/ToyClickAnimation.h"

#include "audio/SoundManager.h"

namespace nursery {
RT_REGISTER(ToyClickAnimation);

void ToyClickAnimation::OnPointerClick(rt::PointerEvent&) {
    if (!anim.Get()) anim = rt::Handle<rt::Animator>(gameObject()->GetComponent<rt::Animator>());
    // from the state's beginning, blended in over a tenth of its length
    if (auto* a = anim.Get()) a->CrossFade(AnimationName, 0.1f, 0);
    if (AnimationName == "Zvecka")
        if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->RattleToy.Get());
}

}  // namespace nursery
