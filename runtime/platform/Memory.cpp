/*
 * Reads the memory counters from the proc file system, opening the file anew on each call.
 */
#include "runtime/platform/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt {
namespace {
size_t StatusKb(const char* key) {
#if defined(__linux__)
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    size_t kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            // A line "VmRSS:   5120 kB" gives 5120: strtoull skips the blanks and stops at the
            // unit.
            kb = size_t(std::strtoull(line + n + 1, nullptr, 10));
            break;
        }
    std::fclose(f);
    return kb;
#else
    (void)key;
    return 0;
#endif
}
}  // namespace

size_t ProcessMemory::ResidentKb() { return StatusKb("VmRSS"); }
size_t ProcessMemory::PeakKb() { return StatusKb("VmHWM"); }

bool ProcessMemory::ResetPeak() {
#if defined(__linux__)
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    // The buffered text may reach the kernel only on closing, so fclose's result counts too.
    return std::fclose(f) == 0 && ok;
#else
    return false;
#endif
}

}  // namespace rt
