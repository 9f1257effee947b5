// The native layer of the app as the bridge (Constant) sees it: methods called by name on the
// current activity, with no argument, one 32-bit int or one string, returning nothing, an int,
// a boolean or a string. Android implements it through JNI (JniBridge); the desktop has a
// stand-in. A query answers nothing (nullopt) when the call could not be made or failed on the
// native side; the bridge then keeps its cached value.
#pragma once
#include <optional>
#include <string>

namespace nursery {

class NativeBridge {
  public:
    virtual ~NativeBridge() = default;
    virtual std::optional<std::string> CallString(const std::string& name) = 0;
    virtual std::optional<int> CallInt(const std::string& name) = 0;
    virtual std::optional<bool> CallBool(const std::string& name) = 0;
    virtual void Call(const std::string& name) = 0;
    virtual void CallInt(const std::string& name, int arg) = 0;
    virtual void CallString(const std::string& name, const std::string& arg) = 0;
};

}  // namespace nursery
