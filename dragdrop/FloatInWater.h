// A toy bobbing in the bath water; when the plug is pulled (`bEmptyWater`) every floating toy
// drains towards local (0, -1000) over 2 s while it keeps bobbing.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class FloatInWater : public rt::Script {
  public:
    rt::Vec3 StartPos{}, EndPos{}, tmpPos{};  // local: rest, drained, centre of the bob
    float f = 2, a = 3;                       // vertical bob: radians per second, amplitude
    float f2 = 0.5f, a2 = 2;                  // horizontal sway
    static bool bEmptyWater;                  // set by the bath when the plug is pulled
    float time = 0, time2 = 0;                // bob clock, drain progress

    void Start() override;
    void Update() override;

    static void Reflect(rt::ClassBuilder<FloatInWater>& b) {
        b.Field("StartPos", &FloatInWater::StartPos)
            .Field("EndPos", &FloatInWater::EndPos)
            .Field("tmpPos", &FloatInWater::tmpPos)
            .Field("f", &FloatInWater::f)
            .Field("a", &FloatInWater::a)
            .Field("f2", &FloatInWater::f2)
            .Field("a2", &FloatInWater::a2)
            .Field("time", &FloatInWater::time)
            .Field("time2", &FloatInWater::time2);
    }
};

}  // namespace nursery
