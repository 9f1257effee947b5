#include "platform/Constant.h"

#include "platform/DesktopNativeLayer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Device.h"
#ifdef __ANDROID__
#include "platform/AndroidNativeLayer.h"
#endif

namespace nursery {
RT_REGISTER(Constant);

rt::Handle<Constant> Constant::instance;

namespace {
// A function-local static is built on first use, so a layer can be set before any Constant exists.
// It belongs to no component, so it outlives the Constant that created it.
std::unique_ptr<NativeBridge>& Layer() {
    static std::unique_ptr<NativeBridge> layer;
    return layer;
}
const char* B(bool v) { return v ? "True" : "False"; }
}  // namespace

void Constant::Reflect(rt::ClassBuilder<Constant>& b) {
    b.Field("isTest", &Constant::isTest)
        .Field("nStatus", &Constant::nStatus)
        .Field("bAdProj", &Constant::bAdProj)
        .Field("bReward", &Constant::bReward)
        .Field("nPlan", &Constant::nPlan)
        .Field("sChannel", &Constant::sChannel)
        .Field("nAge", &Constant::nAge)
        .Method("exit", &Constant::exit)
        .Method("moreGame", &Constant::moreGame)
        .Method("clickAge", &Constant::clickAge)
        .Method("clickYS", &Constant::clickYS)
        .Method("changeState", &Constant::changeState)
        .Method("showTip", &Constant::showTip)
        .Method("wuchu", &Constant::wuchu)
        .Method("openNativeIcon", &Constant::openNativeIcon)
        .Method("closeNativeIcon", &Constant::closeNativeIcon);
}

void Constant::SetNativeLayer(std::unique_ptr<NativeBridge> layer) { Layer() = std::move(layer); }
NativeBridge* Constant::NativeLayer() { return Layer().get(); }

// Awake sets instance, not this method, so the last line counts on Awake having run by the time
// AddComponent returns.
Constant* Constant::Get() {
    if (auto* c = instance.Get()) return c;
    rt::GameObject* go = rt::E().CreateObject("Constant");
    rt::E().DontDestroyOnLoad(go);
    go->AddComponent<Constant>();
    return instance.Get();
}

void Constant::Awake() {
    rt::Log("Constant Start");
#ifndef __ANDROID__
    // Test mode is the build tree's (and the test suite's): an installed game is a release and
    // the desktop answers as a platform of its own; --channel makes the desktop play the native
    // layer. Either way the bridge works as on a device.
    const auto& opt = rt::CurrentOptions();
    const bool release = DesktopNativeLayer::IsRelease();
    if (release || !opt.channel.empty()) {
        isTest = false;
        if (!Layer())
            Layer() = release ? DesktopNativeLayer::Release(opt.channel, opt.age)
                              : std::make_unique<DesktopNativeLayer>(opt.channel, opt.age);
    }
    // An installed release is a platform of its own, not a stand-in for a phone's layer: its
    // answers are known when the bridge wakes (each scene's bridge, so a new scene's starts
    // from them too) and the queries answer them from the cache, asking nothing, so no line
    // shows a phone's channel or age before the desktop's. Commands still go to its layer.
    if (release && !isTest) {
        if (auto* own = dynamic_cast<DesktopNativeLayer*>(Layer().get())) {
            ownAnswers_ = true;
            sChannel = own->Channel();
            nAge = own->Age();
            bReward = false;
            bAdProj = false;
            nStatus = 0;
            nPlan = 0;
        }
    }
#else
    // the Android app talks to its activity: test mode is for desktops and tests
    isTest = false;
    if (!Layer()) Layer() = MakeAndroidNativeLayer();
#endif
    if (!instance.Get()) instance = this;
}

void Constant::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

NativeBridge* Constant::Native() const { return isTest ? nullptr : Layer().get(); }
NativeBridge* Constant::QueryLayer() const { return ownAnswers_ ? nullptr : Native(); }

std::string Constant::getChannel() {
    rt::Log("getChannel：" + sChannel);
    if (isTest) return "none";
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallString("getChannel")) sChannel = *v;
    return sChannel;
}

int Constant::getAge() {
    rt::Log("getAge：" + std::to_string(nAge));
    if (isTest) return 18;
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallInt("getAge")) nAge = *v;
    return nAge;
}

bool Constant::getReward() {
    rt::Log(std::string("getReward：") + B(bReward));
    if (isTest) return false;
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallBool("getReward")) bReward = *v;
    return bReward;
}

int Constant::getStatus() {
    rt::Log("getStatus" + std::to_string(nStatus));
    if (isTest) return 0;
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallInt("getStatus")) nStatus = *v;
    return nStatus;
}

bool Constant::getAdProj() {
    rt::Log(std::string("getAdProj") + B(bAdProj));
    if (isTest) return false;
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallBool("getAdProj")) bAdProj = *v;
    return bAdProj;
}

int Constant::getPlan() {
    rt::Log("getPlan" + std::to_string(nPlan));
    if (isTest) return 0;
    if (NativeBridge* n = QueryLayer())
        if (auto v = n->CallInt("getPlan")) nPlan = *v;
    return nPlan;
}

// Test mode quits the app directly; otherwise leaving is left to the native layer.
void Constant::exit() {
    rt::Log("exit");
    if (isTest) {
        rt::Device::Quit();
        return;
    }
    if (NativeBridge* n = Native()) n->Call("exit");
}

void Constant::moreGame() {
    rt::Log("moreGame");
    if (NativeBridge* n = Native()) n->Call("moreGame");
}

void Constant::clickAge() {
    rt::Log("clickAge");
    if (NativeBridge* n = Native()) n->Call("clickAge");
}

void Constant::clickYS() {
    if (isTest) return;
    rt::Log("clickYS");
    if (NativeBridge* n = Native()) n->Call("clickYS");
}

void Constant::changeState(int num) {
    rt::Log("changeState" + std::to_string(num));
    if (NativeBridge* n = Native()) n->CallInt("changeState", num);
}

void Constant::openVideo(std::function<void()> call) {
    rt::Log("openVideo");
    // At most one callback is held: a new request drops the one before it, even if that was never
    // run.
    rewardEvent.clear();
    rewardEvent.push_back(std::move(call));
    if (NativeBridge* n = Native()) {
        n->Call("openVideo");
        return;
    }
    // Without a layer the reward is granted at once. The loop runs over a copy because a callback
    // may call openVideo again, which clears rewardEvent and would invalidate the iteration.
    auto callbacks = rewardEvent;
    for (auto& f : callbacks)
        if (f) f();
}

void Constant::showTip(const std::string& s) {
    if (isTest) return;
    rt::Log("showTip：" + s);
    if (NativeBridge* n = Native()) n->CallString("showTip", s);
}

void Constant::wuchu() {
    if (isTest) return;
    rt::Log("wuchu");
    if (NativeBridge* n = Native()) n->Call("wuchu");
}

void Constant::openNativeIcon() {
    if (isTest) return;
    rt::Log("openNativeIcon");
    if (NativeBridge* n = Native()) n->Call("openNativeIcon");
}

void Constant::closeNativeIcon() {
    if (isTest) return;
    rt::Log("closeNativeIcon");
    if (NativeBridge* n = Native()) n->Call("closeNativeIcon");
}

}  // namespace nursery
