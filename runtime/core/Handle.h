// Safe references between scene objects and components. Every engine object owns a slot in a
// process-wide table; a Handle keeps (slot, generation), so a reference to a destroyed object
// reads as empty instead of dangling. Handles are cheap to copy and compare.
#pragma once
#include <cstdint>
#include <vector>

namespace rt {

class Object;

namespace detail {
struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
std::vector<Slot>& Slots();
uint32_t AcquireSlot(Object* o);
void ReleaseSlot(uint32_t index);
}  // namespace detail

// Base of GameObject and Component: identity and the handle slot.
class Object {
  public:
    Object() {
        slot_ = detail::AcquireSlot(this);
        gen_ = detail::Slots()[slot_].gen;
    }
    virtual ~Object() { detail::ReleaseSlot(slot_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return gen_; }
    uint64_t Id() const { return (uint64_t(gen_) << 32) | slot_; }

  private:
    uint32_t slot_ = 0, gen_ = 0;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& o) {
        Reset(o.Get());
    }
    void Reset(const T* p) {
        if (p) {
            slot_ = p->SlotIndex();
            gen_ = p->Generation();
        } else {
            slot_ = 0;
            gen_ = 0;
        }
    }
    T* Get() const {
        if (gen_ == 0) return nullptr;
        const auto& s = detail::Slots()[slot_];
        return s.gen == gen_ ? static_cast<T*>(s.ptr) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    uint64_t RawId() const { return (uint64_t(gen_) << 32) | slot_; }

  private:
    uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace rt
