// Animation controllers: any bytes parse to a controller (with the game's real clips) or one
// error line naming the file; a controller that loads plays a few seconds with its parameters
// poked, never crashing.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/anim/AnimLibrary.h"
#include "runtime/anim/AnimatorState.h"

namespace {
struct NullSink : rt::AnimSink {
    void Apply(int, const rt::AnimValue&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rt::AnimLibrary library(std::string(NURSERY_SOURCE_ASSETS) + "/anims");
    const std::string file = "anims/fuzz.controller.json";
    auto r = rt::AnimController::Parse(fuzz::Bytes(data, size), file,
                                       [](const std::string& name) { return library.Clip(name); });
    if (!r) {
        if (r.error.rfind(file + ": ", 0) != 0 || r.error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    rt::AnimatorState state;
    int next = 0;
    state.Attach(r.value, [&](const std::string&, rt::AnimProperty) { return next++ % 3 - 1; });
    NullSink sink;
    for (int frame = 0; frame < 120; ++frame) {
        for (const auto& p : r.value->Parameters()) {
            if (frame % 17 == 0) state.SetTrigger(p.name);
            if (frame % 23 == 0) state.SetBool(p.name, frame % 2);
            if (frame % 29 == 0) state.SetInt(p.name, frame);
            if (frame % 31 == 0) state.SetFloat(p.name, float(frame) * 0.1f);
        }
        state.Update(frame % 40 == 39 ? 2.5f : 1.0f / 30);
        state.Evaluate(sink);
    }
    return 0;
}
