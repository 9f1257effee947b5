/*
 * Scales the turn by frame time, so speed ignores frame rate: 0.1 s at -260 gives -26 degrees.
 */
#include "menus/PlayRecord.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(PlayRecord);

void PlayRecord::Update() {
    if (!bRotate) return;
    gameObject()->SetLocalRotation(gameObject()->LocalRotation() +
                                   recordRotSpeed * rt::DeltaTime());
}

}  // namespace nursery
