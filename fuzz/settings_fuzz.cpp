// Settings file: any bytes on disk open to a store (defaults when damaged, the file kept as
// .bad) that saves and opens again to the same values.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/settings/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::Scratch() / "data";
    std::filesystem::remove_all(dir);  // a damaged file kept aside by the last input goes too
    fuzz::WriteScratch("data/settings.json", fuzz::Bytes(data, size));
    rt::SettingsStore store;
    store.Open(dir);
    store.SetInt("__fuzz", 1);  // forces a save of everything that loaded
    if (!store.Save()) std::abort();
    rt::SettingsStore again;
    again.Open(dir);
    if (again.ToJson() != store.ToJson()) std::abort();
    return 0;
}
