/*
 * Passes Num on at every enable; without a Constant nothing happens.
 */
#include "menus/ChangeState.h"

#include "platform/Constant.h"

namespace nursery {
RT_REGISTER(ChangeState);

void ChangeState::OnEnable() {
    if (Constant* c = Constant::Get()) c->changeState(Num);
}

}  // namespace nursery
