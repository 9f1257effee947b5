// The desktop's native layer. In a build tree it is a stand-in for the Android layer (--channel
// NAME --age N): it answers the channel and age it was given. An installed game (its asset
// folder holds release.txt, which only `cmake --install` writes) is a release, and the desktop
// answers as a platform of its own: no channel ("none": no channel's buttons or notices), the
// toddler age band (3), and its exit ends the game; --channel and --age still choose the
// answers. Either way there are no rewards / status / plan, each call is logged as
// "native: <name>(<arg>)", and openVideo is answered by calling RewardSuccess on the RewardNode
// object at the next frame. A release's answers are taken into the bridge's cache when the
// bridge wakes (Constant::Awake), and its queries answer from there: only the commands (exit,
// openVideo, ...) reach the release's layer.
#pragma once
#include <memory>
#include <string>

#include "platform/NativeBridge.h"

namespace nursery {

class DesktopNativeLayer : public NativeBridge {
  public:
    static constexpr const char* kReleaseMark = "release.txt";
    static constexpr const char* kReleaseChannel = "none";
    static constexpr int kReleaseAge = 3;

    // exitQuits: the exit button ends the game (a release) instead of only being logged.
    DesktopNativeLayer(std::string channel, int age, bool exitQuits = false);
    // Whether the game's assets are an installed release's.
    static bool IsRelease();
    // The release's layer: the desktop's own answers where channel is empty / age negative.
    static std::unique_ptr<DesktopNativeLayer> Release(const std::string& channel, int age);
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
    bool exitQuits_;
};

}  // namespace nursery
