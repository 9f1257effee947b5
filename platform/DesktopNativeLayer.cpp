/*
 * Plays the native layer on a desktop: calls are logged, channel and age come from the
 * constructor, and other queries get fixed answers. A video request only sets a file-level flag,
 * which a system in the engine's Input phase later turns into a RewardSuccess message to the
 * RewardNode it finds.
 */
#include "platform/DesktopNativeLayer.h"

#include "platform/RewardNode.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/Device.h"

namespace nursery {

namespace {
// A rewarded video "watched" this frame (one at a time: a new request replaces a running
// one); answered at the start of the next frame, between frames, as the native layer would.
bool gPendingReward = false;
bool gSystemAdded = false;

void DeliverRewards() {
    if (!gPendingReward) return;
    // Cleared before the lookup, so a request with no RewardNode is dropped, and an openVideo made
    // while the message is handled stays pending for the next run.
    gPendingReward = false;
    RewardNode* node = rt::E().FindObjectOfType<RewardNode>();
    if (!node) {
        rt::Log("native: no RewardNode to call RewardSuccess on");
        return;
    }
    node->gameObject()->SendMessage("RewardSuccess", {}, true);
}
}  // namespace

DesktopNativeLayer::DesktopNativeLayer(std::string channel, int age, bool exitQuits)
    : channel_(std::move(channel)), age_(age), exitQuits_(exitQuits) {
    // One registration serves every layer, since DeliverRewards uses no instance state.
    if (!gSystemAdded) {
        gSystemAdded = true;
        rt::E().AddSystem(rt::Engine::Phase::Input, DeliverRewards);
    }
}

bool DesktopNativeLayer::IsRelease() { return rt::Assets::Exists(kReleaseMark); }

std::unique_ptr<DesktopNativeLayer> DesktopNativeLayer::Release(const std::string& channel,
                                                                int age) {
    // An empty channel or a negative age means not given: ("", 12) yields kReleaseChannel with age
    // 12, while age 0 is kept.
    auto layer = std::make_unique<DesktopNativeLayer>(channel.empty() ? kReleaseChannel : channel,
                                                      age < 0 ? kReleaseAge : age, true);
    rt::Log("desktop release: channel " + layer->channel_ + ", age " + std::to_string(layer->age_));
    return layer;
}

std::optional<std::string> DesktopNativeLayer::CallString(const std::string& name) {
    rt::Log("native: " + name + "()");
    if (name == "getChannel") return channel_;
    // An empty string rather than nullopt, so a caller that keeps its old value on nullopt takes
    // this one.
    return "";
}

std::optional<int> DesktopNativeLayer::CallInt(const std::string& name) {
    rt::Log("native: " + name + "()");
    if (name == "getAge") return age_;
    return 0;  // getStatus, getPlan
}

std::optional<bool> DesktopNativeLayer::CallBool(const std::string& name) {
    rt::Log("native: " + name + "()");
    return false;  // getReward, getAdProj
}

void DesktopNativeLayer::Call(const std::string& name) {
    rt::Log("native: " + name + "()");
    if (name == "openVideo") gPendingReward = true;
    // Without exitQuits_ an exit is only logged.
    if (name == "exit" && exitQuits_) rt::Device::Quit();
}

void DesktopNativeLayer::CallInt(const std::string& name, int arg) {
    rt::Log("native: " + name + "(" + std::to_string(arg) + ")");
}

void DesktopNativeLayer::CallString(const std::string& name, const std::string& arg) {
    rt::Log("native: " + name + "(" + arg + ")");
}

}  // namespace nursery
