// The Android native layer through JNI: every call looks up the game activity's static field
// "currentActivity" afresh, calls the named Java method and releases its local references.
// Built only for Android.
#pragma once
#ifdef __ANDROID__
#include <string>

#include "platform/NativeBridge.h"

namespace nursery {

class AndroidNativeLayer : public NativeBridge {
  public:
    std::string CallString(const std::string& name) override;
    int CallInt(const std::string& name) override;
    bool CallBool(const std::string& name) override;
    void Call(const std::string& name) override;
    void CallInt(const std::string& name, int arg) override;
    void CallString(const std::string& name, const std::string& arg) override;
};

}  // namespace nursery
#endif
