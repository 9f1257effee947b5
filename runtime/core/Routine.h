// Timed routines: C++20 coroutines owned by a script, resumed by the frame loop.
//
//   rt::Routine Blink() {
//       co_await rt::WaitForSeconds(1.0f);   // seconds of game time (scaled)
//       co_await rt::NextFrame();            // the routine step of the next frame
//       co_await rt::WaitForFixedStep();     // after the next fixed step
//       co_await rt::EndOfFrame();           // after rendering of this frame
//   }
//   StartCoroutine(Blink());                 // the first segment runs inside this call
//
// Timing, as the frame loop resumes them (see Engine::Frame):
// - WaitForSeconds(t) started at game time T resumes in the routine step of the first frame
//   whose time is >= T + t (never in the frame it was started in).
// - NextFrame resumes in the routine step of the next frame.
// - WaitForFixedStep resumes right after the next fixed step (there may be 0..n per frame).
// - EndOfFrame resumes after rendering of the current frame.
// - Awaiting another routine runs its first segment at once; the caller goes on right after the
//   inner routine ends (in the same step of the same frame). Both belong to the same script and
//   the same name, so stopping one stops the other.
// Cancellation: StopAllCoroutines / StopCoroutine(name) on the owner, or deactivating or
// destroying the owner's object. A routine that stops itself while running is ended at its
// next suspension point, never in the middle of a segment.
//
// Arguments: a routine lives across frames, so it takes its arguments by value. A reference,
// a view (std::string_view, std::span), a C string or a raw pointer to a scene object or
// component would dangle once the caller's temporary or the object is gone, and is refused when
// the routine is compiled; an object is passed as rt::Handle<T>, which reads as empty once the
// object is destroyed. Pointers to what lives for the whole run (a sprite of the sprite library,
// rt::SpriteRef) are fine.
// Routines are methods of a script, a component, or a part a script holds (a minigame's
// contract): that object is the one reference allowed, since it lives as long as the script
// whose routines end with it. The compiler hands a method's object over as a first reference
// parameter, so the rule lets a first reference to a class through unless it is a string, a
// view or a scene object (GameObject); a free function's later parameters are checked like a
// method's.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {

class Component;
class Object;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, FixedStep, EndOfFrame, Child, Done };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::coroutine_handle<promise_type> child;  // the routine awaited (WaitKind::Child)
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            wait = WaitKind::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return bool(h_); }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
struct ChildAwaiter {
    Routine::Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Child;
        h.promise().child = child;  // the engine takes it over as soon as the caller suspends
        child = {};
    }
    void await_resume() const noexcept {}
    ~ChildAwaiter() {
        if (child) child.destroy();
    }
};
}  // namespace detail

// `co_await Inner();` inside a routine: waits until Inner has run to its end.
inline detail::ChildAwaiter operator co_await(Routine&& r) noexcept { return {r.Release()}; }

namespace detail {
template <class T>
struct IsView : std::false_type {};
template <class C, class Tr>
struct IsView<std::basic_string_view<C, Tr>> : std::true_type {};
template <class T, size_t N>
struct IsView<std::span<T, N>> : std::true_type {};

// Whether a routine may keep a parameter of type P across frames.
template <class P>
inline constexpr bool kKeepableRoutineArg =
    !std::is_reference_v<P> && !IsView<std::remove_cv_t<P>>::value &&
    !(std::is_pointer_v<P> &&
      (std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>> ||
       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, char>));

template <class T>
struct IsString : std::false_type {};
template <class C, class Tr, class A>
struct IsString<std::basic_string<C, Tr, A>> : std::true_type {};

// The object parameter of a routine method: the script, component or part it belongs to.
template <class P, class X = std::remove_cvref_t<P>>
inline constexpr bool kRoutineOwnerArg =
    std::is_lvalue_reference_v<P>&& std::is_class_v<X> && !IsString<X>::value &&
    !IsView<X>::value && (std::is_base_of_v<Component, X> || !std::is_base_of_v<Object, X>);

template <class... P>
struct RoutineArgs {
    static constexpr bool ok = (kKeepableRoutineArg<P> && ...);
};
template <class First, class... P>
struct RoutineArgs<First, P...> {
    static constexpr bool ok =
        (kRoutineOwnerArg<First> || kKeepableRoutineArg<First>)&&(kKeepableRoutineArg<P> && ...);
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(double s) { return {WaitKind::Seconds, s}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline detail::WaitAwaiter WaitForFixedStep() { return {WaitKind::FixedStep, 0}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace rt

// Every function returning rt::Routine passes through here when it is compiled (the first
// parameter of a method is its object): the argument rule above is checked for all of them.
template <class... P>
struct std::coroutine_traits<rt::Routine, P...> {
    static_assert(rt::detail::RoutineArgs<P...>::ok,
                  "a routine takes its arguments by value: no references, raw pointers or "
                  "views (pass objects as rt::Handle<T>)");
    using promise_type = rt::Routine::promise_type;
};
