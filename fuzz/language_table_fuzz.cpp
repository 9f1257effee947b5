// Language table: any bytes fill the two tables with valid UTF-8 texts, never a crash.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/LocalizationManager.h"
#include "runtime/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nursery::LocalizationManager table;
    table.Parse(std::string(fuzz::Bytes(data, size)), "My/lang");
    for (const auto* dic : {&table.dic1, &table.dic2}) {
        for (const auto& [key, text] : *dic)
            if (!rt::IsValidUtf8(key) || !rt::IsValidUtf8(text)) std::abort();
    }
    return 0;
}
