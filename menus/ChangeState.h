// Tells the advert layer each time its object is shown: changeState(Num) on the native bridge.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class ChangeState : public rt::Script {
  public:
    int Num = 0;
    void OnEnable() override;
    static void Reflect(rt::ClassBuilder<ChangeState>& b) { b.Field("Num", &ChangeState::Num); }
};

}  // namespace nursery
