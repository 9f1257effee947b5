// Scripted input (--input): any bytes parse to events or one error, never a crash.
#include "fuzz/FuzzSupport.h"
#include "runtime/platform/App.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto events = rt::ParseInputScript(std::string(fuzz::Bytes(data, size)), &error);
    return 0;
}
