#include "platform/DesktopNativeLayer.h"

#include "platform/RewardNode.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {

namespace {
// A rewarded video "watched" this frame (one at a time: a new request replaces a running
// one); answered at the start of the next frame, between frames, as the native layer would.
bool gPendingReward = false;
bool gSystemAdded = false;

void DeliverRewards() {
    if (!gPendingReward) return;
    gPendingReward = false;
    RewardNode* node = rt::E().FindObjectOfType<RewardNode>();
    if (!node) {
        rt::Log("native: no RewardNode to call RewardSuccess on");
        return;
    }
    node->gameObject()->SendMessage("RewardSuccess", {}, true);
}
}  // namespace

DesktopNativeLayer::DesktopNativeLayer(std::string channel, int age)
    : channel_(std::move(channel)), age_(age) {
    if (!gSystemAdded) {
        gSystemAdded = true;
        rt::E().AddSystem(rt::Engine::Phase::Input, DeliverRewards);
    }
}

std::optional<std::string> DesktopNativeLayer::CallString(const std::string& name) {
    rt::Log("native: " + name + "()");
    if (name == "getChannel") return channel_;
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
}

void DesktopNativeLayer::CallInt(const std::string& name, int arg) {
    rt::Log("native: " + name + "(" + std::to_string(arg) + ")");
}

void DesktopNativeLayer::CallString(const std::string& name, const std::string& arg) {
    rt::Log("native: " + name + "(" + arg + ")");
}

}  // namespace nursery
