// What the process holds in memory, as the system counts it (/proc/self/status on Linux and
// Android): the resident size now and its peak. 0 where the system does not tell.
#pragma once
#include <cstddef>

namespace rt {

struct ProcessMemory {
    static size_t ResidentKb();  // VmRSS
    static size_t PeakKb();      // VmHWM: the most resident since start or the last ResetPeak
    // The peak starts again from the resident size now (/proc/self/clear_refs); false where
    // that is not allowed, and the peak keeps counting from the start.
    static bool ResetPeak();
};

}  // namespace rt
