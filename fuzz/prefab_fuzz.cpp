// Prefab loader: any bytes as a prefab file give an object tree or messages, never a crash.
#include "fuzz/FuzzSupport.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratch("prefabs/Fuzz.json", fuzz::Bytes(data, size));
    rt::LoadReport report;
    auto root = rt::LoadPrefab("Fuzz", report);
    return 0;
}
