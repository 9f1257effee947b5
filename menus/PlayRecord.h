// A gramophone record: while `bRotate` is set it turns by `recordRotSpeed` degrees a second
// about the axis facing the viewer.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class PlayRecord : public rt::Script {
  public:
    bool bRotate = false;
    float recordRotSpeed = -260;  // degrees per second
    void Update() override;
    static void Reflect(rt::ClassBuilder<PlayRecord>& b) {
        b.Field("bRotate", &PlayRecord::bRotate)
            .Field("recordRotSpeed", &PlayRecord::recordRotSpeed);
    }
};

}  // namespace nursery
