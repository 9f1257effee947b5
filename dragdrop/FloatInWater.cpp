/*
 * Bobs an object around a local base point on two sine waves; while the shared bEmptyWater is set,
 * the base slides towards EndPos over two seconds.
 */
#include "dragdrop/FloatInWater.h"

#include <cmath>

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(FloatInWater);

bool FloatInWater::bEmptyWater = false;

void FloatInWater::Start() {
    bEmptyWater = false;
    StartPos = tmpPos = gameObject()->LocalPosition();
    EndPos = {0, -1000, 0};
}

void FloatInWater::Update() {
    const float dt = rt::DeltaTime();
    if (bEmptyWater) {
        time2 += 0.5f * dt;
        tmpPos = rt::Vec3::Lerp(StartPos, EndPos, time2);
        if (time2 > 1) bEmptyWater = false;
    }
    time += dt;
    // The bob is added to tmpPos, not to the current position, so offsets never accumulate.
    gameObject()->SetLocalPosition(tmpPos +
                                   rt::Vec3{a2 * std::sin(f2 * time), a * std::sin(f * time), 0});
}

}  // namespace nursery
