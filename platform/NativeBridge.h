// The native layer of the app as the bridge (Constant) sees it: methods called by name on the
// current activity, with no argument, one 32-bit int or one string, returning nothing, an int,
// a boolean or a string. Android implements it through JNI; the desktop has a stand-in.
#pragma once
#include <string>

namespace nursery {

class NativeBridge {
  public:
    virtual ~NativeBridge() = default;
    virtual std::string CallString(const std::string& name) = 0;
    virtual int CallInt(const std::string& name) = 0;
    virtual bool CallBool(const std::string& name) = 0;
    virtual void Call(const std::string& name) = 0;
    virtual void CallInt(const std::string& name, int arg) = 0;
    virtual void CallString(const std::string& name, const std::string& arg) = 0;
};

}  // namespace nursery
