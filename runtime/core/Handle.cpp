/*
 * Hands out table slots to engine objects and takes them back for reuse, so a handle that holds an
 * older generation stops matching.
 */
#include "runtime/core/Handle.h"

namespace rt::detail {
namespace {
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

std::vector<Slot>& Slots() {
    static std::vector<Slot> s(1);  // slot 0 is never used
    return s;
}

// The slot freed last is reused first; the table grows only when none is free.
uint32_t AcquireSlot(Object* o) {
    auto& s = Slots();
    auto& f = FreeList();
    uint32_t i;
    if (!f.empty()) {
        i = f.back();
        f.pop_back();
    } else {
        i = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[i].ptr = o;
    return i;
}

void ReleaseSlot(uint32_t index) {
    auto& s = Slots();
    s[index].ptr = nullptr;
    if (++s[index].gen == 0) s[index].gen = 1;  // generation 0 means "empty handle"
    FreeList().push_back(index);
}
}  // namespace rt::detail
