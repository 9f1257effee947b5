// The baby's eyeballs follow the finger while it touches the screen (on a circle of radius 10
// around each eye's holder) and drift back to the centre over the 2 seconds after it lifts.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class BabyEyesController : public rt::Script {
  public:
    rt::Handle<rt::GameObject> EyeLeft, EyeRight;  // the eyeballs
    rt::Vec3 targetPosLeft{}, targetPosRight{};    // relative to their holders
    float timeLastMB = 0;                          // seconds since the finger was down, up to 2

    void Start() override;
    void Update() override;

    static void Reflect(rt::ClassBuilder<BabyEyesController>& b) {
        b.Field("EyeLeft", &BabyEyesController::EyeLeft)
            .Field("EyeRight", &BabyEyesController::EyeRight)
            .Field("targetPosLeft", &BabyEyesController::targetPosLeft)
            .Field("targetPosRight", &BabyEyesController::targetPosRight)
            .Field("timeLastMB", &BabyEyesController::timeLastMB);
    }
};

}  // namespace nursery
