// A desktop stand-in for the Android layer (--channel NAME --age N): answers the channel and
// age it was given, no rewards / status / plan, logs each call as "native: <name>(<arg>)" and
// answers openVideo by calling RewardSuccess on the RewardNode object at the next frame.
#pragma once
#include <string>

#include "platform/NativeBridge.h"

namespace nursery {

class DesktopNativeLayer : public NativeBridge {
  public:
    DesktopNativeLayer(std::string channel, int age);
    std::optional<std::string> CallString(const std::string& name) override;
    std::optional<int> CallInt(const std::string& name) override;
    std::optional<bool> CallBool(const std::string& name) override;
    void Call(const std::string& name) override;
    void CallInt(const std::string& name, int arg) override;
    void CallString(const std::string& name, const std::string& arg) override;

    const std::string& Channel() const { return channel_; }
    int Age() const { return age_; }

  private:
    std::string channel_;
    int age_;
};

}  // namespace nursery
