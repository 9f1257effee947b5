// Compiled (not linked) by the RoutineArgs.compile_* tests: the plain file must compile, and
// each REFUSED_* variant must be refused with the routine argument message.
#include <string>

#include "runtime/core/Script.h"

namespace {

class Controller : public rt::Script {
  public:
    rt::Routine WaitNextPhase(std::string phase) {
        co_await rt::NextFrame();
        (void)phase;
    }
    rt::Routine Follow(rt::Handle<rt::GameObject> toy) {
        co_await rt::NextFrame();
        (void)toy;
    }
#if defined(REFUSED_REFERENCE)
    rt::Routine Dangling(const std::string& phase) {
        co_await rt::NextFrame();
        (void)phase;
    }
#elif defined(REFUSED_POINTER)
    rt::Routine Dangling(rt::GameObject* toy) {
        co_await rt::NextFrame();
        (void)toy;
    }
#elif defined(REFUSED_REGISTERED)
    rt::Routine Dangling(const std::string& phase);  // declared only: refused by registration
#endif
    static void Reflect(rt::ClassBuilder<Controller>& b) {
        b.Method("WaitNextPhase", &Controller::WaitNextPhase).Method("Follow", &Controller::Follow);
#if defined(REFUSED_REGISTERED)
        b.Method("Dangling", &Controller::Dangling);
#endif
    }
};

#if defined(REFUSED_FREE)
// a free routine's first reference is no object of its own
[[maybe_unused]] rt::Routine Announce(const std::string& phase) {
    co_await rt::NextFrame();
    (void)phase;
}
#endif

[[maybe_unused]] const bool kRegistered = rt::Registry::Register<Controller>("Controller");

}  // namespace
