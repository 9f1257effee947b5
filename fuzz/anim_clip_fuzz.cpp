// Animation clips: any bytes parse to a clip or one error line naming the file; a clip that
// loads can be sampled anywhere on every curve.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/anim/AnimClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = "anims/fuzz.clip.json";
    rt::AnimResult<rt::AnimClip> r = rt::AnimClip::Parse(fuzz::Bytes(data, size), file);
    if (!r) {
        if (r.error.rfind(file + ": ", 0) != 0 || r.error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    rt::AnimValue v;
    for (int c = 0; c < int(r.value->Curves().size()); ++c) {
        for (float t : {-1.0f, 0.0f, r.value->Length() * 0.5f, r.value->Length(), 1e9f})
            r.value->Sample(c, t, v);
    }
    return 0;
}
