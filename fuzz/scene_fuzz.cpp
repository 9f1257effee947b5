// Scene builder: any bytes as a scene file are built or refused with messages, never a crash.
#include "fuzz/FuzzSupport.h"
#include "runtime/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::LoadReport report;
    auto scene =
        rt::BuildScene("Fuzz", std::string(fuzz::Bytes(data, size)), "scenes/Fuzz.json", report);
    return 0;
}
